// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocModelImpl.hxx>

#include <BaseXDE_XCAFCompat.hxx>

#include <NCollection_DefaultHasher.hxx>
#include <NCollection_IndexedMap.hxx>
#include <NCollection_Sequence.hxx>
#include <Quantity_Color.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_Attribute.hxx>
#include <TDataStd_Name.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFDoc_DocumentTool.hxx>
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

//! Sets the label's colours on the style: the generic colour for surfaces and curves, then
//! the surface and curve colours over it.
void ReadColors (const TDF_Label& theLabel, XCAFPrs_Style& theStyle)
{
  Quantity_Color aColor;
  if (BaseXDE_XCAFCompat::GetColor (theLabel, XCAFDoc_ColorGen, aColor))
  {
    theStyle.SetColorCurv (aColor);
    theStyle.SetColorSurf (aColor);
  }
  if (BaseXDE_XCAFCompat::GetColor (theLabel, XCAFDoc_ColorSurf, aColor))
  {
    theStyle.SetColorSurf (aColor);
  }
  if (BaseXDE_XCAFCompat::GetColor (theLabel, XCAFDoc_ColorCurv, aColor))
  {
    theStyle.SetColorCurv (aColor);
  }
}

//! The style of a label without its layers: invisible when the colour tool hides the label,
//! else its colours.
XCAFPrs_Style OwnStyle (const TDF_Label& theLabel)
{
  XCAFPrs_Style aStyle;
  if (!BaseXDE_XCAFCompat::IsVisible (theLabel))
  {
    aStyle.SetVisibility (Standard_False);
  }
  else
  {
    ReadColors (theLabel, aStyle);
  }
  return aStyle;
}

//! True when the label is on at least one layer and every one of its layers is hidden.
bool IsOnHiddenLayersOnly (const TDF_Label& theLabel, const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool)
{
  opencascade::handle<TColStd_HSequenceOfExtendedString> aLayers = new TColStd_HSequenceOfExtendedString();
  theLayerTool->GetLayers (theLabel, aLayers);
  if (aLayers.IsNull() || aLayers->IsEmpty())
  {
    return false;
  }
  Standard_Integer aHidden = 0;
  for (Standard_Integer anIndex = 1; anIndex <= aLayers->Length(); ++anIndex)
  {
    const TDF_Label aLayer = theLayerTool->FindLayer (aLayers->Value (anIndex), Standard_False, Standard_True);
    if (!theLayerTool->IsVisible (aLayer))
    {
      ++aHidden;
    }
  }
  return aHidden == aLayers->Length();
}

//! The style of a label with its layers: invisible when all its layers are hidden.
XCAFPrs_Style LabelStyle (const TDF_Label& theLabel, const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool)
{
  if (IsOnHiddenLayersOnly (theLabel, theLayerTool))
  {
    XCAFPrs_Style aStyle;
    aStyle.SetVisibility (Standard_False);
    return aStyle;
  }
  return OwnStyle (theLabel);
}

void RecordStyle (const TopoDS_Shape& theShape, const XCAFPrs_Style& theStyle, BaseXDE_ShapeStyleMap& theStyles)
{
  const auto anInserted = theStyles.emplace (theShape, theStyle);
  if (!anInserted.second)
  {
    anInserted.first->second = theStyle;
  }
}

void RecordName (const TopoDS_Shape& theShape, const TCollection_ExtendedString& theName, BaseXDE_ShapeNameMap& theNames)
{
  const auto anInserted = theNames.emplace (theShape, theName);
  if (!anInserted.second)
  {
    anInserted.first->second.Copy (theName);
  }
}

