// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_StyledOccurrences.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>
#include <impl/BaseXDE_LabelStyle.hxx>

#include <NCollection_DefaultHasher.hxx>
#include <NCollection_IndexedMap.hxx>
#include <TDF_Attribute.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_GraphNode.hxx>

namespace quorin {
namespace internal {

namespace {

//! Placements from the root frame down a usage path, outermost first; a placement already in
//! the chain is not added again.
using LocationChain = NCollection_IndexedMap<TopLoc_Location, NCollection_DefaultHasher<TopLoc_Location>>;

LocationChain NewChain()
{
  return LocationChain (1, NCollection_BaseAllocator::CommonBaseAllocator());
}

//! The chain's placements composed, outermost on the left.
TopLoc_Location Composed (const LocationChain& theChain)
{
  TopLoc_Location aResult = theChain.FindKey (theChain.Extent());
  for (Standard_Integer anIndex = theChain.Extent() - 1; anIndex >= 1; --anIndex)
  {
    aResult = theChain.FindKey (anIndex).Multiplied (aResult);
  }
  return aResult;
}

//! Appends the shapes at the ends of the usage paths that start at the SHUO label, each
//! located by the placements of the components along its path, depth first in the order of
//! the next usages. The paths are followed with a stack of their own rather than by
//! recursion, since a chain of usages is as long as the assembly is deep.
void CollectSHUOShapes (const LocationChain&                theChain,
                        const TDF_Label&                    theSHUOLabel,
                        NCollection_Sequence<TopoDS_Shape>& theShapes)
{
  struct Step
  {
    TDF_Label     myLabel;
    LocationChain myChain;
  };
  std::vector<Step> aSteps;
  aSteps.push_back ({theSHUOLabel, theChain});
  NCollection_Sequence<TDF_Label> aNextUsages;
  while (!aSteps.empty())
  {
    const Step aStep = std::move (aSteps.back());
    aSteps.pop_back();
    aNextUsages.Clear();
    BaseXDE_LabelQuery::GetSHUONextUsage (aStep.myLabel, aNextUsages);
    if (!aNextUsages.IsEmpty())
    {
      // Pushed last first, so that the first usage's paths are followed first.
      for (Standard_Integer anIndex = aNextUsages.Length(); anIndex >= 1; --anIndex)
      {
        const TDF_Label& aUsage = aNextUsages.Value (anIndex);
        LocationChain    aChain = NewChain();
        for (Standard_Integer aLevel = 1; aLevel <= aStep.myChain.Extent(); ++aLevel)
        {
          aChain.Add (aStep.myChain.FindKey (aLevel));
        }
        aChain.Add (BaseXDE_LabelQuery::GetLocation (aUsage.Father()));
        aSteps.push_back ({aUsage, std::move (aChain)});
      }
      continue;
    }
    TopoDS_Shape aShape = BaseXDE_LabelQuery::Shape (aStep.myLabel.Father());
    if (aShape.IsNull() || aStep.myChain.IsEmpty())
    {
      continue;
    }
    // A placement may scale; the shape is placed all the same, as Open CASCADE's own
    // assemblies place their components.
    aShape.Location (Composed (aStep.myChain), Standard_False);
    theShapes.Append (aShape);
  }
}

} // namespace

std::vector<BaseXDE_StyledOccurrence> BaseXDE_StyledOccurrences::Of (const TDF_Label& theComponent)
{
  std::vector<BaseXDE_StyledOccurrence>                    anOccurrences;
  NCollection_Sequence<opencascade::handle<TDF_Attribute>> aSHUOs;
  BaseXDE_LabelQuery::GetAllComponentSHUO (theComponent, aSHUOs);
  for (NCollection_Sequence<opencascade::handle<TDF_Attribute>>::Iterator anIter (aSHUOs); anIter.More(); anIter.Next())
  {
    const opencascade::handle<XCAFDoc_GraphNode> aNode = opencascade::handle<XCAFDoc_GraphNode>::DownCast (anIter.Value());
    if (aNode.IsNull())
    {
      continue;
    }
    const TDF_Label                 aSHUOLabel = aNode->Label();
    NCollection_Sequence<TDF_Label> aNextUsages;
    BaseXDE_LabelQuery::GetSHUONextUsage (aSHUOLabel, aNextUsages);
    if (aNextUsages.IsEmpty())
    {
      continue;
    }
    const XCAFPrs_Style aStyle = BaseXDE_LabelStyle::Own (aSHUOLabel);
    if (!aStyle.IsEmpty())
    {
      anOccurrences.push_back ({aSHUOLabel, aStyle});
    }
  }
  return anOccurrences;
}

void BaseXDE_StyledOccurrences::Shapes (const TDF_Label&                    theComponent,
                                        const BaseXDE_StyledOccurrence&     theOccurrence,
                                        const TopLoc_Location&              theLocation,
                                        NCollection_Sequence<TopoDS_Shape>& theShapes)
{
  LocationChain aChain = NewChain();
  if (!theLocation.IsIdentity())
  {
    aChain.Add (theLocation);
  }
  aChain.Add (BaseXDE_LabelQuery::GetLocation (theComponent));
  CollectSHUOShapes (aChain, theOccurrence.myLabel, theShapes);
}

} // namespace internal
} // namespace quorin
