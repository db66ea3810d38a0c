// Copyright (c) QuorinXDE developers.

#include <ModelData_ElementTarget.hxx>

namespace quorin {

IMPLEMENT_STANDARD_RTTIEXT (ModelData_ElementTarget, Standard_Transient)

ModelData_ElementTarget::ModelData_ElementTarget (const ModelData_SceneGraphElement& theElement) : myElement (theElement) {}

} // namespace quorin
