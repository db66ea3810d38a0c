// Copyright (c) QuorinXDE developers.

#ifndef ModelData_BRepRepresentation_HeaderFile
#define ModelData_BRepRepresentation_HeaderFile

#include <ModelData_Appearance.hxx>
#include <ModelData_BaseObject.hxx>
#include <ModelData_BodyList.hxx>
#include <ModelData_Shape.hxx>

#include <cstddef>

namespace quorin {

//! The exact geometry of a part: its bodies, and names and appearances of sub-shapes
//! (faces, edges, ... of the bodies). Sub-shapes are told apart as TopoDS_Shape::IsSame()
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

  using ModelData_BaseObject::Name;
  using ModelData_BaseObject::SetName;

  //! Goes over the sub-shapes that carry a name or an appearance, each once, in the order
  //! each first got one, giving each as it was first given (orientation included).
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
