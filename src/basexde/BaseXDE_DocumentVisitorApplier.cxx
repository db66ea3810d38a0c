// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocumentVisitorApplier.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <BaseXDE_LabelHash.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>
#include <TDF_ChildIterator.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorin {
namespace internal {

namespace {

using ShapeVisitor = BaseXDE_DocumentVisitorApplier::ShapeVisitor;

//! One depth-first walk, with a stack of its own rather than the call stack, so that the
//! depth of an assembly costs memory, not stack. It remembers the instance and assembly labels
//! that are open above the current one, so that a reference cycle is entered and left once
//! more but never walked into.
class BaseXDE_GraphWalk
{
public:
  explicit BaseXDE_GraphWalk (ShapeVisitor& theVisitor) : myVisitor (theVisitor) {}

  void Walk (const TDF_Label& theLabel)
  {
    const LabelKind aKind = Classify (theLabel);
    Start (theLabel, aKind);
    while (!myFrames.empty())
    {
      Step();
    }
  }

private:
  //! What a label is to the walk: a reference (with the label it refers to), an assembly or
  //! a part.
  struct LabelKind
  {
    TDF_Label myReferred; //!< null unless the label is a reference
    bool      myIsAssembly = false;
    //! The kind of the referred label once the walk has gone there; kinds are kept in place
    //! for the whole walk, so a component met again finds it without a lookup.
    mutable const LabelKind* myReferredKind = nullptr;
  };

  static LabelKind Classify (const TDF_Label& theLabel)
  {
    LabelKind aKind;
    if (!BaseXDE_LabelQuery::GetReferredShape (theLabel, aKind.myReferred))
    {
      aKind.myReferred.Nullify();
      // GetComponents() answers true exactly for assemblies; asking it only once the
      // visitor wants the components keeps a shared assembly met again as cheap as one test.
      aKind.myIsAssembly = BaseXDE_LabelQuery::IsAssembly (theLabel);
    }
    return aKind;
  }

  //! The kind of a label that components refer to. Parts and sub-assemblies are referred to
  //! from many components, so each is classified once per walk.
  const LabelKind& ReferredKind (const TDF_Label& theLabel)
  {
    const auto aKnown = myKinds.find (theLabel);
    if (aKnown != myKinds.end())
    {
      return aKnown->second;
    }
    return myKinds.emplace (theLabel, Classify (theLabel)).first->second;
  }

  //! A component of an assembly, with its kind.
  struct Component
  {
    TDF_Label myLabel;
    LabelKind myKind;
  };

  //! The components of an assembly, classified. A shared assembly is met at every occurrence
  //! of the components that refer to it, so its components are listed once per walk.
  const std::vector<Component>& ComponentsOf (const TDF_Label& theAssembly)
  {
    const auto aKnown = myComponents.find (theAssembly);
    if (aKnown != myComponents.end())
    {
      return aKnown->second;
    }
    // XCAFDoc_ShapeTool::GetComponents() lists the children of an assembly that are
    // references, in order; finding each one's referred label on the way reads its
    // attributes once, where listing and classifying read them three times.
    std::vector<Component> aComponents;
    if (BaseXDE_LabelQuery::IsAssembly (theAssembly))
    {
      for (TDF_ChildIterator aChild (theAssembly); aChild.More(); aChild.Next())
      {
        Component aComponent{aChild.Value(), LabelKind()};
        if (BaseXDE_LabelQuery::GetReferredShape (aComponent.myLabel, aComponent.myKind.myReferred))
        {
          aComponents.push_back (aComponent);
        }
      }
    }
    return myComponents.emplace (theAssembly, std::move (aComponents)).first->second;
  }

  //! An instance or an assembly whose enter call was made and whose leave call is due.
  struct Frame
  {
    TDF_Label                     myLabel;
    const LabelKind*              myKind       = nullptr; //!< of an instance; null for an assembly
    const std::vector<Component>* myComponents = nullptr; //!< of an assembly
    size_t                        myNext       = 0;       //!< components started; 1 once an instance's referred label was
    bool                          myIsOpen     = false;   //!< on the path: its contents are walked
    bool                          myInComponent = false;  //!< a component's leave call is due
  };

