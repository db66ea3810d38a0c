// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocModelImpl.hxx>

#include <BaseXDE_LabelNodeHash.hxx>
#include <BaseXDE_XCAFCompat.hxx>
#include <ModelXDE_LabelMap.hxx>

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

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
  Quantity_Color aColors[3];
  const unsigned aFound = BaseXDE_XCAFCompat::GetColors (theLabel, aColors);
  if ((aFound & (1u << XCAFDoc_ColorGen)) != 0)
  {
    theStyle.SetColorCurv (aColors[XCAFDoc_ColorGen]);
    theStyle.SetColorSurf (aColors[XCAFDoc_ColorGen]);
  }
  if ((aFound & (1u << XCAFDoc_ColorSurf)) != 0)
  {
    theStyle.SetColorSurf (aColors[XCAFDoc_ColorSurf]);
  }
  if ((aFound & (1u << XCAFDoc_ColorCurv)) != 0)
  {
    theStyle.SetColorCurv (aColors[XCAFDoc_ColorCurv]);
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

//! A layer name as a map key. Being local to this file, it also keeps the map's code out of
//! the library's exported symbols.
struct LayerName
{
  std::u16string myText;

  bool operator== (const LayerName& theOther) const { return myText == theOther.myText; }
};

struct LayerNameHash
{
  size_t operator() (const LayerName& theName) const noexcept { return std::hash<std::u16string>() (theName.myText); }
};

//! Whether the layers of a document are hidden, by layer name. Finding a layer by its name
//! scans the layer table, so each name is looked up once per query; the document does not
//! change during one.
class LayerVisibility
{
public:
  explicit LayerVisibility (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool) : myLayerTool (theLayerTool) {}

  //! True when the label is on at least one layer and every one of its layers is hidden.
  bool IsOnHiddenLayersOnly (const TDF_Label& theLabel)
  {
    opencascade::handle<TColStd_HSequenceOfExtendedString> aLayers = new TColStd_HSequenceOfExtendedString();
    myLayerTool->GetLayers (theLabel, aLayers);
    if (aLayers.IsNull() || aLayers->IsEmpty())
    {
      return false;
    }
    Standard_Integer aHidden = 0;
    for (Standard_Integer anIndex = 1; anIndex <= aLayers->Length(); ++anIndex)
    {
      aHidden += IsHidden (aLayers->Value (anIndex)) ? 1 : 0;
    }
    return aHidden == aLayers->Length();
  }

private:
  bool IsHidden (const TCollection_ExtendedString& theName)
  {
    const LayerName aKey {std::u16string (reinterpret_cast<const char16_t*> (theName.ToExtString()),
                                          static_cast<size_t> (theName.Length()))};
    const auto aKnown = myHidden.find (aKey);
    if (aKnown != myHidden.end())
    {
      return aKnown->second;
    }
    const TDF_Label aLayer = myLayerTool->FindLayer (theName, Standard_False, Standard_True);
    const bool isHidden = !myLayerTool->IsVisible (aLayer);
    myHidden.emplace (aKey, isHidden);
    return isHidden;
  }

private:
  opencascade::handle<XCAFDoc_LayerTool>  myLayerTool;
  std::unordered_map<LayerName, bool, LayerNameHash> myHidden;
};

//! The style of a label with its layers: invisible when all its layers are hidden.
XCAFPrs_Style LabelStyle (const TDF_Label& theLabel, LayerVisibility& theLayers)
{
  if (theLayers.IsOnHiddenLayersOnly (theLabel))
  {
    XCAFPrs_Style aStyle;
    aStyle.SetVisibility (Standard_False);
    return aStyle;
  }
  return OwnStyle (theLabel);
}

// A component and the part it places stand for the same located shape, so about half of the
// records replace an earlier one: looking first spares making and dropping a map entry.
// (try_emplace() would hash once, but with clang it exports std::piecewise_construct.)

void RecordStyle (const TopoDS_Shape& theShape, const XCAFPrs_Style& theStyle, BaseXDE_ShapeStyleMap& theStyles)
{
  const auto aKnown = theStyles.find (theShape);
  if (aKnown != theStyles.end())
  {
    aKnown->second = theStyle;
    return;
  }
  theStyles.emplace (theShape, theStyle);
}

void RecordName (const TopoDS_Shape& theShape, const TCollection_ExtendedString& theName, BaseXDE_ShapeNameMap& theNames)
{
  const auto aKnown = theNames.find (theShape);
  if (aKnown != theNames.end())
  {
    aKnown->second.Copy (theName);
    return;
  }
  theNames.emplace (theShape, theName);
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
  TopoDS_Shape aShape = BaseXDE_XCAFCompat::Shape (theSHUOLabel.Father());
  if (aShape.IsNull() || theChain.IsEmpty())
  {
    return;
  }
  // A placement may scale; the shape is placed all the same, as Open CASCADE's own
  // assemblies place their components.
  aShape.Location (Composed (theChain), Standard_False);
  theShapes.Append (aShape);
}

//! A styled usage occurrence of a component that changes something: its label and style.
struct StyledOccurrence
{
  TDF_Label     myLabel;
  XCAFPrs_Style myStyle;
};

//! The component's SHUOs that lead somewhere and carry a non-empty style, in order.
std::vector<StyledOccurrence> StyledOccurrences (const TDF_Label& theComponent)
{
  std::vector<StyledOccurrence> anOccurrences;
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
    if (!aStyle.IsEmpty())
    {
      anOccurrences.push_back ({aSHUOLabel, aStyle});
    }
  }
  return anOccurrences;
}

