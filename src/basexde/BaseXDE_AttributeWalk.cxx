// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_AttributeWalk.hxx>

#include <impl/BaseXDE_AttributeSinks.hxx>
#include <impl/BaseXDE_LabelStyle.hxx>
#include <impl/BaseXDE_LayerVisibility.hxx>
#include <impl/BaseXDE_StyledOccurrences.hxx>

#include <BaseXDE_LabelHash.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>
#include <Base_Parallel.hxx>

#include <NCollection_Sequence.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TopLoc_Location.hxx>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace quorin {
namespace internal {

namespace {

//! Records the styles that the component's SHUOs put on the occurrences they designate,
//! below the component placed at theLocation.
template <typename Sink>
void CollectSHUOStyles (const TDF_Label&                             theComponent,
                        const std::vector<BaseXDE_StyledOccurrence>& theOccurrences,
                        const TopLoc_Location&                       theLocation,
                        Sink&                                        theSink)
{
  for (const BaseXDE_StyledOccurrence& anOccurrence : theOccurrences)
  {
    NCollection_Sequence<TopoDS_Shape> aShapes;
    BaseXDE_StyledOccurrences::Shapes (theComponent, anOccurrence, theLocation, aShapes);
    for (NCollection_Sequence<TopoDS_Shape>::Iterator aShape (aShapes); aShape.More(); aShape.Next())
    {
      theSink.Style (aShape.Value(), anOccurrence.myStyle);
    }
  }
}

//! What one label records, the same wherever the walk meets it: its styled occurrences, its
//! name and its own style, with its unlocated shape when there is something to record.
struct LabelRecord
{
  TDF_Label                             myLabel;
  std::vector<BaseXDE_StyledOccurrence> myOccurrences;
  opencascade::handle<TDataStd_Name>    myName;
  XCAFPrs_Style                         myStyle;
  TopoDS_Shape                          myShape;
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
  bool                            myIsOpen      = false; //!< on the path being walked
  bool                            myIsCounted   = false;
  size_t                          myNamesBelow  = 0; //!< name records of a walk from here
  size_t                          myStylesBelow = 0; //!< style records of a walk from here
};

//! The collection walk of one query. A label met again, through another occurrence, is
//! walked again with its new placement, but what it contributes is read from the document
//! only once: the walk records exactly what reading it at every occurrence would.
class AttributeWalk
{
public:
  explicit AttributeWalk (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool) : myLayers (theLayerTool) {}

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
    BaseXDE_MapSink aMaps (theStyles, theNames, myLastStyle, myLastName);
    aMaps.Reserve (aRoot.myStylesBelow, aRoot.myNamesBelow);
    if (myHasCycle || Records (aRoot) < 2 * THE_MIN_TASK_RECORDS)
    {
      Walk<true> (aRoot, theLocation, aMaps);
      theWithStyles();
      return;
    }
    // Without a cycle, and with every label read by the count, the walk reads the links only:
    // its parts run on the cores, each into a list of its own, and the lists are written into
    // the maps in the order of the walk, which gives the maps of a walk in one piece.
    const std::vector<WalkPart>   aParts = Split (aRoot, theLocation);
    std::vector<BaseXDE_ListSink> aLists (aParts.size());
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
        for (BaseXDE_ListSink& aList : aLists)
        {
          aList.MoveNamesTo (aMaps);
        }
      },
      [&aLists, &aMaps, &theWithStyles] {
        for (BaseXDE_ListSink& aList : aLists)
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
    size_t          myNext           = 0; //!< components started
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
    const size_t          aLimit   = std::max (THE_MIN_TASK_RECORDS, Records (theRoot) / 512);
    const size_t          aMaxCuts = 65536;
    std::vector<WalkPart> aParts;
    std::vector<WalkPart> aPending {WalkPart {&theRoot, theLocation, false}};
    size_t                aCuts = 0;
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
      aPending.push_back (WalkPart {&aLinks, aPart.myLocation, true});
      for (auto aComponent = aLinks.myComponents.rbegin(); aComponent != aLinks.myComponents.rend(); ++aComponent)
      {
        aPending.push_back (WalkPart {*aComponent, aPart.myLocation, false});
      }
      if (aLinks.myIsReference)
      {
        aPending.push_back (WalkPart {aLinks.myReferredLinks, aPart.myLocation.Multiplied (aLinks.myPlacement), false});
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
      Frame&      aFrame = aFrames.back();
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
    theFrames.push_back (Frame {&theLinks, theLocation});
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
    const auto              anOpen = [this, &aFrames] (LabelLinks& theOpened) {
      // A label open on the path closes a cycle of references.
      myHasCycle = myHasCycle || theOpened.myIsOpen;
      if (!theOpened.myIsCounted && !theOpened.myIsOpen)
      {
        theOpened.myIsOpen = true;
        aFrames.push_back (CountFrame {&theOpened, 0});
      }
    };
    anOpen (theLinks);
    while (!aFrames.empty())
    {
      CountFrame&  aFrame = aFrames.back();
      LabelLinks&  aLinks = *aFrame.myLinks;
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
        aNames += !aRecord->myShape.IsNull() && !aRecord->myName.IsNull() ? 1 : 0;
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
    LabelLinks&                     aFirst = myLinks.emplace (theLabel, OwnLinks (theLabel)).first->second;
    std::vector<LabelLinks*>        aPending {&aFirst};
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
    aRecord.myStyle = BaseXDE_LabelStyle::WithLayers (theLabel, myLayers);
    if (BaseXDE_LabelQuery::IsComponent (theLabel))
    {
      aRecord.myOccurrences = BaseXDE_StyledOccurrences::Of (theLabel);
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

  BaseXDE_LayerVisibility myLayers;
  LinksMap                myLinks;
  RecordsMap              myRecords;
  BaseXDE_LastStyle       myLastStyle;
  BaseXDE_LastName        myLastName;
  bool                    myHasCycle = false; //!< a cycle of references was counted
};

} // namespace

class BaseXDE_AttributeWalk::Impl : public AttributeWalk
{
public:
  using AttributeWalk::AttributeWalk;
};

BaseXDE_AttributeWalk::BaseXDE_AttributeWalk (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool)
: myImpl (new Impl (theLayerTool))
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