//! Appends the shapes at the ends of the usage paths that start at the SHUO label, each
//! located by the placements of the components along its path.
void CollectSHUOShapes (const LocationChain&                          theChain,
                        const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                        const TDF_Label&                              theSHUOLabel,
                        NCollection_Sequence<TopoDS_Shape>&           theShapes)
{
  NCollection_Sequence<TDF_Label> aNextUsages;
  XCAFDoc_ShapeTool::GetSHUONextUsage (theSHUOLabel, aNextUsages);
  if (!aNextUsages.IsEmpty())
  {
    for (NCollection_Sequence<TDF_Label>::Iterator anIter (aNextUsages); anIter.More(); anIter.Next())
    {
      const TDF_Label& aUsage = anIter.Value();
      LocationChain    aChain = NewChain();
      for (Standard_Integer anIndex = 1; anIndex <= theChain.Extent(); ++anIndex)
      {
        aChain.Add (theChain.FindKey (anIndex));
      }
      aChain.Add (XCAFDoc_ShapeTool::GetLocation (aUsage.Father()));
      CollectSHUOShapes (aChain, theShapeTool, aUsage, theShapes);
    }
    return;
  }
  TopoDS_Shape aShape = XCAFDoc_ShapeTool::GetShape (theSHUOLabel.Father());
  if (aShape.IsNull() || theChain.IsEmpty())
  {
    return;
  }
  aShape.Location (Composed (theChain));
  theShapes.Append (aShape);
}

//! Records the styles that the component's SHUOs put on the occurrences they designate.
void CollectSHUOStyles (const TDF_Label&                              theComponent,
                        const TopLoc_Location&                        theLocation,
                        const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                        BaseXDE_ShapeStyleMap&                        theStyles)
{
  NCollection_Sequence<opencascade::handle<TDF_Attribute>> aSHUOs;
  XCAFDoc_ShapeTool::GetAllComponentSHUO (theComponent, aSHUOs);
  for (NCollection_Sequence<opencascade::handle<TDF_Attribute>>::Iterator anIter (aSHUOs); anIter.More(); anIter.Next())
  {
    const opencascade::handle<XCAFDoc_GraphNode> aNode = opencascade::handle<XCAFDoc_GraphNode>::DownCast (anIter.Value());
    if (aNode.IsNull())
    {
      continue;
    }
    const TDF_Label aSHUOLabel = aNode->Label();
    NCollection_Sequence<TDF_Label> aNextUsages;
    XCAFDoc_ShapeTool::GetSHUONextUsage (aSHUOLabel, aNextUsages);
    if (aNextUsages.IsEmpty())
    {
      continue;
    }
    const XCAFPrs_Style aStyle = OwnStyle (aSHUOLabel);
    if (aStyle.IsEmpty())
    {
      continue;
    }
    LocationChain aChain = NewChain();
    if (!theLocation.IsIdentity())
    {
      aChain.Add (theLocation);
    }
    aChain.Add (XCAFDoc_ShapeTool::GetLocation (theComponent));
    NCollection_Sequence<TopoDS_Shape> aShapes;
    CollectSHUOShapes (aChain, theShapeTool, aSHUOLabel, aShapes);
    for (NCollection_Sequence<TopoDS_Shape>::Iterator aShape (aShapes); aShape.More(); aShape.Next())
    {
      RecordStyle (aShape.Value(), aStyle, theStyles);
    }
  }
}

//! True when the shape type takes surface colours under the requested type.
bool TakesSurfaceColor (TopAbs_ShapeEnum theType, TopAbs_ShapeEnum theSurfaceType)
{
  return theSurfaceType == TopAbs_SHAPE || theSurfaceType == theType;
}

//! True when the shape type takes curve colours under the requested type.
bool TakesCurveColor (TopAbs_ShapeEnum theType, TopAbs_ShapeEnum theCurveType)
{
  return theCurveType == TopAbs_SHAPE || theCurveType == theType;
}

bool IsSurfaceType (TopAbs_ShapeEnum theType)
{
  return theType == TopAbs_SOLID || theType == TopAbs_SHELL || theType == TopAbs_FACE;
}

