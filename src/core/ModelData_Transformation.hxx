// Copyright (c) QuorinXDE developers.

#ifndef ModelData_Transformation_HeaderFile
#define ModelData_Transformation_HeaderFile

#include <Base_Macro.hxx>
#include <ModelData_XYZ.hxx>

#include <gp_Trsf.hxx>

namespace quorin {

//! The placement of an instance: a rigid motion, possibly with scaling, kept as the
//! Open CASCADE transformation it was made from.
class QuorinCore_EXPORT ModelData_Transformation
{
public:
  //! The identity.
  ModelData_Transformation() = default;

  explicit ModelData_Transformation (const gp_Trsf& theTrsf);

  //! The transformation it was made from, unchanged.
  gp_Trsf ToOCC() const { return myTrsf; }

  //! The translation part.
  ModelData_XYZ Translation() const;

  //! True exactly when it changes nothing: scale factor 1, the identity rotation and a zero
  //! translation, all compared exactly, so that a tiny placement is never taken for none.
  bool IsIdentity() const;

private:
  gp_Trsf myTrsf;
};

} // namespace quorin

#endif
