// Copyright (c) QuorinXDE developers.

#ifndef ModelData_Instance_HeaderFile
#define ModelData_Instance_HeaderFile

#include <ModelData_SceneGraphElement.hxx>
#include <ModelData_Transformation.hxx>

namespace quorin {

class ModelData_StyledOccurrence;

//! A use of a part or an assembly inside an assembly, with its own placement, name and
//! appearance.
class QuorinCore_EXPORT ModelData_Instance : public ModelData_SceneGraphElement
{
public:
  //! A null instance.
  ModelData_Instance() = default;

  //! A new instance that refers to nothing yet.
  ModelData_Instance (InitializedTag);

  //! A new named instance that refers to nothing yet.
  explicit ModelData_Instance (const Base_UTF16String& theName);

  //! A new instance of the element. Explicit, so that an element is never turned into a
  //! new instance of itself where an instance is expected.
  //! @param[in] theReference  a part or an assembly; anything else leaves it referring to nothing
  //! @param[in] theName       the name, empty by default
  explicit ModelData_Instance (const ModelData_SceneGraphElement& theReference,
                               const Base_UTF16String&            theName = Base_UTF16String());

  //! The part or assembly it refers to; null when none.
  ModelData_SceneGraphElement Reference() const;

  //! Makes it refer to the element (shared, not copied).
  //! @param[in] theReference  a part or an assembly
  //! @return false, changing nothing, for a null element, an instance or a null instance
  bool SetReference (const ModelData_SceneGraphElement& theReference);

  //! True when a transformation was set (even an identity one) and not reset since.
  bool HasTransformation() const;

  //! The placement; the identity when none was set.
  ModelData_Transformation Transformation() const;

  //! Sets the placement; does nothing on a null instance.
  void SetTransformation (const ModelData_Transformation& theTransformation);

  //! Removes the placement.
  void ResetTransformation();

  //! Overrides the look of an occurrence nested below the instance (see
  //! ModelData_StyledOccurrence), after those added before.
  //! @param[in] theOccurrence  the occurrence; its path must lead down from the instance
  //! @return false, changing nothing, on a null instance and for an occurrence that changes
  //!         nothing, has no path, or whose path holds a null instance or does not lead down
  //!         from the instance as the instances refer to their assemblies now
  bool AddStyledOccurrence (const ModelData_StyledOccurrence& theOccurrence);

  //! The number of occurrences whose look the instance overrides.
  size_t NumberOfStyledOccurrences() const;

  //! One of them, by its 0-based index in the order they were added; an empty one when out
  //! of range.
  ModelData_StyledOccurrence StyledOccurrence (size_t theIndex) const;

  //! The element as an instance; null when it is not one.
  static ModelData_Instance DownCast (const ModelData_SceneGraphElement& theElement);

private:
  explicit ModelData_Instance (const internal::Base_Handle& theImpl) : ModelData_SceneGraphElement (theImpl) {}
};

} // namespace quorin

#endif
