// Copyright (c) QuorinXDE developers.

#ifndef ModelData_BRepRepresentation_HeaderFile
#define ModelData_BRepRepresentation_HeaderFile

#include <ModelData_Appearance.hxx>
#include <ModelData_BaseObject.hxx>
#include <ModelData_BodyList.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Shape.hxx>

#include <cstddef>

namespace quorin {

//! The exact geometry of a part: its bodies, and names, appearances, layers and visibility of
//! sub-shapes (faces, edges, ... of the bodies). Sub-shapes are told apart as TopoDS_Shape::IsSame()
//! does: the same TShape and location; the orientation does not matter.
class QuorinCore_EXPORT ModelData_BRepRepresentation : public ModelData_BaseObject
{
public:
  //! A null representation.
  ModelData_BRepRepresentation() = default;

  //! A new representation without bodies.
  ModelData_BRepRepresentation (InitializedTag);

  //! A new representation of one body.
  //! @param[in] theBody  the body; a null shape gives a representation without bodies
  explicit ModelData_BRepRepresentation (const TopoDS_Shape& theBody);

  //! Appends a body.
  //! @param[in] theBody  the body; a null shape is refused
  //! @return the body; null when refused or when the representation is null
  ModelData_Shape Add (const TopoDS_Shape& theBody);

  //! The bodies as they are now.
  ModelData_BodyList Get() const;

  //! Names a sub-shape; an empty name removes the name. Does nothing for a null sub-shape
  //! or a null representation.
  void SetName (const ModelData_Shape& theSubshape, const Base_UTF16String& theName);

  //! The name of a sub-shape; empty when it has none.
  Base_UTF16String Name (const ModelData_Shape& theSubshape) const;

  //! Gives a sub-shape an appearance (shared, not copied); a null appearance removes it.
  //! Does nothing for a null sub-shape or a null representation.
  void SetAppearance (const ModelData_Shape& theSubshape, const ModelData_Appearance& theAppearance);

  //! The appearance of a sub-shape; null when it has none.
  ModelData_Appearance Appearance (const ModelData_Shape& theSubshape) const;

  //! Puts a sub-shape on a layer; a sub-shape is on a layer at most once. The layer holds no
  //! reference back, and the representation does not keep the layer alive (the layer may hold
  //! the part of this very representation): a layer that nothing else holds any more is gone
  //! from its sub-shapes too. Like every model object, not for use on several threads at once.
  //! @return false, changing nothing, for a null sub-shape, a null layer, a sub-shape
  //!         already on the layer or a null representation
  bool AddLayer (const ModelData_Shape& theSubshape, const ModelData_Layer& theLayer);

  //! Number of layers the sub-shape is on.
  size_t NumberOfLayers (const ModelData_Shape& theSubshape) const;

  //! The sub-shape's layer at the 0-based index, in the order it was put on them; null when
  //! out of range.
  ModelData_Layer Layer (const ModelData_Shape& theSubshape, size_t theIndex) const;

  //! Shows or hides a sub-shape; does nothing for a null sub-shape or a null representation.
  //! @param[in] theIsVisible  false hides it
  void SetVisible (const ModelData_Shape& theSubshape, bool theIsVisible);

  //! False once the sub-shape was hidden; true otherwise.
  bool IsVisible (const ModelData_Shape& theSubshape) const;

  using ModelData_BaseObject::Name;
  using ModelData_BaseObject::SetName;

  //! Goes over the sub-shapes that carry a name, an appearance, a layer or a hidden flag, each
  //! once, in the order each first got one, giving each as it was first given (orientation
  //! included).
  class QuorinCore_EXPORT SubshapeIterator
  {
  public:
    explicit SubshapeIterator (const ModelData_BRepRepresentation& theRepresentation);

    bool HasNext() const;

    //! The next sub-shape; null when there is none left.
    ModelData_Shape Next();

  private:
    void SkipBare();

  private:
    internal::Base_Handle myRepresentation;
    size_t                myIndex;
  };
};

} // namespace quorin

#endif
