// Copyright (c) QuorinXDE developers.

#include <ModelData_Instance.hxx>

#include <impl/ModelData_ObjectImpl.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_StyledOccurrence.hxx>

namespace quorin {

using internal::ImplOf;
using internal::ModelData_InstanceImpl;

ModelData_Instance::ModelData_Instance (InitializedTag)
: ModelData_SceneGraphElement (internal::Base_Handle (new ModelData_InstanceImpl()))
{
}

ModelData_Instance::ModelData_Instance (const Base_UTF16String& theName) : ModelData_Instance (initialized)
{
  SetName (theName);
}

ModelData_Instance::ModelData_Instance (const ModelData_SceneGraphElement& theReference, const Base_UTF16String& theName)
: ModelData_Instance (theName)
{
  SetReference (theReference);
}

ModelData_SceneGraphElement ModelData_Instance::Reference() const
{
  const ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl);
  return anImpl != nullptr ? anImpl->myReference : ModelData_SceneGraphElement();
}

bool ModelData_Instance::SetReference (const ModelData_SceneGraphElement& theReference)
{
  ModelData_InstanceImpl*     anImpl = ImplOf<ModelData_InstanceImpl> (myImpl);
  const ModelData_ElementType aType  = theReference.ElementType();
  if (anImpl == nullptr || (aType != ModelData_ET_Part && aType != ModelData_ET_Assembly))
  {
    return false;
  }
  anImpl->myReference = theReference;
  return true;
}

bool ModelData_Instance::HasTransformation() const
{
  const ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl);
  return anImpl != nullptr && anImpl->myHasTrsf;
}

ModelData_Transformation ModelData_Instance::Transformation() const
{
  const ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl);
  return anImpl != nullptr && anImpl->myHasTrsf ? ModelData_Transformation (anImpl->myTrsf) : ModelData_Transformation();
}

void ModelData_Instance::SetTransformation (const ModelData_Transformation& theTransformation)
{
  if (ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl))
  {
    anImpl->myTrsf    = theTransformation.ToOCC();
    anImpl->myHasTrsf = true;
  }
}

void ModelData_Instance::ResetTransformation()
{
  if (ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl))
  {
    anImpl->myTrsf    = gp_Trsf();
    anImpl->myHasTrsf = false;
  }
}

namespace {

//! True when the instance is one of the assembly's instances.
bool IsInstanceOf (const ModelData_Instance& theInstance, const ModelData_SceneGraphElement& theElement)
{
  const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (theElement);
  if (anAssembly.IsNull() || theInstance.IsNull())
  {
    return false;
  }
  for (ModelData_Assembly::InstanceIterator anIt (anAssembly); anIt.HasNext();)
  {
    if (anIt.Next().BaseHandle() == theInstance.BaseHandle())
    {
      return true;
    }
  }
  return false;
}

} // namespace

bool ModelData_Instance::AddStyledOccurrence (const ModelData_StyledOccurrence& theOccurrence)
{
  ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl);
  if (anImpl == nullptr || theOccurrence.IsEmpty() || theOccurrence.Path().empty())
  {
    return false;
  }
  ModelData_SceneGraphElement anAbove = anImpl->myReference;
  for (const ModelData_Instance& anInstance : theOccurrence.Path())
  {
    if (!IsInstanceOf (anInstance, anAbove))
    {
      return false;
    }
    anAbove = anInstance.Reference();
  }
  if (anImpl->myStyled == nullptr)
  {
    anImpl->myStyled.reset (new std::vector<ModelData_StyledOccurrence>());
  }
  anImpl->myStyled->push_back (theOccurrence);
  return true;
}

size_t ModelData_Instance::NumberOfStyledOccurrences() const
{
  const ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl);
  return anImpl != nullptr && anImpl->myStyled != nullptr ? anImpl->myStyled->size() : 0;
}

ModelData_StyledOccurrence ModelData_Instance::StyledOccurrence (size_t theIndex) const
{
  const ModelData_InstanceImpl* anImpl = ImplOf<ModelData_InstanceImpl> (myImpl);
  if (anImpl == nullptr || anImpl->myStyled == nullptr || theIndex >= anImpl->myStyled->size())
  {
    return ModelData_StyledOccurrence();
  }
  return (*anImpl->myStyled)[theIndex];
}

ModelData_Instance ModelData_Instance::DownCast (const ModelData_SceneGraphElement& theElement)
{
  return theElement.ElementType() == ModelData_ET_Instance ? ModelData_Instance (theElement.BaseHandle()) : ModelData_Instance();
}

} // namespace quorin
