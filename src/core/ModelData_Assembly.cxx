// Copyright (c) QuorinXDE developers.

#include <ModelData_Assembly.hxx>

#include <impl/ModelData_ObjectImpl.hxx>

namespace quorin {

using internal::ImplOf;
using internal::ModelData_AssemblyImpl;

namespace {

ModelData_Instance InstanceAt (const ModelData_AssemblyImpl* theImpl, size_t theIndex)
{
  return theImpl != nullptr && theIndex < theImpl->myInstances.size() ? theImpl->myInstances[theIndex] : ModelData_Instance();
}

} // namespace

ModelData_Assembly::ModelData_Assembly (InitializedTag)
: ModelData_SceneGraphElement (internal::Base_Handle (new ModelData_AssemblyImpl()))
{
}

ModelData_Assembly::ModelData_Assembly (const Base_UTF16String& theName) : ModelData_Assembly (initialized)
{
  SetName (theName);
}

bool ModelData_Assembly::AddInstance (const ModelData_Instance& theInstance)
{
  ModelData_AssemblyImpl* anImpl = ImplOf<ModelData_AssemblyImpl> (myImpl);
  if (anImpl == nullptr || theInstance.IsNull())
  {
    return false;
  }
  anImpl->myInstances.push_back (theInstance);
  return true;
}

size_t ModelData_Assembly::NumberOfInstances() const
{
  const ModelData_AssemblyImpl* anImpl = ImplOf<ModelData_AssemblyImpl> (myImpl);
  return anImpl != nullptr ? anImpl->myInstances.size() : 0;
}

ModelData_Instance ModelData_Assembly::Instance (size_t theIndex) const
{
  return InstanceAt (ImplOf<ModelData_AssemblyImpl> (myImpl), theIndex);
}

ModelData_Assembly ModelData_Assembly::DownCast (const ModelData_SceneGraphElement& theElement)
{
  return theElement.ElementType() == ModelData_ET_Assembly ? ModelData_Assembly (theElement.BaseHandle()) : ModelData_Assembly();
}

ModelData_Assembly::InstanceIterator::InstanceIterator (const ModelData_Assembly& theAssembly)
: myAssembly (theAssembly.BaseHandle()),
  myIndex (0)
{
}

bool ModelData_Assembly::InstanceIterator::HasNext() const
{
  const ModelData_AssemblyImpl* anImpl = ImplOf<ModelData_AssemblyImpl> (myAssembly);
  return anImpl != nullptr && myIndex < anImpl->myInstances.size();
}

ModelData_Instance ModelData_Assembly::InstanceIterator::Next()
{
  if (!HasNext())
  {
    return ModelData_Instance();
  }
  return InstanceAt (ImplOf<ModelData_AssemblyImpl> (myAssembly), myIndex++);
}

} // namespace quorin
