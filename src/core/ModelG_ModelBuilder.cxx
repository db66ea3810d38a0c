// Copyright (c) QuorinXDE developers.

#include <impl/ModelG_ModelBuilder.hxx>

#include <impl/Base_Arena.hxx>
#include <impl/ModelData_ModelImpl.hxx>
#include <impl/ModelData_ObjectImpl.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Part.hxx>

namespace quorin {
namespace internal {

ModelG_ModelBuilder::ModelG_ModelBuilder (const ModelData_Model& theModel) : ModelG_BaseBuilder (theModel) {}

ModelG_ModelBuilder::~ModelG_ModelBuilder() = default;

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewAssemblyTarget (const TCollection_ExtendedString& theName)
{
  return NewTarget (NewObjectIn<ModelData_Assembly, ModelData_AssemblyImpl> (ElementArena()), theName);
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewInstanceTarget (const TCollection_ExtendedString& theName)
{
  return NewTarget (NewObjectIn<ModelData_Instance, ModelData_InstanceImpl> (ElementArena()), theName);
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewPartTarget (const TCollection_ExtendedString& theName)
{
  return NewTarget (NewObjectIn<ModelData_Part, ModelData_PartImpl> (ElementArena()), theName);
}

ModelData_BRepRepresentation ModelG_ModelBuilder::NewBRepRepresentation()
{
  return NewObjectIn<ModelData_BRepRepresentation, ModelData_BRepRepresentationImpl> (ElementArena());
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewTarget (const ModelData_SceneGraphElement& theElement,
                                                                             const TCollection_ExtendedString&  theName)
{
  if (theName.Length() > 0)
  {
    // Moved in: SetName() would copy the converted name once more.
    ImplOf<ModelData_BaseObjectImpl> (theElement)->myName = Base_UTF16String (theName);
  }
  if (myTargetArena.IsNull())
  {
    myTargetArena.reset (new Base_Arena());
  }
  return new (*static_cast<Base_Arena*> (myTargetArena.get())) ModelData_ElementTarget (theElement);
}

Base_Arena& ModelG_ModelBuilder::ElementArena()
{
  if (myArena == nullptr)
  {
    myArena = &BuiltModel().Impl()->ElementArena();
  }
  return *myArena;
}

} // namespace internal
} // namespace quorin
