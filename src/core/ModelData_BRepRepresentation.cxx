// Copyright (c) QuorinXDE developers.

#include <ModelData_BRepRepresentation.hxx>

#include <impl/ModelData_ObjectImpl.hxx>

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>

namespace quorin {

using internal::ImplOf;
using internal::ModelData_BRepRepresentationImpl;
using internal::ModelData_LayerImpl;
using internal::ModelData_LayerLink;
using internal::ModelData_SubshapeData;

namespace {

TopoDS_Shape MakeCompound (const std::vector<TopoDS_Shape>& theBodies)
{
  BRep_Builder    aBuilder;
  TopoDS_Compound aCompound;
  aBuilder.MakeCompound (aCompound);
  for (const TopoDS_Shape& aBody : theBodies)
  {
    aBuilder.Add (aCompound, aBody);
  }
  return aCompound;
}

//! The shape the body list stands for: the body itself when there is one, a compound made
//! once and then reused while no body is added when there are several.
TopoDS_Shape BodiesShape (const ModelData_BRepRepresentationImpl& theImpl)
{
  if (theImpl.myBodies.empty())
  {
    return TopoDS_Shape();
  }
  if (theImpl.myBodies.size() == 1)
  {
    return theImpl.myBodies.front();
  }
  std::lock_guard<std::mutex> aLock (theImpl.myCompoundMutex);
  if (theImpl.myCompound.IsNull())
  {
    theImpl.myCompound = MakeCompound (theImpl.myBodies);
  }
  return theImpl.myCompound;
}

const ModelData_SubshapeData* FindSubshape (const ModelData_BRepRepresentationImpl* theImpl, const ModelData_Shape& theSubshape)
{
  if (theImpl == nullptr || theSubshape.IsNull())
  {
    return nullptr;
  }
  return theImpl->mySubshapes.Seek (theSubshape.ToOCC());
}

//! The data of the sub-shape, added at the end when it carries nothing yet and theCreate is
//! true; null otherwise.
ModelData_SubshapeData* ChangeSubshape (ModelData_BRepRepresentationImpl* theImpl,
                                        const ModelData_Shape&            theSubshape,
                                        bool                              theCreate)
{
  if (theImpl == nullptr || theSubshape.IsNull())
  {
    return nullptr;
  }
  if (ModelData_SubshapeData* aData = theImpl->mySubshapes.ChangeSeek (theSubshape.ToOCC()))
  {
    return aData;
  }
  if (!theCreate)
  {
    return nullptr;
  }
  const Standard_Integer anIndex = theImpl->mySubshapes.Add (theSubshape.ToOCC(), ModelData_SubshapeData());
  return &theImpl->mySubshapes.ChangeFromIndex (anIndex);
}

} // namespace

ModelData_BRepRepresentation::ModelData_BRepRepresentation (InitializedTag)
: ModelData_BaseObject (internal::Base_Handle (new ModelData_BRepRepresentationImpl()))
{
}

ModelData_BRepRepresentation::ModelData_BRepRepresentation (const TopoDS_Shape& theBody)
: ModelData_BRepRepresentation (initialized)
{
  Add (theBody);
}

ModelData_Shape ModelData_BRepRepresentation::Add (const TopoDS_Shape& theBody)
{
  ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myImpl);
  if (anImpl == nullptr || theBody.IsNull())
  {
    return ModelData_Shape();
  }
  anImpl->myBodies.push_back (theBody);
  anImpl->myCompound.Nullify();
  return theBody;
}

ModelData_BodyList ModelData_BRepRepresentation::Get() const
{
  const ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myImpl);
  if (anImpl == nullptr)
  {
    return ModelData_BodyList();
  }
  return ModelData_BodyList (myImpl, anImpl->myBodies.size(), BodiesShape (*anImpl));
}

void ModelData_BRepRepresentation::SetName (const ModelData_Shape& theSubshape, const Base_UTF16String& theName)
{
  ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myImpl);
  if (ModelData_SubshapeData* aData = ChangeSubshape (anImpl, theSubshape, !theName.IsEmpty()))
  {
    aData->myName = theName;
  }
}

Base_UTF16String ModelData_BRepRepresentation::Name (const ModelData_Shape& theSubshape) const
{
  const ModelData_SubshapeData* aData = FindSubshape (ImplOf<ModelData_BRepRepresentationImpl> (myImpl), theSubshape);
  return aData != nullptr ? aData->myName : Base_UTF16String();
}

void ModelData_BRepRepresentation::SetAppearance (const ModelData_Shape& theSubshape, const ModelData_Appearance& theAppearance)
{
  ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myImpl);
  if (ModelData_SubshapeData* aData = ChangeSubshape (anImpl, theSubshape, !theAppearance.IsNull()))
  {
    aData->myAppearance = theAppearance;
  }
}