//! Records the styles that the component's SHUOs put on the occurrences they designate,
//! below the component placed at theLocation.
void CollectSHUOStyles (const TDF_Label&                              theComponent,
                        const std::vector<StyledOccurrence>&          theOccurrences,
                        const TopLoc_Location&                        theLocation,
                        const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                        BaseXDE_ShapeStyleMap&                        theStyles)
{
  for (const StyledOccurrence& anOccurrence : theOccurrences)
  {
    LocationChain aChain = NewChain();
    if (!theLocation.IsIdentity())
    {
      aChain.Add (theLocation);
    }
    aChain.Add (XCAFDoc_ShapeTool::GetLocation (theComponent));
    NCollection_Sequence<TopoDS_Shape> aShapes;
    CollectSHUOShapes (aChain, theShapeTool, anOccurrence.myLabel, aShapes);
    for (NCollection_Sequence<TopoDS_Shape>::Iterator aShape (aShapes); aShape.More(); aShape.Next())
    {
      RecordStyle (aShape.Value(), anOccurrence.myStyle, theStyles);
    }
  }
}

//! What one label records, the same wherever the walk meets it: its styled occurrences, its
//! name and its own style, with its unlocated shape when there is something to record.
struct LabelRecord
{
  TDF_Label                          myLabel;
  std::vector<StyledOccurrence>      myOccurrences;
  opencascade::handle<TDataStd_Name> myName;
  XCAFPrs_Style                      myStyle;
  TopoDS_Shape                       myShape;
};

//! Where the walk goes from one label: the label it refers to with the reference's
//! placement, its direct components, and the records of its sub-shape labels then its own.
//! The links of the components, and those of the referred label once walked, are held by
//! address, so that walking a shared label again looks nothing up.
struct LabelLinks
{
  TDF_Label                       myLabel;
  bool                            myIsReference = false;
  TDF_Label                       myReferred;
  LabelLinks*                     myReferredLinks = nullptr;
  TopLoc_Location                 myPlacement;
  std::vector<LabelLinks*>        myComponents;
  std::vector<const LabelRecord*> myRecords;
};

//! The collection walk of one query. A label met again, through another occurrence, is
//! walked again with its new placement, but what it contributes is read from the document
//! only once: the walk records exactly what reading it at every occurrence would.
class AttributeWalk
{
public:
  AttributeWalk (const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                 const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool)
  : myShapeTool (theShapeTool),
    myLayers (theLayerTool)
  {
  }

