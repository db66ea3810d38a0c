// Copyright (c) QuorinXDE developers.

#ifndef ModelData_XYZ_HeaderFile
#define ModelData_XYZ_HeaderFile

#include <ModelData_BaseXYZ.hxx>

namespace quorin {

//! Three double coordinates: a point or a vector of the model.
class ModelData_XYZ : public ModelData_BaseXYZ<double>
{
public:
  //! The origin (0, 0, 0).
  ModelData_XYZ() = default;

  ModelData_XYZ (double theX, double theY, double theZ) : ModelData_BaseXYZ<double> (theX, theY, theZ) {}

  ModelData_XYZ (const ModelData_BaseXYZ<double>& theOther) : ModelData_BaseXYZ<double> (theOther) {}
};

} // namespace quorin

#endif