ModelData_Appearance ModelData_BRepRepresentation::Appearance (const ModelData_Shape& theSubshape) const
{
  const ModelData_SubshapeData* aData = FindSubshape (ImplOf<ModelData_BRepRepresentationImpl> (myImpl), theSubshape);
  return aData != nullptr ? aData->myAppearance : ModelData_Appearance();
}

bool ModelData_BRepRepresentation::AddLayer (const ModelData_Shape& theSubshape, const ModelData_Layer& theLayer)
{
  ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myImpl);
  ModelData_LayerImpl*              aLayer = ImplOf<ModelData_LayerImpl> (theLayer);
  if (aLayer == nullptr)
  {
    return false;
  }
  const ModelData_SubshapeData* aKnown = FindSubshape (anImpl, theSubshape);
  if (aKnown != nullptr)
  {
    const std::vector<ModelData_LayerImpl*> aLayers = aKnown->LiveLayers();
    if (std::find (aLayers.begin(), aLayers.end(), aLayer) != aLayers.end())
    {
      return false;
    }
  }
  ModelData_SubshapeData* aData = ChangeSubshape (anImpl, theSubshape, true);
  if (aData == nullptr)
  {
    return false;
  }
  aData->myLayers.push_back (ModelData_LayerLink (aLayer->mySelf));
  return true;
}

size_t ModelData_BRepRepresentation::NumberOfLayers (const ModelData_Shape& theSubshape) const
{
  const ModelData_SubshapeData* aData = FindSubshape (ImplOf<ModelData_BRepRepresentationImpl> (myImpl), theSubshape);
  return aData != nullptr ? aData->LiveLayers().size() : 0;
}

ModelData_Layer ModelData_BRepRepresentation::Layer (const ModelData_Shape& theSubshape, size_t theIndex) const
{
  const ModelData_SubshapeData* aData = FindSubshape (ImplOf<ModelData_BRepRepresentationImpl> (myImpl), theSubshape);
  if (aData == nullptr)
  {
    return ModelData_Layer();
  }
  const std::vector<ModelData_LayerImpl*> aLayers = aData->LiveLayers();
  return theIndex < aLayers.size() ? ModelData_Layer (internal::Base_Handle (aLayers[theIndex])) : ModelData_Layer();
}

void ModelData_BRepRepresentation::SetVisible (const ModelData_Shape& theSubshape, bool theIsVisible)
{
  ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myImpl);
  if (ModelData_SubshapeData* aData = ChangeSubshape (anImpl, theSubshape, !theIsVisible))
  {
    aData->myIsVisible = theIsVisible;
  }
}

bool ModelData_BRepRepresentation::IsVisible (const ModelData_Shape& theSubshape) const
{
  const ModelData_SubshapeData* aData = FindSubshape (ImplOf<ModelData_BRepRepresentationImpl> (myImpl), theSubshape);
  return aData == nullptr || aData->myIsVisible;
}

ModelData_BRepRepresentation::SubshapeIterator::SubshapeIterator (const ModelData_BRepRepresentation& theRepresentation)
: myRepresentation (theRepresentation.BaseHandle()),
  myIndex (1)
{
  SkipBare();
}

bool ModelData_BRepRepresentation::SubshapeIterator::HasNext() const
{
  const ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myRepresentation);
  return anImpl != nullptr && myIndex <= static_cast<size_t> (anImpl->mySubshapes.Extent());
}

ModelData_Shape ModelData_BRepRepresentation::SubshapeIterator::Next()
{
  if (!HasNext())
  {
    return ModelData_Shape();
  }
  const ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myRepresentation);
  const ModelData_Shape                   aShape (anImpl->mySubshapes.FindKey (static_cast<Standard_Integer> (myIndex)));
  ++myIndex;
  SkipBare();
  return aShape;
}

void ModelData_BRepRepresentation::SubshapeIterator::SkipBare()
{
  // A sub-shape that lost everything it carried keeps its place in the map.
  const ModelData_BRepRepresentationImpl* anImpl = ImplOf<ModelData_BRepRepresentationImpl> (myRepresentation);
  if (anImpl == nullptr)
  {
    return;
  }
  const size_t anExtent = static_cast<size_t> (anImpl->mySubshapes.Extent());
  while (myIndex <= anExtent && anImpl->mySubshapes.FindFromIndex (static_cast<Standard_Integer> (myIndex)).IsBare())
  {
    ++myIndex;
  }
}

} // namespace quorin