  //! Walks the label. A label met again below itself, through a reference cycle of a
  //! malformed document, is not walked again: the reference that closes the cycle leads
  //! nowhere, as it does in an imported model.
  void Collect (const TDF_Label&       theLabel,
                const TopLoc_Location& theLocation,
                BaseXDE_ShapeStyleMap& theStyles,
                BaseXDE_ShapeNameMap&  theNames)
  {
    Collect (Links (theLabel), theLocation, theStyles, theNames);
  }

private:
  void Collect (LabelLinks&            theLinks,
                const TopLoc_Location& theLocation,
                BaseXDE_ShapeStyleMap& theStyles,
                BaseXDE_ShapeNameMap&  theNames)
  {
    if (std::find (myOpen.cbegin(), myOpen.cend(), theLinks.myLabel) != myOpen.cend())
    {
      return;
    }
    myOpen.push_back (theLinks.myLabel);
    CollectOpen (theLinks, theLocation, theStyles, theNames);
    myOpen.pop_back();
  }

  void CollectOpen (LabelLinks&            theLinks,
                    const TopLoc_Location& theLocation,
                    BaseXDE_ShapeStyleMap& theStyles,
                    BaseXDE_ShapeNameMap&  theNames)
  {
    if (theLinks.myIsReference)
    {
      if (theLinks.myReferredLinks == nullptr)
      {
        theLinks.myReferredLinks = &Links (theLinks.myReferred);
      }
      Collect (*theLinks.myReferredLinks, theLocation.Multiplied (theLinks.myPlacement), theStyles, theNames);
    }
    for (LabelLinks* aComponent : theLinks.myComponents)
    {
      Collect (*aComponent, theLocation, theStyles, theNames);
    }
    for (const LabelRecord* aRecord : theLinks.myRecords)
    {
      if (!aRecord->myOccurrences.empty())
      {
        CollectSHUOStyles (aRecord->myLabel, aRecord->myOccurrences, theLocation, myShapeTool, theStyles);
      }
      if (aRecord->myName.IsNull() && aRecord->myStyle.IsEmpty())
      {
        continue;
      }
      const TopoDS_Shape aShape = aRecord->myShape.Moved (theLocation, Standard_False);
      if (!aRecord->myName.IsNull())
      {
        RecordName (aShape, aRecord->myName->Get(), theNames);
      }
      if (!aRecord->myStyle.IsEmpty())
      {
        RecordStyle (aShape, aRecord->myStyle, theStyles);
      }
    }
  }

  //! The links of the label, read on first use. The links of its components, its child
  //! labels, are read with them; those of the label it refers to wait until the walk gets
  //! there, so that reading never follows a chain of references, cycles included.
  LabelLinks& Links (const TDF_Label& theLabel)
  {
    const auto aKnown = myLinks.find (theLabel);
    if (aKnown != myLinks.end())
    {
      return aKnown->second;
    }
    LabelLinks aLinks = OwnLinks (theLabel);
    NCollection_Sequence<TDF_Label> aComponents;
    if (XCAFDoc_ShapeTool::GetComponents (theLabel, aComponents, Standard_False))
    {
      for (NCollection_Sequence<TDF_Label>::Iterator anIter (aComponents); anIter.More(); anIter.Next())
      {
        aLinks.myComponents.push_back (&Links (anIter.Value()));
      }
    }
    // Elements of an unordered map keep their address, so other links may point at them.
    return myLinks.emplace (theLabel, std::move (aLinks)).first->second;
  }

  //! What the label's links hold apart from its components.
  LabelLinks OwnLinks (const TDF_Label& theLabel)
  {
    LabelLinks aLinks;
    aLinks.myLabel       = theLabel;
    aLinks.myIsReference = BaseXDE_XCAFCompat::GetReferredShape (theLabel, aLinks.myReferred);
    if (aLinks.myIsReference)
    {
      aLinks.myPlacement = XCAFDoc_ShapeTool::GetLocation (theLabel);
    }
    NCollection_Sequence<TDF_Label> aLabels;
    BaseXDE_XCAFCompat::GetSubShapes (theLabel, aLabels);
    aLabels.Append (theLabel);
    for (NCollection_Sequence<TDF_Label>::Iterator anIter (aLabels); anIter.More(); anIter.Next())
    {
      aLinks.myRecords.push_back (&Record (anIter.Value()));
    }
    return aLinks;
  }