  //! Makes the enter call of the label and, unless that is all there is, opens its frame.
  //! The kind must stay in place until the frame closes.
  void Start (const TDF_Label& theLabel, const LabelKind& theKind)
  {
    if (!theKind.myReferred.IsNull())
    {
      Frame aFrame;
      aFrame.myLabel  = theLabel;
      aFrame.myKind   = &theKind;
      aFrame.myIsOpen = myVisitor.VisitEnterInstance (theLabel) && Open (theLabel);
      myFrames.push_back (aFrame);
    }
    else if (theKind.myIsAssembly)
    {
      Frame aFrame;
      aFrame.myLabel = theLabel;
      if (myVisitor.VisitEnterAssembly (theLabel))
      {
        // The cache keeps its entries in place as it grows, so the list stays valid.
        aFrame.myComponents = &ComponentsOf (theLabel);
        aFrame.myIsOpen     = !aFrame.myComponents->empty() && Open (theLabel);
      }
      myFrames.push_back (aFrame);
    }
    else
    {
      myVisitor.VisitPart (theLabel);
    }
  }

  //! Starts the next thing inside the innermost frame, or closes it.
  void Step()
  {
    Frame& aFrame = myFrames.back();
    if (aFrame.myKind != nullptr)
    {
      if (aFrame.myIsOpen && aFrame.myNext == 0)
      {
        aFrame.myNext = 1;
        const LabelKind& aKind = *aFrame.myKind;
        if (aKind.myReferredKind == nullptr)
        {
          aKind.myReferredKind = &ReferredKind (aKind.myReferred);
        }
        Start (aKind.myReferred, *aKind.myReferredKind);
        return;
      }
      const TDF_Label aLabel = Finish();
      myVisitor.VisitLeaveInstance (aLabel);
      return;
    }
    if (aFrame.myInComponent)
    {
      aFrame.myInComponent = false;
      myVisitor.VisitLeaveComponent ((*aFrame.myComponents)[aFrame.myNext - 1].myLabel);
      return;
    }
    if (aFrame.myIsOpen && aFrame.myNext < aFrame.myComponents->size())
    {
      const Component& aComponent = (*aFrame.myComponents)[aFrame.myNext++];
      aFrame.myInComponent = true;
      if (myVisitor.VisitEnterComponent (aComponent.myLabel))
      {
        Start (aComponent.myLabel, aComponent.myKind);
      }
      return;
    }
    const TDF_Label aLabel = Finish();
    myVisitor.VisitLeaveAssembly (aLabel);
  }

  //! Takes the innermost frame off the stack and its label off the path; returns the label.
  TDF_Label Finish()
  {
    const Frame aFrame = myFrames.back();
    myFrames.pop_back();
    if (aFrame.myIsOpen)
    {
      myOpen.erase (aFrame.myLabel);
    }
    return aFrame.myLabel;
  }

  //! Puts the label on the current path; false when it is already there.
  bool Open (const TDF_Label& theLabel) { return myOpen.insert (theLabel).second; }

private:
  ShapeVisitor&      myVisitor;
  std::vector<Frame> myFrames;
  std::unordered_set<TDF_Label, BaseXDE_LabelNodeHash, BaseXDE_LabelEqual> myOpen; //!< labels of the open frames that are on the path
  std::unordered_map<TDF_Label, LabelKind, BaseXDE_LabelNodeHash, BaseXDE_LabelEqual> myKinds;
  std::unordered_map<TDF_Label, std::vector<Component>, BaseXDE_LabelNodeHash, BaseXDE_LabelEqual> myComponents;
};

} // namespace

void BaseXDE_DocumentVisitorApplier::Accept (ShapeVisitor&                                theVisitor,
                                             const opencascade::handle<TDocStd_Document>& theDoc,
                                             bool                                         theVisibleOnly)
{
  NCollection_Sequence<TDF_Label> aRoots (NCollection_BaseAllocator::CommonBaseAllocator());
  BaseXDE_DocModelImpl::Roots (theDoc, aRoots, theVisibleOnly);
  Accept (theVisitor, aRoots);
}

void BaseXDE_DocumentVisitorApplier::Accept (ShapeVisitor& theVisitor, const TDF_Label& theLabel)
{
  BaseXDE_GraphWalk (theVisitor).Walk (theLabel);
}

void BaseXDE_DocumentVisitorApplier::Accept (ShapeVisitor&                          theVisitor,
                                             const NCollection_Sequence<TDF_Label>& theLabels)
{
  const int aNbLabels = theLabels.Length();
  for (int anIndex = 1; anIndex <= aNbLabels; ++anIndex)
  {
    Accept (theVisitor, theLabels (anIndex));
  }
}

} // namespace internal
} // namespace quorin
