// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocumentVisitorApplier.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <BaseXDE_LabelHash.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>
#include <TDF_ChildIterator.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace quorin {
namespace internal {

namespace {

using ShapeVisitor = BaseXDE_DocumentVisitorApplier::ShapeVisitor;

//! One depth-first walk. It remembers the instance and assembly labels that are open above the
//! current one, so that a reference cycle is entered and left once more but never walked into.
class BaseXDE_GraphWalk
{
public:
  explicit BaseXDE_GraphWalk (ShapeVisitor& theVisitor) : myVisitor (theVisitor) {}

  void Walk (const TDF_Label& theLabel)
  {
    Walk (theLabel, Classify (theLabel));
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

  void Walk (const TDF_Label& theLabel, const LabelKind& theKind)
  {
    if (!theKind.myReferred.IsNull())
    {
      WalkInstance (theLabel, theKind);
    }
    else if (theKind.myIsAssembly)
    {
      WalkAssembly (theLabel);
    }
    else
    {
      myVisitor.VisitPart (theLabel);
    }
  }

  void WalkInstance (const TDF_Label& theLabel, const LabelKind& theKind)
  {
    if (myVisitor.VisitEnterInstance (theLabel) && Open (theLabel))
    {
      if (theKind.myReferredKind == nullptr)
      {
        theKind.myReferredKind = &ReferredKind (theKind.myReferred);
      }
      Walk (theKind.myReferred, *theKind.myReferredKind);
      Close();
    }
    myVisitor.VisitLeaveInstance (theLabel);
  }

  void WalkAssembly (const TDF_Label& theLabel)
  {
    if (myVisitor.VisitEnterAssembly (theLabel))
    {
      // The cache keeps its entries in place as it grows, so the list stays valid below.
      const std::vector<Component>& aComponents = ComponentsOf (theLabel);
      if (!aComponents.empty() && Open (theLabel))
      {
        WalkComponents (aComponents);
        Close();
      }
    }
    myVisitor.VisitLeaveAssembly (theLabel);
  }

  void WalkComponents (const std::vector<Component>& theComponents)
  {
    for (const Component& aComponent : theComponents)
    {
      if (myVisitor.VisitEnterComponent (aComponent.myLabel))
      {
        Walk (aComponent.myLabel, aComponent.myKind);
      }
      myVisitor.VisitLeaveComponent (aComponent.myLabel);
    }
  }

  //! Puts the label on the current path; false when it is already there.
  bool Open (const TDF_Label& theLabel)
  {
    if (std::find (myPath.cbegin(), myPath.cend(), theLabel) != myPath.cend())
    {
      return false;
    }
    myPath.push_back (theLabel);
    return true;
  }

  void Close() { myPath.pop_back(); }

private:
  ShapeVisitor&          myVisitor;
  std::vector<TDF_Label> myPath;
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
