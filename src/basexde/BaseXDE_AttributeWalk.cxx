// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_AttributeWalk.hxx>

#include <BaseXDE_LabelHash.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>
#include <Base_Parallel.hxx>

#include <NCollection_DefaultHasher.hxx>
#include <NCollection_IndexedMap.hxx>
#include <NCollection_Sequence.hxx>
#include <Quantity_Color.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_Attribute.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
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
  const unsigned aFound = BaseXDE_LabelQuery::GetColors (theLabel, aColors);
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
  if (!BaseXDE_LabelQuery::IsVisible (theLabel))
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

//! The entry a map was written at last. A component stands for the same located shape as the
//! label it refers to, whose records are written just before the component's own, so about
//! half of the records replace the last one written: comparing with it finds the entry without
//! hashing the shape's placements again. Any other record is looked up before it is added,
//! which spares making and dropping a map entry with a copied value when the shape has one.
//! (try_emplace() would hash once, but with clang it exports std::piecewise_construct.)
template <typename Map>
class LastEntry
{
public:
  //! Sets the value of the shape's entry, adding the entry when the shape has none.
  void Record (const TopoDS_Shape& theShape, const typename Map::mapped_type& theValue, Map& theMap)
  {
    if (myEntry == nullptr || !myEntry->first.IsSame (theShape))
    {
      const auto aKnown = theMap.find (theShape);
      if (aKnown == theMap.end())
      {
        myEntry = &*theMap.emplace (theShape, theValue).first;
        return;
      }
      myEntry = &*aKnown;
    }
    Assign (myEntry->second, theValue);
  }

  //! The same for a shape that is given up: it is moved into a new entry. An entry is made
  //! before it is looked up, which hashes the shape once: shapes already in the map are few
  //! once the records of one shape in a row are one.
  void Record (TopoDS_Shape&& theShape, const typename Map::mapped_type& theValue, Map& theMap)
  {
    if (myEntry == nullptr || !myEntry->first.IsSame (theShape))
    {
      const auto anAdded = theMap.emplace (std::move (theShape), theValue);
      myEntry = &*anAdded.first;
      if (anAdded.second)
      {
        return;
      }
    }
    Assign (myEntry->second, theValue);
  }

  //! Forgets the entry, before another map is written.
  void Forget() { myEntry = nullptr; }

private:
  static void Assign (XCAFPrs_Style& theTarget, const XCAFPrs_Style& theValue) { theTarget = theValue; }
  static void Assign (TCollection_ExtendedString& theTarget, const TCollection_ExtendedString& theValue) { theTarget.Copy (theValue); }

private:
  typename Map::value_type* myEntry = nullptr; //!< nodes keep their address while the map grows
};

