// Copyright (c) QuorinXDE developers.

#include <impl/ModelXDE_OutlineLayerPlan.hxx>

#include <algorithm>

namespace quorin {
namespace internal {

namespace {

using F = ModelXDE_OutlineFormat;

//! Tells layer names apart by their code units.
struct U16Hash
{
  size_t operator() (const std::u16string& theText) const { return std::hash<std::u16string>() (theText); }
};

} // namespace

void ModelXDE_OutlineLayerPlan::AddSubshapeLayers (const ModelData_Part& thePart)
{
  const ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
  if (aRep.IsNull() || !myRules.KeepsSubshapeLayers())
  {
    return;
  }
  for (ModelData_BRepRepresentation::SubshapeIterator aSub (aRep); aSub.HasNext();)
  {
    const ModelData_Shape aShape = aSub.Next();
    for (size_t anIndex = 0; anIndex < aRep.NumberOfLayers (aShape); ++anIndex)
    {
      mySubshapeLayers.insert (aRep.Layer (aShape, anIndex).BaseHandle());
    }
  }
}

bool ModelXDE_OutlineLayerPlan::HoldsSomething (const ModelData_Layer& theLayer) const
{
  if (mySubshapeLayers.count (theLayer.BaseHandle()) != 0)
  {
    return true;
  }
  if (!myRules.KeepsLayerContents())
  {
    return false;
  }
  for (ModelData_Layer::ElementIterator aMember (theLayer); aMember.HasNext();)
  {
    if (myRules.KeepsLayers (aMember.Next()))
    {
      return true;
    }
  }
  return false;
}

void ModelXDE_OutlineLayerPlan::Plan (const ModelData_Model& theModel)
{
  // Names are told apart by their code units, as the layer table does: two names that differ
  // only in unpaired surrogates read the same in UTF-8.
  std::unordered_map<std::u16string, Index, U16Hash> aFirstOfName;
  for (ModelData_Model::LayerIterator aLayer (theModel); aLayer.HasNext();)
  {
    const ModelData_Layer aNext   = aLayer.Next();
    const auto            aFirst  = aFirstOfName.find (aNext.Name().ToU16String());
    Index                 anIndex = THE_DROPPED;
    if (aFirst != aFirstOfName.end() && myRules.MergesLayersOfOneName())
    {
      anIndex = aFirst->second;
    }
    else if (HoldsSomething (aNext) || !myRules.DropsEmptyLayers())
    {
      anIndex = Index {myNames.size()};
      myNames.push_back (Name {aNext.Name().ToUTF8()});
      aFirstOfName.emplace (aNext.Name().ToU16String(), anIndex);
    }
    myIndex.emplace (aNext.BaseHandle(), anIndex);
    if (anIndex != THE_DROPPED && myRules.KeepsLayerContents())
    {
      AddMembers (aNext, anIndex);
    }
  }
}

void ModelXDE_OutlineLayerPlan::AddMembers (const ModelData_Layer& theLayer, Index theIndex)
{
  for (ModelData_Layer::ElementIterator aMember (theLayer); aMember.HasNext();)
  {
    const ModelData_SceneGraphElement anElement = aMember.Next();
    if (myRules.DropsFromLayer (theLayer, anElement))
    {
      continue;
    }
    Indices& anIndices = myElementLayers[anElement.BaseHandle()];
    if (std::find (anIndices.begin(), anIndices.end(), theIndex) == anIndices.end())
    {
      anIndices.push_back (theIndex);
    }
  }
}

ModelXDE_OutlineLayerPlan::Indices ModelXDE_OutlineLayerPlan::ElementLayers (const ModelData_SceneGraphElement& theElement) const
{
  const auto aLayers = myElementLayers.find (theElement.BaseHandle());
  return aLayers != myElementLayers.end() ? aLayers->second : Indices();
}

void ModelXDE_OutlineLayerPlan::SubshapeLayers (const ModelData_BRepRepresentation& theRep,
                                                const ModelData_Shape&              theShape,
                                                Indices&                            theLayers,
                                                std::vector<Name>&                  theOutside) const
{
  for (size_t anIndex = 0; anIndex < theRep.NumberOfLayers (theShape); ++anIndex)
  {
    const ModelData_Layer aLayer = theRep.Layer (theShape, anIndex);
    const auto            aKept  = myIndex.find (aLayer.BaseHandle());
    if (aKept == myIndex.end() || aKept->second == THE_DROPPED)
    {
      theOutside.push_back (Name {aLayer.Name().ToUTF8()});
    }
    else if (std::find (theLayers.begin(), theLayers.end(), aKept->second) == theLayers.end())
    {
      theLayers.push_back (aKept->second);
    }
  }
}

ModelXDE_OutlineField ModelXDE_OutlineLayerPlan::Field (Indices theIndices, const std::vector<Name>& theOutside) const
{
  std::sort (theIndices.begin(), theIndices.end());
  std::string aValue, aShown;
  for (const Index anIndex : theIndices)
  {
    const std::string aLayer = "layer[" + F::Number (static_cast<long long> (anIndex.myValue)) + "]";
    aValue.append (aValue.empty() ? "" : ", ").append (aLayer);
    aShown.append (aShown.empty() ? "" : ", ").append (aLayer).append (" ").append (F::Quoted (myNames[anIndex.myValue].myName));
  }
  for (const Name& anOutside : theOutside)
  {
    const std::string aLayer = F::Quoted (anOutside.myName) + " (not in the model)";
    aValue.append (aValue.empty() ? "" : ", ").append (aLayer);
    aShown.append (aShown.empty() ? "" : ", ").append (aLayer);
  }
  return {"layers", aValue.empty() ? "none" : aValue, aShown};
}

} // namespace internal
} // namespace quorin
