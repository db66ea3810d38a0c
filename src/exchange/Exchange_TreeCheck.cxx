// Copyright (c) QuorinXDE developers.

#include <Exchange_TreeCheck.hxx>

#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Data.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDocStd_Document.hxx>

#include <algorithm>
#include <vector>

namespace quorin {

namespace {

// The links of a tree node are private and reachable only through accessors that make a
// handle of them, which writes into the node linked to. Their plain values are read here
// through pointers to the members, formed in explicit instantiations, where the language does
// not check access.
template <typename theTag, typename theTag::Member theMember>
struct MemberAccess
{
  friend typename theTag::Member MemberOf (theTag) { return theMember; }
};

#define QUORINTOOL_TREE_LINK(theTag, theField)                                                                                   \
  struct theTag                                                                                                                  \
  {                                                                                                                              \
    using Member = TDataStd_PtrTreeNode TDataStd_TreeNode::*;                                                                    \
    friend Member                       MemberOf (theTag);                                                                       \
  };                                                                                                                             \
  template struct MemberAccess<theTag, &TDataStd_TreeNode::theField>;

QUORINTOOL_TREE_LINK (FatherLink, myFather)
QUORINTOOL_TREE_LINK (NextLink, myNext)
QUORINTOOL_TREE_LINK (PreviousLink, myPrevious)
QUORINTOOL_TREE_LINK (FirstLink, myFirst)

#undef QUORINTOOL_TREE_LINK

const TDataStd_TreeNode* Father (const TDataStd_TreeNode& theNode)
{
  return theNode.*MemberOf (FatherLink());
}
const TDataStd_TreeNode* Next (const TDataStd_TreeNode& theNode)
{
  return theNode.*MemberOf (NextLink());
}
const TDataStd_TreeNode* Previous (const TDataStd_TreeNode& theNode)
{
  return theNode.*MemberOf (PreviousLink());
}
const TDataStd_TreeNode* First (const TDataStd_TreeNode& theNode)
{
  return theNode.*MemberOf (FirstLink());
}

//! The tree nodes on the labels of the document, in the order of the labels and by address,
//! with what the check found of each.
class Nodes
{
public:
  explicit Nodes (const TDF_Label& theRoot)
  {
    Collect (theRoot);
    for (TDF_ChildIterator aLabel (theRoot, Standard_True); aLabel.More(); aLabel.Next())
    {
      Collect (aLabel.Value());
    }
    myByAddress.assign (myInOrder.begin(), myInOrder.end());
    std::sort (myByAddress.begin(), myByAddress.end());
    myIsListed.assign (myByAddress.size(), false);
  }

  const std::vector<TDataStd_TreeNode*>& InOrder() const { return myInOrder; }

  //! The node's place among the nodes by address; none for an address that is no node of
  //! the document.
  size_t Find (const TDataStd_TreeNode* theNode) const
  {
    const auto aFound = std::lower_bound (myByAddress.begin(), myByAddress.end(), theNode);
    return aFound != myByAddress.end() && *aFound == theNode ? static_cast<size_t> (aFound - myByAddress.begin()) : THE_NONE;
  }

  //! Whether the link is none or leads to a node of the document of the same tree.
  bool IsKnownLink (const TDataStd_TreeNode& theNode, const TDataStd_TreeNode* theLink) const
  {
    return theLink == nullptr || (Find (theLink) != THE_NONE && theLink->ID() == theNode.ID());
  }

  //! Walks the father's list of children, marking each as listed; false when the list leaves
  //! the document, names another father, lists a node twice, or its brothers do not name each
  //! other back.
  bool WalkChildren (const TDataStd_TreeNode& theFather)
  {
    const TDataStd_TreeNode* aPrevious = nullptr;
    for (const TDataStd_TreeNode* aChild = First (theFather); aChild != nullptr; aChild = Next (*aChild))
    {
      const size_t aPlace = Find (aChild);
      if (aPlace == THE_NONE || myIsListed[aPlace] || Father (*aChild) != &theFather || Previous (*aChild) != aPrevious)
      {
        return false;
      }
      myIsListed[aPlace] = true;
      aPrevious          = aChild;
    }
    return true;
  }

  bool IsListed (const TDataStd_TreeNode* theNode) const { return myIsListed[Find (theNode)]; }

private:
  void Collect (const TDF_Label& theLabel)
  {
    for (TDF_AttributeIterator anAttribute (theLabel); anAttribute.More(); anAttribute.Next())
    {
      if (const auto* aNode = dynamic_cast<const TDataStd_TreeNode*> (anAttribute.PtrValue()))
      {
        myInOrder.push_back (const_cast<TDataStd_TreeNode*> (aNode));
      }
    }
  }

private:
  static constexpr size_t THE_NONE = static_cast<size_t> (-1);

  std::vector<TDataStd_TreeNode*>       myInOrder;
  std::vector<const TDataStd_TreeNode*> myByAddress;
  std::vector<bool>                     myIsListed;
};

void CutLinks (TDataStd_TreeNode& theNode)
{
  const opencascade::handle<TDataStd_TreeNode> aNone;
  theNode.SetFather (aNone);
  theNode.SetNext (aNone);
  theNode.SetPrevious (aNone);
  theNode.SetFirst (aNone);
  theNode.SetLast (aNone);
}

} // namespace

bool Exchange_TreeCheck::CheckTrees (const opencascade::handle<TDocStd_Document>& theDoc)
{
  Nodes aNodes (theDoc->GetData()->Root());
  bool  isConsistent = true;
  for (const TDataStd_TreeNode* aNode : aNodes.InOrder())
  {
    isConsistent = aNodes.IsKnownLink (*aNode, Father (*aNode)) && aNodes.IsKnownLink (*aNode, Next (*aNode))
                && aNodes.IsKnownLink (*aNode, Previous (*aNode)) && aNodes.IsKnownLink (*aNode, First (*aNode))
                && aNodes.WalkChildren (*aNode);
    if (!isConsistent)
    {
      break;
    }
  }
  for (auto aNode = aNodes.InOrder().begin(); isConsistent && aNode != aNodes.InOrder().end(); ++aNode)
  {
    // A node that names a father is in that father's list.
    isConsistent = Father (**aNode) == nullptr || aNodes.IsListed (*aNode);
  }
  if (!isConsistent)
  {
    for (TDataStd_TreeNode* aNode : aNodes.InOrder())
    {
      CutLinks (*aNode);
    }
  }
  return isConsistent;
}

} // namespace quorin