  const LabelRecord& Record (const TDF_Label& theLabel)
  {
    const auto aKnown = myRecords.find (theLabel);
    if (aKnown != myRecords.end())
    {
      return aKnown->second;
    }
    LabelRecord aRecord;
    aRecord.myLabel = theLabel;
    aRecord.myStyle = LabelStyle (theLabel, myLayers);
    if (XCAFDoc_ShapeTool::IsComponent (theLabel))
    {
      aRecord.myOccurrences = StyledOccurrences (theLabel);
    }
    theLabel.FindAttribute (TDataStd_Name::GetID(), aRecord.myName);
    if (!aRecord.myName.IsNull() || !aRecord.myStyle.IsEmpty())
    {
      aRecord.myShape = BaseXDE_XCAFCompat::Shape (theLabel);
    }
    // Elements of an unordered map keep their address, so the links may point at them.
    return myRecords.emplace (theLabel, std::move (aRecord)).first->second;
  }

private:
  using LinksMap   = std::unordered_map<TDF_Label, LabelLinks, BaseXDE_LabelNodeHash, ModelXDE_LabelEqual>;
  using RecordsMap = std::unordered_map<TDF_Label, LabelRecord, BaseXDE_LabelNodeHash, ModelXDE_LabelEqual>;

  opencascade::handle<XCAFDoc_ShapeTool> myShapeTool;
  LayerVisibility                        myLayers;
  LinksMap                               myLinks;
  RecordsMap                             myRecords;
  std::vector<TDF_Label>                 myOpen; //!< labels on the path being walked, as deep as the assembly
};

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

//! Hashes TShapes by address; local to this file like the sets it serves.
struct TShapeHash
{
  size_t operator() (const TopoDS_TShape* theTShape) const noexcept { return std::hash<const void*>() (theTShape); }
};

using TShapeSet = std::unordered_set<const TopoDS_TShape*, TShapeHash>;

//! Propagates the recorded styles of one root down its topology into the colour map.
//!
//! A located shape can only be a key of a map when its TShape is the TShape of one of the
//! keys, whatever the location; so the walk tests TShapes first, which costs a pointer hash,
//! and hashes the location only for the few shapes that may match. Below a shape with no
//! styled TShape anywhere beneath it, the style no longer changes; unless a forced record of
//! a colour is still passing down, nothing there is recorded, so it is not walked at all.
class ColorWalk
{
public:
  ColorWalk (const BaseXDE_ShapeStyleMap& theStyles,
             BaseXDE_ShapeColorMap&       theColors,
             TopAbs_ShapeEnum             theSurfaceType,
             TopAbs_ShapeEnum             theCurveType,
             TopAbs_ShapeEnum             theLimitType)
  : myStyles (theStyles),
    myColors (theColors),
    mySurfaceType (theSurfaceType),
    myCurveType (theCurveType),
    myLimitType (theLimitType)
  {
    for (const auto& anEntry : theStyles)
    {
      myStyled.insert (anEntry.first.TShape().get());
    }
    for (const auto& anEntry : theColors)
    {
      myColored.insert (anEntry.first.TShape().get());
    }
  }

  //! Walks the shape with the style it inherits, and records the colour of each eligible
  //! shape where the effective style changes, or that a change above it forces.
  void Walk (const TopoDS_Shape& theShape, const XCAFPrs_Style& theParentStyle, bool theForce)
  {
    const TopoDS_TShape* aTShape = theShape.TShape().get();
    if (myColored.count (aTShape) != 0 && myColors.find (theShape) != myColors.end())
    {
      return;
    }
    XCAFPrs_Style aStyle    = theParentStyle;
    bool          isChanged = false;
    if (myStyled.count (aTShape) != 0)
    {
      const auto anOwnStyle = myStyles.find (theShape);
      if (anOwnStyle != myStyles.end())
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
    }

    const TopAbs_ShapeEnum aType = theShape.ShapeType();
    bool           isEligible = false;
    Quantity_Color aCandidate;
    if (IsSurfaceType (aType) && aStyle.IsSetColorSurf())
    {
      aCandidate = aStyle.GetColorSurf();
      isEligible = TakesSurfaceColor (aType, mySurfaceType);
    }
    else if (IsCurveType (aType) && aStyle.IsSetColorCurv())
    {
      aCandidate = aStyle.GetColorCurv();
      isEligible = TakesCurveColor (aType, myCurveType);
    }

    bool isForced = isChanged || theForce;
    if (isEligible && isForced)
    {
      myColors.emplace (theShape, aCandidate);
      myColored.insert (aTShape);
      isForced = false;
    }

    if (aType > myLimitType || (!CanRecordBelow (aStyle, isForced) && !HasStyledBelow (theShape)))
    {
      return;
    }
    for (TopoDS_Iterator anIter (theShape, Standard_True, Standard_True); anIter.More(); anIter.Next())
    {
      Walk (anIter.Value(), aStyle, isForced);
    }
  }

private:
  //! True when a shape below could record the inherited style unchanged: a forced record
  //! passes down until a shape takes it, and only a style with a colour can be taken.
  static bool CanRecordBelow (const XCAFPrs_Style& theStyle, bool theForce)
  {
    return theForce && (theStyle.IsSetColorSurf() || theStyle.IsSetColorCurv());
  }

