// Copyright (c) QuorinXDE developers.

#include <impl/Algo_Transform.hxx>

#include <gp_Trsf.hxx>

namespace quorin {
namespace internal {

namespace {

bool IsIdentityMatrix (const gp_Mat& theMatrix)
{
  for (Standard_Integer aRow = 1; aRow <= 3; ++aRow)
  {
    for (Standard_Integer aCol = 1; aCol <= 3; ++aCol)
    {
      if (theMatrix.Value (aRow, aCol) != (aRow == aCol ? 1.0 : 0.0))
      {
        return false;
      }
    }
  }
  return true;
}

} // namespace

bool Algo_Transform::IsIdentity (const gp_Trsf& theTrsf)
{
  const gp_XYZ& aTranslation = theTrsf.TranslationPart();
  return theTrsf.ScaleFactor() == 1.0 && aTranslation.X() == 0.0 && aTranslation.Y() == 0.0 && aTranslation.Z() == 0.0
      && IsIdentityMatrix (theTrsf.HVectorialPart());
}

} // namespace internal
} // namespace quorin
