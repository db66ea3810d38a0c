// Copyright (c) QuorinXDE developers.

#ifndef ModelData_BodyList_HeaderFile
#define ModelData_BodyList_HeaderFile

#include <Base_Handle.hxx>
#include <ModelData_Shape.hxx>

namespace quorin {

class ModelData_BRepRepresentation;

//! The bodies of a B-rep representation as they were when the list was taken. As a shape
//! it is the single body when there is one, a compound of all bodies when there are
//! several, and null when there are none.
class QuorinCore_EXPORT ModelData_BodyList : public ModelData_Shape
{
public:
  //! An empty list.
  ModelData_BodyList() : mySize (0) {}

  //! Number of bodies.
  size_t Size() const { return mySize; }

  //! The body at the 0-based index; null when out of range.
  ModelData_Shape Element (size_t theIndex) const;

  //! The first body; null when there is none.
  ModelData_Shape First() const { return Element (0); }

private:
  friend class ModelData_BRepRepresentation;

  ModelData_BodyList (const internal::Base_Handle& theRepresentation, size_t theSize, const TopoDS_Shape& theShape);

private:
  internal::Base_Handle myRepresentation;
  size_t                mySize;
};

} // namespace quorin

#endif
