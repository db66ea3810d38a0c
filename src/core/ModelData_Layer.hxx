// Copyright (c) QuorinXDE developers.

#ifndef ModelData_Layer_HeaderFile
#define ModelData_Layer_HeaderFile

#include <ModelData_BaseObject.hxx>
#include <ModelData_SceneGraphElement.hxx>

#include <cstddef>

namespace quorin {

//! A named, ordered set of scene graph elements with a visibility flag; an element is on a
//! layer at most once.
class QuorinCore_EXPORT ModelData_Layer : public ModelData_BaseObject
{
public:
  //! A null layer.
  ModelData_Layer() = default;

  //! A new empty, visible layer without a name.
  ModelData_Layer (InitializedTag);

  //! A new empty, visible layer.
  explicit ModelData_Layer (const Base_UTF16String& theName);

  //! The writable visibility flag, true for a new layer. On a null layer it is a fallback
  //! flag owned by this very ModelData_Layer object and set back to true on each call, so a
  //! write through it changes nothing shared and nothing that a later call sees.
  bool& IsVisible();

  //! The visibility flag; true for a null layer.
  bool IsVisible() const;

  //! Puts the element on the layer (shared, not copied).
  //! @return false, changing nothing, for a null element, an element already on the layer
  //!         or a null layer
  bool Add (const ModelData_SceneGraphElement& theElement);

  size_t NumberOfElements() const;

  //! The element at the 0-based index, in the order they were added; null when out of range.
  ModelData_SceneGraphElement Element (size_t theIndex) const;

  //! True when the element is on the layer.
  bool Contains (const ModelData_SceneGraphElement& theElement) const;

  //! Goes over the elements in the order they were added.
  class QuorinCore_EXPORT ElementIterator
  {
  public:
    explicit ElementIterator (const ModelData_Layer& theLayer);

    bool HasNext() const;

    //! The next element; null when there is none left.
    ModelData_SceneGraphElement Next();

  private:
    internal::Base_Handle myLayer;
    size_t                myIndex;
  };

private:
  friend class ModelData_BRepRepresentation;

  //! Shares the data of an existing layer.
  explicit ModelData_Layer (const internal::Base_Handle& theImpl) : ModelData_BaseObject (theImpl) {}

private:
  bool myFallbackVisible = true;
};

} // namespace quorin

#endif
