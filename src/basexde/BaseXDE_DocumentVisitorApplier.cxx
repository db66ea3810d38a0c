// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocumentVisitorApplier.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <BaseXDE_LabelTable.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>
#include <TDF_ChildIterator.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <deque>
#include <utility>
#include <vector>

namespace quorin {
namespace internal {

namespace {

using ShapeVisitor = BaseXDE_DocumentVisitorApplier::ShapeVisitor;

//! One depth-first walk, with a stack of its own rather than the call stack, so that the
//! depth of an assembly costs memory, not stack. It marks the instance and assembly labels
//! that are open above the current one, so that a reference cycle is entered and left once
//! more but never walked into.
class BaseXDE_GraphWalk
{
public:
  explicit BaseXDE_GraphWalk (ShapeVisitor& theVisitor) : myVisitor (theVisitor) {}

  void Walk (const TDF_Label& theLabel)
  {
    Start (theLabel, KindOf (theLabel));
    while (!myFrames.empty())
    {
      Step();
    }
  }

private:
  //! What a label is to the walk: a reference (with the label it refers to), an assembly or
  //! a part. There is one per label met, kept in place for the whole walk.
  struct LabelKind
  {
    TDF_Label  myReferred;                 //!< null unless the label is a reference
    LabelKind* myReferredKind   = nullptr; //!< the referred label's, once the walk has gone there
    size_t     myFirstComponent = 0;       //!< of an assembly's components in the component list
    size_t     myNbComponents   = 0;
    bool       myIsAssembly     = false;
    bool       myIsListed       = false; //!< the assembly's components are in the component list
    bool       myIsOpen         = false; //!< on the current path
  };

  //! The kind of the label, classified on its first meeting from one scan of its attributes.
  LabelKind& KindOf (const TDF_Label& theLabel)
  {
    const std::pair<LabelKind**, bool> aSlot = myKinds.TryEmplace (theLabel);
    if (aSlot.second)
    {
      myKindStore.emplace_back();
      LabelKind& aKind = myKindStore.back();
      BaseXDE_LabelQuery::ReadShapeKind (theLabel, aKind.myReferred, aKind.myIsAssembly);
      *aSlot.first = &aKind;
    }
    return **aSlot.first;
  }

  //! A component of an assembly, with its kind.
  struct Component
  {
    TDF_Label  myLabel;
    LabelKind* myKind;
  };

  //! Lists the components of an assembly once per walk: a shared assembly is met at every
  //! occurrence of the components that refer to it. They are the children that are
  //! references, in order, as XCAFDoc_ShapeTool::GetComponents() lists them.
  void ListComponents (LabelKind& theAssembly, const TDF_Label& theLabel)
  {
    if (theAssembly.myIsListed)
    {
      return;
    }
    const size_t aFirst = myComponents.size();
    for (TDF_ChildIterator aChild (theLabel); aChild.More(); aChild.Next())
    {
      const TDF_Label aLabel = aChild.Value();
      LabelKind&      aKind  = KindOf (aLabel);
      if (!aKind.myReferred.IsNull())
      {
        myComponents.push_back (Component {aLabel, &aKind});
      }
    }
    theAssembly.myFirstComponent = aFirst;
    theAssembly.myNbComponents   = myComponents.size() - aFirst;
    theAssembly.myIsListed       = true;
  }

  //! An instance or an assembly whose enter call was made and whose leave call is due.
  struct Frame
  {
    TDF_Label  myLabel;
    LabelKind* myKind        = nullptr;
    size_t     myNext        = 0; //!< components started; 1 once an instance's referred label was
    bool       myIsInstance  = false;
    bool       myIsOpen      = false; //!< on the path: its contents are walked
    bool       myInComponent = false; //!< a component's leave call is due
  };

  //! Makes the enter call of the label and, unless that is all there is, opens its frame.
  void Start (const TDF_Label& theLabel, LabelKind& theKind)
  {
    if (!theKind.myReferred.IsNull())
    {
      Frame aFrame;
      aFrame.myLabel      = theLabel;
      aFrame.myKind       = &theKind;
      aFrame.myIsInstance = true;
      aFrame.myIsOpen     = myVisitor.VisitEnterInstance (theLabel) && Open (theKind);
      myFrames.push_back (aFrame);
    }
    else if (theKind.myIsAssembly)
    {
      Frame aFrame;
      aFrame.myLabel = theLabel;
      aFrame.myKind  = &theKind;
      if (myVisitor.VisitEnterAssembly (theLabel))
      {
        ListComponents (theKind, theLabel);
        aFrame.myIsOpen = theKind.myNbComponents != 0 && Open (theKind);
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
    Frame&     aFrame = myFrames.back();
    LabelKind& aKind  = *aFrame.myKind;
    if (aFrame.myIsInstance)
    {
      if (aFrame.myIsOpen && aFrame.myNext == 0)
      {
        aFrame.myNext = 1;
        if (aKind.myReferredKind == nullptr)
        {
          aKind.myReferredKind = &KindOf (aKind.myReferred);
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
      myVisitor.VisitLeaveComponent (myComponents[aKind.myFirstComponent + aFrame.myNext - 1].myLabel);
      return;
    }
    if (aFrame.myIsOpen && aFrame.myNext < aKind.myNbComponents)
    {
      // A copy: starting the component may list more components and move the list.
      const Component aComponent = myComponents[aKind.myFirstComponent + aFrame.myNext++];
      aFrame.myInComponent       = true;
      if (myVisitor.VisitEnterComponent (aComponent.myLabel))
      {
        Start (aComponent.myLabel, *aComponent.myKind);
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
      aFrame.myKind->myIsOpen = false;
    }
    return aFrame.myLabel;
  }

  //! Puts the label on the current path; false when it is already there.
  static bool Open (LabelKind& theKind)
  {
    if (theKind.myIsOpen)
    {
      return false;
    }
    theKind.myIsOpen = true;
    return true;
  }

private:
  ShapeVisitor&                  myVisitor;
  std::vector<Frame>             myFrames;
  std::deque<LabelKind>          myKindStore; //!< keeps each kind in place as more are added
  BaseXDE_LabelTable<LabelKind*> myKinds;
  std::vector<Component>         myComponents; //!< each listed assembly's components, one run each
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

void BaseXDE_DocumentVisitorApplier::Accept (ShapeVisitor& theVisitor, const NCollection_Sequence<TDF_Label>& theLabels)
{
  const int aNbLabels = theLabels.Length();
  for (int anIndex = 1; anIndex <= aNbLabels; ++anIndex)
  {
    Accept (theVisitor, theLabels (anIndex));
  }
}

} // namespace internal
} // namespace quorin
