// Copyright (c) QuorinXDE developers.

#include <ModelData_Transformation.hxx>

#include <impl/Algo_Transform.hxx>

namespace quorin {

ModelData_Transformation::ModelData_Transformation (const gp_Trsf& theTrsf) : myTrsf (theTrsf) {}

ModelData_XYZ ModelData_Transformation::Translation() const
{
  const gp_XYZ& aPart = myTrsf.TranslationPart();
  return ModelData_XYZ (aPart.X(), aPart.Y(), aPart.Z());
}

bool ModelData_Transformation::IsIdentity() const
{
  return internal::Algo_Transform::IsIdentity (myTrsf);
}

} // namespace quorin
