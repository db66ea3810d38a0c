// Copyright (c) QuorinXDE developers.

#include <ModelData_Layer.hxx>

#include <impl/ModelData_ObjectImpl.hxx>

namespace quorin {

using internal::ImplOf;
using internal::ModelData_LayerImpl;

namespace {

ModelData_SceneGraphElement ElementAt (const ModelData_LayerImpl* theImpl, size_t theIndex)
{
  return theImpl != nullptr && theIndex < theImpl->myElements.size() ? theImpl->myElements[theIndex]
                                                                     : ModelData_SceneGraphElement();
}

} // namespace

ModelData_Layer::ModelData_Layer (InitializedTag) : ModelData_BaseObject (internal::Base_Handle (new ModelData_LayerImpl())) {}

ModelData_Layer::ModelData_Layer (const Base_UTF16String& theName) : ModelData_Layer (initialized)
{
  SetName (theName);
}

bool& ModelData_Layer::IsVisible()
{
  if (ModelData_LayerImpl* anImpl = ImplOf<ModelData_LayerImpl> (myImpl))
  {
    return anImpl->myIsVisible;
  }
  myFallbackVisible = true;
  return myFallbackVisible;
}

bool ModelData_Layer::IsVisible() const
{
  const ModelData_LayerImpl* anImpl = ImplOf<ModelData_LayerImpl> (myImpl);
  return anImpl == nullptr || anImpl->myIsVisible;
}

bool ModelData_Layer::Add (const ModelData_SceneGraphElement& theElement)
{
  ModelData_LayerImpl* anImpl = ImplOf<ModelData_LayerImpl> (myImpl);
  if (anImpl == nullptr || theElement.IsNull() || !anImpl->myElementSet.Insert (theElement.BaseHandle().get()))
  {
    return false;
  }
  anImpl->myElements.push_back (theElement);
  return true;
}

size_t ModelData_Layer::NumberOfElements() const
{
  const ModelData_LayerImpl* anImpl = ImplOf<ModelData_LayerImpl> (myImpl);
  return anImpl != nullptr ? anImpl->myElements.size() : 0;
}

ModelData_SceneGraphElement ModelData_Layer::Element (size_t theIndex) const
{
  return ElementAt (ImplOf<ModelData_LayerImpl> (myImpl), theIndex);
}

bool ModelData_Layer::Contains (const ModelData_SceneGraphElement& theElement) const
{
  const ModelData_LayerImpl* anImpl = ImplOf<ModelData_LayerImpl> (myImpl);
  return anImpl != nullptr && !theElement.IsNull() && anImpl->myElementSet.Contains (theElement.BaseHandle().get());
}

ModelData_Layer::ElementIterator::ElementIterator (const ModelData_Layer& theLayer) : myLayer (theLayer.BaseHandle()), myIndex (0)
{
}

bool ModelData_Layer::ElementIterator::HasNext() const
{
  const ModelData_LayerImpl* anImpl = ImplOf<ModelData_LayerImpl> (myLayer);
  return anImpl != nullptr && myIndex < anImpl->myElements.size();
}

ModelData_SceneGraphElement ModelData_Layer::ElementIterator::Next()
{
  if (!HasNext())
  {
    return ModelData_SceneGraphElement();
  }
  return ElementAt (ImplOf<ModelData_LayerImpl> (myLayer), myIndex++);
}

} // namespace quorin
