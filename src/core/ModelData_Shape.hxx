// Copyright (c) QuorinXDE developers.

#ifndef ModelData_Shape_HeaderFile
#define ModelData_Shape_HeaderFile

#include <Base_Macro.hxx>

#include <TopoDS_Shape.hxx>

namespace quorin {

//! A B-rep shape of the model: a body or a sub-shape of one.
class QuorinCore_EXPORT ModelData_Shape
{
public:
  //! A null shape.
  ModelData_Shape() = default;

  //! Holds the Open CASCADE shape as it is (location and orientation included).
  ModelData_Shape (const TopoDS_Shape& theShape) : myShape (theShape) {}

  bool IsNull() const { return myShape.IsNull(); }

  const TopoDS_Shape& ToOCC() const { return myShape; }

protected:
  TopoDS_Shape myShape;
};

} // namespace quorin

#endif