bool IsCurveType (TopAbs_ShapeEnum theType)
{
  return theType == TopAbs_WIRE || theType == TopAbs_EDGE || theType == TopAbs_VERTEX;
}

//! Walks the shape down its topology with the style it inherits, and records the colour of
//! each eligible shape where the effective style changes, or that a change above it forces.
void CollectShapeColors (const TopoDS_Shape&          theShape,
                         const XCAFPrs_Style&         theParentStyle,
                         const BaseXDE_ShapeStyleMap& theStyles,
                         BaseXDE_ShapeColorMap&       theColors,
                         TopAbs_ShapeEnum             theSurfaceType,
                         TopAbs_ShapeEnum             theCurveType,
                         TopAbs_ShapeEnum             theLimitType,
                         bool                         theForce)
{
  if (theColors.find (theShape) != theColors.end())
  {
    return;
  }
  XCAFPrs_Style aStyle     = theParentStyle;
  bool          isChanged  = false;
  const auto    anOwnStyle = theStyles.find (theShape);
  if (anOwnStyle != theStyles.end())
  {
    aStyle = anOwnStyle->second;
    if (!aStyle.IsSetColorCurv() && theParentStyle.IsSetColorCurv())
    {
      aStyle.SetColorCurv (theParentStyle.GetColorCurv());
    }
    if (!aStyle.IsSetColorSurf() && theParentStyle.IsSetColorSurf())
    {
      aStyle.SetColorSurf (theParentStyle.GetColorSurf());
    }
    isChanged = !aStyle.IsEqual (theParentStyle);
  }

  const TopAbs_ShapeEnum aType = theShape.ShapeType();
  bool           isEligible = false;
  Quantity_Color aCandidate;
  if (IsSurfaceType (aType) && aStyle.IsSetColorSurf())
  {
    aCandidate = aStyle.GetColorSurf();
    isEligible = TakesSurfaceColor (aType, theSurfaceType);
  }
  else if (IsCurveType (aType) && aStyle.IsSetColorCurv())
  {
    aCandidate = aStyle.GetColorCurv();
    isEligible = TakesCurveColor (aType, theCurveType);
  }

  bool isForced = isChanged || theForce;
  if (isEligible && (isChanged || theForce))
  {
    theColors.emplace (theShape, aCandidate);
    isForced = false;
  }

  if (aType > theLimitType)
  {
    return;
  }
  for (TopoDS_Iterator anIter (theShape, Standard_True, Standard_True); anIter.More(); anIter.Next())
  {
    CollectShapeColors (anIter.Value(), aStyle, theStyles, theColors, theSurfaceType, theCurveType, theLimitType, isForced);
  }
}

} // namespace

