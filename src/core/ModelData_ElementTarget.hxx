// Copyright (c) QuorinXDE developers.

#ifndef ModelData_ElementTarget_HeaderFile
#define ModelData_ElementTarget_HeaderFile

#include <Base_Macro.hxx>
#include <Base_SharedObject.hxx>
#include <ModelData_SceneGraphElement.hxx>

#include <Standard_Transient.hxx>
#include <Standard_Type.hxx>

#include <cstddef>

namespace quorin {

//! Carries one scene graph element through Open CASCADE handles, to the model builders.
class QuorinCore_EXPORT ModelData_ElementTarget : public Standard_Transient
{
public:
  //! @param[in] theElement  the element (shared, not copied); may be null
  explicit ModelData_ElementTarget (const ModelData_SceneGraphElement& theElement);

  const ModelData_SceneGraphElement& Element() const { return myElement; }

  //! Makes the target on the heap.
  //! @throw std::bad_alloc when the memory cannot be had
  static void* operator new (size_t theSize) { return internal::Base_SharedObject::operator new (theSize); }

  //! Makes the target in the arena, which it keeps alive until it is deleted: a reader that
  //! makes a target per element and drops them all together allocates nothing per element.
  //! @throw std::bad_alloc when the memory cannot be had
  static void* operator new (size_t theSize, internal::Base_Arena& theArena)
  {
    return internal::Base_SharedObject::operator new (theSize, theArena);
  }

  static void* operator new (size_t, void* thePlace) noexcept { return thePlace; }

  //! Gives the memory back to the heap, or drops the target's reference to its arena.
  static void operator delete (void* theObject) noexcept { internal::Base_SharedObject::operator delete (theObject); }

  //! Undoes the arena's operator new when the constructor throws.
  static void operator delete (void* theObject, internal::Base_Arena& theArena) noexcept
  {
    internal::Base_SharedObject::operator delete (theObject, theArena);
  }

  static void operator delete (void*, void*) noexcept {}

  DEFINE_STANDARD_RTTIEXT (ModelData_ElementTarget, Standard_Transient)

private:
  ModelData_SceneGraphElement myElement;
};

} // namespace quorin

#endif