using LastStyle = LastEntry<BaseXDE_ShapeStyleMap>;
using LastName  = LastEntry<BaseXDE_ShapeNameMap>;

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
  BaseXDE_LabelQuery::GetAllComponentSHUO (theComponent, aSHUOs);
  for (NCollection_Sequence<opencascade::handle<TDF_Attribute>>::Iterator anIter (aSHUOs); anIter.More(); anIter.Next())
  {
    const opencascade::handle<XCAFDoc_GraphNode> aNode = opencascade::handle<XCAFDoc_GraphNode>::DownCast (anIter.Value());
    if (aNode.IsNull())
    {
      continue;
    }
    const TDF_Label aSHUOLabel = aNode->Label();
    NCollection_Sequence<TDF_Label> aNextUsages;
    BaseXDE_LabelQuery::GetSHUONextUsage (aSHUOLabel, aNextUsages);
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
template <typename Sink>
void CollectSHUOStyles (const TDF_Label&                     theComponent,
                        const std::vector<StyledOccurrence>& theOccurrences,
                        const TopLoc_Location&               theLocation,
                        Sink&                                theSink)
{
  for (const StyledOccurrence& anOccurrence : theOccurrences)
  {
    LocationChain aChain = NewChain();
    if (!theLocation.IsIdentity())
    {
      aChain.Add (theLocation);
    }
    aChain.Add (BaseXDE_LabelQuery::GetLocation (theComponent));
    NCollection_Sequence<TopoDS_Shape> aShapes;
    CollectSHUOShapes (aChain, anOccurrence.myLabel, aShapes);
    for (NCollection_Sequence<TopoDS_Shape>::Iterator aShape (aShapes); aShape.More(); aShape.Next())
    {
      theSink.Style (aShape.Value(), anOccurrence.myStyle);
    }
  }
}

//! Writes the records of a walk into the maps, in the order they come.
class MapSink
{
public:
  MapSink (BaseXDE_ShapeStyleMap& theStyles, BaseXDE_ShapeNameMap& theNames, LastStyle& theLastStyle, LastName& theLastName)
  : myStyles (theStyles),
    myNames (theNames),
    myLastStyle (theLastStyle),
    myLastName (theLastName)
  {
  }

  void Name (const TopoDS_Shape& theShape, const TCollection_ExtendedString& theName) { myLastName.Record (theShape, theName, myNames); }
  void Style (const TopoDS_Shape& theShape, const XCAFPrs_Style& theStyle) { myLastStyle.Record (theShape, theStyle, myStyles); }
  void Name (TopoDS_Shape&& theShape, const TCollection_ExtendedString& theName) { myLastName.Record (std::move (theShape), theName, myNames); }
  void Style (TopoDS_Shape&& theShape, const XCAFPrs_Style& theStyle) { myLastStyle.Record (std::move (theShape), theStyle, myStyles); }

private:
  BaseXDE_ShapeStyleMap& myStyles;
  BaseXDE_ShapeNameMap&  myNames;
  LastStyle&             myLastStyle;
  LastName&              myLastName;
};

//! Keeps the records of part of a walk in their order, to be written into the maps later;
//! the values stay where the walk read them. A record for the shape of the record before it
//! only changes that one's value, as it would change the map's entry.
class ListSink
{
public:
  template <typename Value>
  struct Entry
  {
    TopoDS_Shape myShape;
    const Value* myValue;
  };

  void Name (const TopoDS_Shape& theShape, const TCollection_ExtendedString& theName) { Add (myNames, theShape, theName); }
  void Style (const TopoDS_Shape& theShape, const XCAFPrs_Style& theStyle) { Add (myStyles, theShape, theStyle); }

  //! Writes the name records into the names map, in their order, moving their shapes there.
  void MoveNamesTo (MapSink& theMaps)
  {
    for (Entry<TCollection_ExtendedString>& anEntry : myNames)
    {
      theMaps.Name (std::move (anEntry.myShape), *anEntry.myValue);
    }
  }

  //! Writes the style records into the styles map, in their order, moving their shapes there.
  void MoveStylesTo (MapSink& theMaps)
  {
    for (Entry<XCAFPrs_Style>& anEntry : myStyles)
    {
      theMaps.Style (std::move (anEntry.myShape), *anEntry.myValue);
    }
  }

private:
  template <typename Value>
  static void Add (std::vector<Entry<Value>>& theEntries, const TopoDS_Shape& theShape, const Value& theValue)
  {
    if (!theEntries.empty() && theEntries.back().myShape.IsSame (theShape))
    {
      theEntries.back().myValue = &theValue;
      return;
    }
    theEntries.push_back (Entry<Value>{theShape, &theValue});
  }

private:
  std::vector<Entry<TCollection_ExtendedString>> myNames;
  std::vector<Entry<XCAFPrs_Style>>              myStyles;
};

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
  bool                            myIsOpen = false; //!< on the path being walked
  bool                            myIsCounted = false;
  size_t                          myNamesBelow  = 0; //!< name records of a walk from here
  size_t                          myStylesBelow = 0; //!< style records of a walk from here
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
  //! nowhere, as it does in an imported model. The walk keeps a stack of its own, so that the
  //! depth of an assembly costs memory, not call stack.
  void Collect (const TDF_Label&             theLabel,
                const TopLoc_Location&       theLocation,
                BaseXDE_ShapeStyleMap&       theStyles,
                BaseXDE_ShapeNameMap&        theNames,
                const std::function<void()>& theWithStyles)
  {
    myLastStyle.Forget();
    myLastName.Forget();
    // The maps are sized for every record before they are filled, rather than grown and
    // rehashed as they fill: no more than that many entries are added, and about half of the
    // records replace an entry. Their iteration order was never theirs to keep: it follows
    // the addresses of the shapes.
    LabelLinks& aRoot = Links (theLabel);
    Count (aRoot);
    Reserve (theNames, aRoot.myNamesBelow);
    Reserve (theStyles, aRoot.myStylesBelow);
    MapSink aMaps (theStyles, theNames, myLastStyle, myLastName);
    if (myHasCycle || Records (aRoot) < 2 * THE_MIN_TASK_RECORDS)
    {
      Walk<true> (aRoot, theLocation, aMaps);
      theWithStyles();
      return;
    }
    // Without a cycle, and with every label read by the count, the walk reads the links only:
    // its parts run on the cores, each into a list of its own, and the lists are written into
    // the maps in the order of the walk, which gives the maps of a walk in one piece.
    const std::vector<WalkPart> aParts = Split (aRoot, theLocation);
    std::vector<ListSink> aLists (aParts.size());
    Base_Parallel::ForEachIndex (aParts.size(), [&aParts, &aLists] (size_t theIndex, size_t) {
      const WalkPart& aPart = aParts[theIndex];
      if (aPart.myIsOwn)
      {
        RecordOwn (*aPart.myLinks, aPart.myLocation, aLists[theIndex]);
      }
      else
      {
        Walk<false> (*aPart.myLinks, aPart.myLocation, aLists[theIndex]);
      }
    });
    // The two maps are written at the same time, and the names still while the styles are
    // used.
    Base_Parallel::Both (
      [&aLists, &aMaps] {
        for (ListSink& aList : aLists)
        {
          aList.MoveNamesTo (aMaps);
        }
      },
      [&aLists, &aMaps, &theWithStyles] {
        for (ListSink& aList : aLists)
        {
          aList.MoveStylesTo (aMaps);
        }
        theWithStyles();
      });
  }

private:
  //! A label being walked: how far its walk has got.
  struct Frame
  {
    LabelLinks*     myLinks;
    TopLoc_Location myLocation;
    size_t          myNext           = 0;     //!< components started
    bool            myIsReferredDone = false;
  };

  //! Part of a walk: the walk from a label at a placement, or only the label's own records.
  struct WalkPart
  {
    LabelLinks*     myLinks;
    TopLoc_Location myLocation;
    bool            myIsOwn;
  };

  //! The records of a walk from the label, saturated.
  static size_t Records (const LabelLinks& theLinks) { return Sum (theLinks.myNamesBelow, theLinks.myStylesBelow); }

  //! Parts of a walk smaller than this are not split further.
  static constexpr size_t THE_MIN_TASK_RECORDS = 4096;

  //! Cuts the walk from the root into parts whose walks, one after the other, make the walk
  //! from the root: a label's walk is the walk of the label it refers to, those of its
  //! components, then its own records. A part is cut while it has more records than a share
  //! of the whole, which does not depend on the number of threads. The whole must be counted
  //! and free of cycles.
  static std::vector<WalkPart> Split (LabelLinks& theRoot, const TopLoc_Location& theLocation)
  {
    const size_t aLimit = std::max (THE_MIN_TASK_RECORDS, Records (theRoot) / 512);
    const size_t aMaxCuts = 65536;
    std::vector<WalkPart> aParts;
    std::vector<WalkPart> aPending{WalkPart{&theRoot, theLocation, false}};
    size_t aCuts = 0;
    while (!aPending.empty())
    {
      WalkPart aPart = std::move (aPending.back());
      aPending.pop_back();
      LabelLinks& aLinks = *aPart.myLinks;
      if (aPart.myIsOwn || Records (aLinks) <= aLimit || aCuts >= aMaxCuts)
      {
        aParts.push_back (std::move (aPart));
        continue;
      }
      ++aCuts;
      // Pushed last first, so that they come out in the order of the walk.
      aPending.push_back (WalkPart{&aLinks, aPart.myLocation, true});
      for (auto aComponent = aLinks.myComponents.rbegin(); aComponent != aLinks.myComponents.rend(); ++aComponent)
      {
        aPending.push_back (WalkPart{*aComponent, aPart.myLocation, false});
      }
      if (aLinks.myIsReference)
      {
        aPending.push_back (WalkPart{aLinks.myReferredLinks, aPart.myLocation.Multiplied (aLinks.myPlacement), false});
      }
    }
    return aParts;
  }

  //! The walk from the label: what it refers to, its components, then its own records. With
  //! theIsMarked, a label met again on the path above is not walked again; without, the
  //! labels are not written to, and the walk must be free of cycles.
  template <bool theIsMarked, typename Sink>
  static void Walk (LabelLinks& theRoot, const TopLoc_Location& theLocation, Sink& theSink)
  {
    std::vector<Frame> aFrames;
    Open<theIsMarked> (theRoot, theLocation, aFrames);
    while (!aFrames.empty())
    {
      Frame& aFrame = aFrames.back();
      LabelLinks& aLinks = *aFrame.myLinks;
      if (!aFrame.myIsReferredDone)
      {
        // What a reference refers to is recorded before its components and its records.
        aFrame.myIsReferredDone = true;
        if (aLinks.myIsReference)
        {
          const TopLoc_Location aLocation = aFrame.myLocation.Multiplied (aLinks.myPlacement);
          Open<theIsMarked> (*aLinks.myReferredLinks, aLocation, aFrames);
        }
        continue;
      }
      if (aFrame.myNext < aLinks.myComponents.size())
      {
        LabelLinks&           aComponent = *aLinks.myComponents[aFrame.myNext++];
        const TopLoc_Location aLocation  = aFrame.myLocation;
        Open<theIsMarked> (aComponent, aLocation, aFrames);
        continue;
      }
      RecordOwn (aLinks, aFrame.myLocation, theSink);
      if (theIsMarked)
      {
        aLinks.myIsOpen = false;
      }
      aFrames.pop_back();
    }
  }

  //! Opens a frame for the label unless, with theIsMarked, it is open already, on the path above.
  template <bool theIsMarked>
  static void Open (LabelLinks& theLinks, const TopLoc_Location& theLocation, std::vector<Frame>& theFrames)
  {
    if (theIsMarked)
    {
      if (theLinks.myIsOpen)
      {
        return;
      }
      theLinks.myIsOpen = true;
    }
    theFrames.push_back (Frame{&theLinks, theLocation});
  }

  //! Counts the name and style records of a walk from each label below the label, its own
  //! included, once per label, with a stack of its own. The styles of usage occurrences are
  //! not counted; a label met again below itself counts nothing there.
  void Count (LabelLinks& theLinks)
  {
    struct CountFrame
    {
      LabelLinks* myLinks;
      size_t      myNext;
    };
    std::vector<CountFrame> aFrames;
    const auto anOpen = [this, &aFrames] (LabelLinks& theOpened) {
      // A label open on the path closes a cycle of references.
      myHasCycle = myHasCycle || theOpened.myIsOpen;
      if (!theOpened.myIsCounted && !theOpened.myIsOpen)
      {
        theOpened.myIsOpen = true;
        aFrames.push_back (CountFrame{&theOpened, 0});
      }
    };
    anOpen (theLinks);
    while (!aFrames.empty())
    {
      CountFrame& aFrame = aFrames.back();
      LabelLinks& aLinks = *aFrame.myLinks;
      const size_t aBelow = aLinks.myComponents.size() + (aLinks.myIsReference ? 1 : 0);
      if (aFrame.myNext < aBelow)
      {
        const size_t anIndex = aFrame.myNext++;
        if (anIndex < aLinks.myComponents.size())
        {
          anOpen (*aLinks.myComponents[anIndex]);
          continue;
        }
        if (aLinks.myReferredLinks == nullptr)
        {
          aLinks.myReferredLinks = &Links (aLinks.myReferred);
        }
        anOpen (*aLinks.myReferredLinks);
        continue;
      }
      size_t aNames = 0, aStyles = 0;
      for (const LabelRecord* aRecord : aLinks.myRecords)
      {
        aNames  += !aRecord->myShape.IsNull() && !aRecord->myName.IsNull() ? 1 : 0;
        aStyles += !aRecord->myShape.IsNull() && !aRecord->myStyle.IsEmpty() ? 1 : 0;
      }
      std::vector<LabelLinks*> aBelowLinks (aLinks.myComponents);
      if (aLinks.myIsReference)
      {
        aBelowLinks.push_back (aLinks.myReferredLinks);
      }
      for (const LabelLinks* aLink : aBelowLinks)
      {
        if (aLink->myIsCounted)
        {
          aNames  = Sum (aNames, aLink->myNamesBelow);
          aStyles = Sum (aStyles, aLink->myStylesBelow);
        }
      }
      aLinks.myNamesBelow  = aNames;
      aLinks.myStylesBelow = aStyles;
      aLinks.myIsCounted   = true;
      aLinks.myIsOpen      = false;
      aFrames.pop_back();
    }
  }

  //! Sizes the map for that many more entries, unless it has room for them. A map is not
  //! sized for a few more than it holds: that would rehash all it holds at each root.
  template <typename Map>
  static void Reserve (Map& theMap, size_t theMore)
  {
    const size_t aNeeded = theMap.size() + std::min (theMore, THE_MAX_RESERVED);
    if (static_cast<double> (aNeeded) > static_cast<double> (theMap.bucket_count()) * theMap.max_load_factor())
    {
      theMap.reserve (std::max (aNeeded, 2 * theMap.size()));
    }
  }

  //! The most entries a map is sized for in advance: beyond that it grows as it fills, since
  //! a document whose shared assemblies multiply past it would not be walked to the end.
  static constexpr size_t THE_MAX_RESERVED = size_t (1) << 24;

  //! The sum, saturated: shared sub-assemblies multiply the occurrences of a deep assembly.
  static size_t Sum (size_t theLeft, size_t theRight)
  {
    return theLeft > std::numeric_limits<size_t>::max() - theRight ? std::numeric_limits<size_t>::max() : theLeft + theRight;
  }

  //! Records what the label and its sub-shape labels give, once what is below is recorded.
  template <typename Sink>
  static void RecordOwn (const LabelLinks& theLinks, const TopLoc_Location& theLocation, Sink& theSink)
  {
    for (const LabelRecord* aRecord : theLinks.myRecords)
    {
      if (!aRecord->myOccurrences.empty())
      {
        CollectSHUOStyles (aRecord->myLabel, aRecord->myOccurrences, theLocation, theSink);
      }
      if (aRecord->myShape.IsNull())
      {
        continue;
      }
      const TopoDS_Shape aShape = aRecord->myShape.Moved (theLocation, Standard_False);
      if (!aRecord->myName.IsNull())
      {
        theSink.Name (aShape, aRecord->myName->Get());
      }
      if (!aRecord->myStyle.IsEmpty())
      {
        theSink.Style (aShape, aRecord->myStyle);
      }
    }
  }

  //! The links of the label, read on first use. The links of its components, its child
  //! labels, are read with them, and theirs with them, from a list rather than by recursion;
  //! those of the label it refers to wait until the walk gets there, so that reading never
  //! follows a chain of references, cycles included.
  LabelLinks& Links (const TDF_Label& theLabel)
  {
    const auto aKnown = myLinks.find (theLabel);
    if (aKnown != myLinks.end())
    {
      return aKnown->second;
    }
    // Elements of an unordered map keep their address, so other links may point at them.
    LabelLinks& aFirst = myLinks.emplace (theLabel, OwnLinks (theLabel)).first->second;
    std::vector<LabelLinks*> aPending{&aFirst};
    NCollection_Sequence<TDF_Label> aComponents;
    while (!aPending.empty())
    {
      LabelLinks& aLinks = *aPending.back();
      aPending.pop_back();
      aComponents.Clear();
      if (!BaseXDE_LabelQuery::GetComponents (aLinks.myLabel, aComponents))
      {
        continue;
      }
      for (NCollection_Sequence<TDF_Label>::Iterator anIter (aComponents); anIter.More(); anIter.Next())
      {
        const auto aComponent = myLinks.find (anIter.Value());
        if (aComponent != myLinks.end())
        {
          aLinks.myComponents.push_back (&aComponent->second);
          continue;
        }
        LabelLinks& aNew = myLinks.emplace (anIter.Value(), OwnLinks (anIter.Value())).first->second;
        aLinks.myComponents.push_back (&aNew);
        aPending.push_back (&aNew);
      }
    }
    return aFirst;
  }

  //! What the label's links hold apart from its components.
  LabelLinks OwnLinks (const TDF_Label& theLabel)
  {
    LabelLinks aLinks;
    aLinks.myLabel       = theLabel;
    aLinks.myIsReference = BaseXDE_LabelQuery::GetReferredShape (theLabel, aLinks.myReferred);
    if (aLinks.myIsReference)
    {
      aLinks.myPlacement = BaseXDE_LabelQuery::GetLocation (theLabel);
    }
    NCollection_Sequence<TDF_Label> aLabels;
    BaseXDE_LabelQuery::GetSubShapes (theLabel, aLabels);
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
    if (BaseXDE_LabelQuery::IsComponent (theLabel))
    {
      aRecord.myOccurrences = StyledOccurrences (theLabel);
    }
    theLabel.FindAttribute (TDataStd_Name::GetID(), aRecord.myName);
    // A label without a shape, or with an empty one, has nothing to name or style.
    if (!aRecord.myName.IsNull() || !aRecord.myStyle.IsEmpty())
    {
      aRecord.myShape = BaseXDE_LabelQuery::Shape (theLabel);
    }
    // Elements of an unordered map keep their address, so the links may point at them.
    return myRecords.emplace (theLabel, std::move (aRecord)).first->second;
  }

private:
  using LinksMap   = std::unordered_map<TDF_Label, LabelLinks, BaseXDE_LabelNodeHash, BaseXDE_LabelEqual>;
  using RecordsMap = std::unordered_map<TDF_Label, LabelRecord, BaseXDE_LabelNodeHash, BaseXDE_LabelEqual>;

  opencascade::handle<XCAFDoc_ShapeTool> myShapeTool;
  LayerVisibility                        myLayers;
  LinksMap                               myLinks;
  RecordsMap                             myRecords;
  LastStyle                              myLastStyle;
  LastName                               myLastName;
  bool                                   myHasCycle = false; //!< a cycle of references was counted
};

} // namespace

class BaseXDE_AttributeWalk::Impl : public AttributeWalk
{
public:
  using AttributeWalk::AttributeWalk;
};

BaseXDE_AttributeWalk::BaseXDE_AttributeWalk (const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                                              const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool)
: myImpl (new Impl (theShapeTool, theLayerTool))
{
}

BaseXDE_AttributeWalk::~BaseXDE_AttributeWalk() = default;

void BaseXDE_AttributeWalk::Collect (const TDF_Label&       theLabel,
                                     const TopLoc_Location& theLocation,
                                     BaseXDE_ShapeStyleMap& theStyles,
                                     BaseXDE_ShapeNameMap&  theNames)
{
  myImpl->Collect (theLabel, theLocation, theStyles, theNames, [] {});
}

void BaseXDE_AttributeWalk::Collect (const TDF_Label&             theLabel,
                                     const TopLoc_Location&       theLocation,
                                     BaseXDE_ShapeStyleMap&       theStyles,
                                     BaseXDE_ShapeNameMap&        theNames,
                                     const std::function<void()>& theWithStyles)
{
  myImpl->Collect (theLabel, theLocation, theStyles, theNames, theWithStyles);
}

} // namespace internal
} // namespace quorin