void BaseXDE_DocModelImpl::CollectAttributes (const TDF_Label&                              theLabel,
                                              const TopLoc_Location&                        theLocation,
                                              const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                                              const opencascade::handle<XCAFDoc_ColorTool>& theColorTool,
                                              const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                                              BaseXDE_ShapeStyleMap&                        theStyles,
                                              BaseXDE_ShapeNameMap&                         theNames) const
{
  TDF_Label aReferred;
  if (XCAFDoc_ShapeTool::GetReferredShape (theLabel, aReferred))
  {
    const TopLoc_Location aLocation = theLocation.Multiplied (XCAFDoc_ShapeTool::GetLocation (theLabel));
    CollectAttributes (aReferred, aLocation, theShapeTool, theColorTool, theLayerTool, theStyles, theNames);
  }

  NCollection_Sequence<TDF_Label> aLabels;
  if (XCAFDoc_ShapeTool::GetComponents (theLabel, aLabels, Standard_False) && !aLabels.IsEmpty())
  {
    for (NCollection_Sequence<TDF_Label>::Iterator anIter (aLabels); anIter.More(); anIter.Next())
    {
      CollectAttributes (anIter.Value(), theLocation, theShapeTool, theColorTool, theLayerTool, theStyles, theNames);
    }
  }

  aLabels.Clear();
  XCAFDoc_ShapeTool::GetSubShapes (theLabel, aLabels);
  aLabels.Append (theLabel);
  for (NCollection_Sequence<TDF_Label>::Iterator anIter (aLabels); anIter.More(); anIter.Next())
  {
    const TDF_Label&    aLabel = anIter.Value();
    const XCAFPrs_Style aStyle = LabelStyle (aLabel, theLayerTool);
    if (XCAFDoc_ShapeTool::IsComponent (aLabel))
    {
      CollectSHUOStyles (aLabel, theLocation, theShapeTool, theStyles);
    }
    opencascade::handle<TDataStd_Name> aName;
    const bool hasName = aLabel.FindAttribute (TDataStd_Name::GetID(), aName);
    if (!hasName && aStyle.IsEmpty())
    {
      continue;
    }
    TopoDS_Shape aShape = XCAFDoc_ShapeTool::GetShape (aLabel);
    aShape.Move (theLocation);
    if (hasName)
    {
      RecordName (aShape, aName->Get(), theNames);
    }
    if (!aStyle.IsEmpty())
    {
      RecordStyle (aShape, aStyle, theStyles);
    }
  }
}

bool BaseXDE_DocModelImpl::ShapeAttributes (BaseXDE_ShapeColorMap& theColors,
                                            BaseXDE_ShapeNameMap&  theNames,
                                            bool                   theVisibleOnly,
                                            TopAbs_ShapeEnum       theSurfaceType,
                                            TopAbs_ShapeEnum       theCurveType,
                                            TopAbs_ShapeEnum       theLimitType) const
{
  NCollection_Sequence<TDF_Label> aRoots (NCollection_BaseAllocator::CommonBaseAllocator());
  Roots (myDocument, aRoots, theVisibleOnly);
  return ShapeAttributes (aRoots, theColors, theNames, theSurfaceType, theCurveType, theLimitType);
}

bool BaseXDE_DocModelImpl::ShapeAttributes (const NCollection_Sequence<TDF_Label>& theLabels,
                                            BaseXDE_ShapeColorMap&                 theColors,
                                            BaseXDE_ShapeNameMap&                  theNames,
                                            TopAbs_ShapeEnum                       theSurfaceType,
                                            TopAbs_ShapeEnum                       theCurveType,
                                            TopAbs_ShapeEnum                       theLimitType) const
{
  if (myDocument.IsNull())
  {
    return false;
  }
  const opencascade::handle<XCAFDoc_ShapeTool> aShapeTool = XCAFDoc_DocumentTool::ShapeTool (myDocument->Main());
  const opencascade::handle<XCAFDoc_ColorTool> aColorTool = XCAFDoc_DocumentTool::ColorTool (myDocument->Main());
  const opencascade::handle<XCAFDoc_LayerTool> aLayerTool = XCAFDoc_DocumentTool::LayerTool (myDocument->Main());
  bool isCollected = false;
  for (NCollection_Sequence<TDF_Label>::Iterator anIter (theLabels); anIter.More(); anIter.Next())
  {
    const TDF_Label&      aRoot = anIter.Value();
    BaseXDE_ShapeStyleMap aStyles;
    const size_t          aNamesBefore = theNames.size();
    CollectAttributes (aRoot, TopLoc_Location(), aShapeTool, aColorTool, aLayerTool, aStyles, theNames);
    if (!aStyles.empty() || theNames.size() != aNamesBefore)
    {
      isCollected = true;
    }
    TopoDS_Shape aShape;
    if (XCAFDoc_ShapeTool::GetShape (aRoot, aShape))
    {
      CollectShapeColors (aShape, XCAFPrs_Style(), aStyles, theColors, theSurfaceType, theCurveType, theLimitType, true);
    }
  }
  return isCollected;
}

} // namespace internal
} // namespace quorin