  //! True when a TShape below the shape's, at any depth, is the TShape of a styled shape.
  bool HasStyledBelow (const TopoDS_Shape& theShape)
  {
    const TopoDS_TShape* aTShape = theShape.TShape().get();
    const auto aKnown = myStyledBelow.find (aTShape);
    if (aKnown != myStyledBelow.end())
    {
      return aKnown->second;
    }
    bool isStyledBelow = false;
    for (TopoDS_Iterator anIter (theShape, Standard_False, Standard_False); anIter.More() && !isStyledBelow; anIter.Next())
    {
      isStyledBelow = myStyled.count (anIter.Value().TShape().get()) != 0 || HasStyledBelow (anIter.Value());
    }
    myStyledBelow.emplace (aTShape, isStyledBelow);
    return isStyledBelow;
  }

private:
  const BaseXDE_ShapeStyleMap& myStyles;
  BaseXDE_ShapeColorMap&       myColors;
  TopAbs_ShapeEnum             mySurfaceType;
  TopAbs_ShapeEnum             myCurveType;
  TopAbs_ShapeEnum             myLimitType;
  TShapeSet                    myStyled;   //!< TShapes of the styled shapes
  TShapeSet                    myColored;  //!< TShapes of the shapes in the colour map
  std::unordered_map<const TopoDS_TShape*, bool, TShapeHash> myStyledBelow;
};

} // namespace

void BaseXDE_DocModelImpl::CollectAttributes (const TDF_Label&                              theLabel,
                                              const TopLoc_Location&                        theLocation,
                                              const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                                              const opencascade::handle<XCAFDoc_ColorTool>&,
                                              const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                                              BaseXDE_ShapeStyleMap&                        theStyles,
                                              BaseXDE_ShapeNameMap&                         theNames) const
{
  AttributeWalk (theShapeTool, theLayerTool).Collect (theLabel, theLocation, theStyles, theNames);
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
  const opencascade::handle<XCAFDoc_LayerTool> aLayerTool = XCAFDoc_DocumentTool::LayerTool (myDocument->Main());
  // One walk for all roots: what a label contributes is read once for the whole query.
  AttributeWalk aWalk (aShapeTool, aLayerTool);
  bool isCollected = false;
  for (NCollection_Sequence<TDF_Label>::Iterator anIter (theLabels); anIter.More(); anIter.Next())
  {
    const TDF_Label&      aRoot = anIter.Value();
    BaseXDE_ShapeStyleMap aStyles;
    const size_t          aNamesBefore = theNames.size();
    aWalk.Collect (aRoot, TopLoc_Location(), aStyles, theNames);
    if (!aStyles.empty() || theNames.size() != aNamesBefore)
    {
      isCollected = true;
    }
    TopoDS_Shape aShape;
    if (BaseXDE_XCAFCompat::GetShape (aRoot, aShape))
    {
      ColorWalk (aStyles, theColors, theSurfaceType, theCurveType, theLimitType).Walk (aShape, XCAFPrs_Style(), true);
    }
  }
  return isCollected;
}

} // namespace internal
} // namespace quorin
