// Copyright (c) QuorinXDE developers.

#include <ModelG_ModelBuilder.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Part.hxx>

namespace quorin {
namespace internal {

namespace {

opencascade::handle<ModelData_ElementTarget> NewTarget (const ModelData_SceneGraphElement& theElement)
{
  return new ModelData_ElementTarget (theElement);
}

} // namespace

ModelG_ModelBuilder::ModelG_ModelBuilder (const ModelData_Model& theModel)
: ModelG_BaseBuilder (theModel)
{
}

ModelG_ModelBuilder::~ModelG_ModelBuilder() = default;

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewAssemblyTarget (const TCollection_ExtendedString& theName)
{
  return NewTarget (ModelData_Assembly (Base_UTF16String (theName)));
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewInstanceTarget (const TCollection_ExtendedString& theName)
{
  return NewTarget (ModelData_Instance (Base_UTF16String (theName)));
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewPartTarget (const TCollection_ExtendedString& theName)
{
  return NewTarget (ModelData_Part (Base_UTF16String (theName)));
}

} // namespace internal
} // namespace quorin
