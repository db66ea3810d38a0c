// Copyright (c) QuorinXDE developers.

#include <ModelXDE_ModelComparison.hxx>

#include <impl/ModelXDE_ModelOutline.hxx>

#include <ModelData_Model.hxx>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quorin {

namespace {

using internal::ModelXDE_ModelOutline;
using internal::ModelXDE_OutlineField;
using internal::ModelXDE_OutlineNode;

const char THE_ABSENT[] = "absent";

//! Compares two outlines node by node; see ModelXDE_ModelComparison. The pairs of nodes wait
//! on a list of their own, each pair before those below it, so that the differences come in
//! the order of a recursive walk without its recursion on the depth of the models.
class OutlineComparer
{
public:
  OutlineComparer (std::vector<ModelXDE_ModelDifference>& theDifferences,
                   const ModelXDE_ModelOutline&           theA,
                   const ModelXDE_ModelOutline&           theB)
  : myDifferences (theDifferences), myA (theA), myB (theB) {}

  //! Compares nodes of one index with each other, and what is below them.
  void ByIndex (const std::vector<ModelXDE_OutlineNode>& theA, const std::vector<ModelXDE_OutlineNode>& theB)
  {
    const size_t aFirst = myPending.size();
    PairByIndex (theA, theB);
    std::reverse (myPending.begin() + static_cast<std::ptrdiff_t> (aFirst), myPending.end());
    while (myPending.size() > aFirst)
    {
      const NodePair aPair = myPending.back();
      myPending.pop_back();
      Nodes (aPair.myA, aPair.myB);
    }
  }

private:
  //! Nodes of the two sides at one place; null where a side has none.
  struct NodePair
  {
    const ModelXDE_OutlineNode* myA;
    const ModelXDE_OutlineNode* myB;
  };

  void Add (const std::string& thePath, const std::string& theField, const std::string& theA, const std::string& theB)
  {
    myDifferences.push_back (ModelXDE_ModelDifference { thePath, theField, theA, theB });
  }

  //! Appends the pairs of nodes of one index.
  void PairByIndex (const std::vector<ModelXDE_OutlineNode>& theA, const std::vector<ModelXDE_OutlineNode>& theB)
  {
    for (size_t anIndex = 0; anIndex < std::max (theA.size(), theB.size()); ++anIndex)
    {
      myPending.push_back (NodePair { anIndex < theA.size() ? &theA[anIndex] : nullptr,
                                      anIndex < theB.size() ? &theB[anIndex] : nullptr });
    }
  }

  //! Appends the pairs of sub-shapes of one type and index; both lists are sorted.
  void PairByKey (const std::vector<ModelXDE_OutlineNode>& theA, const std::vector<ModelXDE_OutlineNode>& theB)
  {
    size_t anA = 0, aB = 0;
    while (anA < theA.size() || aB < theB.size())
    {
      const bool hasA = anA < theA.size(), hasB = aB < theB.size();
      if (hasA && hasB && theA[anA].mySubshapeKey == theB[aB].mySubshapeKey)
      {
        myPending.push_back (NodePair { &theA[anA++], &theB[aB++] });
      }
      else if (hasA && (!hasB || theA[anA].mySubshapeKey < theB[aB].mySubshapeKey))
      {
        myPending.push_back (NodePair { &theA[anA++], nullptr });
      }
      else
      {
        myPending.push_back (NodePair { nullptr, &theB[aB++] });
      }
    }
  }

  static const char* MissingField (const ModelXDE_OutlineNode& thePresent)
  {
    return thePresent.myKind == "sub-shape" ? "subshape" : thePresent.myKind == "layer" ? "layer" : "structure";
  }

  //! Compares one pair and puts the pairs below it next on the list.
  void Nodes (const ModelXDE_OutlineNode* theA, const ModelXDE_OutlineNode* theB)
  {
    if (theA == nullptr || theB == nullptr)
    {
      const ModelXDE_OutlineNode& aPresent = theA != nullptr ? *theA : *theB;
      Add ((theA != nullptr ? myA : myB).Text (aPresent.myPath), MissingField (aPresent),
           theA != nullptr ? theA->mySummary : THE_ABSENT, theB != nullptr ? theB->mySummary : THE_ABSENT);
      return;
    }
    if (theA->IsLaterUse() || theB->IsLaterUse())
    {
      if (!theA->IsLaterUse() || !theB->IsLaterUse() || myA.Text (theA->myFirstUse) != myB.Text (theB->myFirstUse))
      {
        Add (myA.Text (theA->myPath), "sharing", Sharing (myA, *theA), Sharing (myB, *theB));
      }
      return;
    }
    if (theA->myKind != theB->myKind)
    {
      Add (myA.Text (theA->myPath), "structure", theA->mySummary, theB->mySummary);
      return;
    }
    for (const ModelXDE_OutlineField& aField : theA->myFields)
    {
      const auto anOther = std::find_if (theB->myFields.begin(), theB->myFields.end(),
                                         [&aField] (const ModelXDE_OutlineField& theField) {
                                           return std::strcmp (theField.myName, aField.myName) == 0; });
      if (anOther != theB->myFields.end() && anOther->myValue != aField.myValue && !aField.myMatchesAny)
      {
        Add (myA.Text (theA->myPath), aField.myName, Shown (aField), Shown (*anOther));
      }
    }
    const size_t aFirst = myPending.size();
    if (theA->myKind == "part")
    {
      PairByKey (theA->myChildren, theB->myChildren);
    }
    else
    {
      PairByIndex (theA->myChildren, theB->myChildren);
    }
    std::reverse (myPending.begin() + static_cast<std::ptrdiff_t> (aFirst), myPending.end());
  }

  static std::string Sharing (const ModelXDE_ModelOutline& theOutline, const ModelXDE_OutlineNode& theNode)
  {
    return theNode.IsLaterUse() ? std::string ("the element at ").append (theOutline.Text (theNode.myFirstUsePath))
                                : std::string ("an element of its own");
  }

  static const std::string& Shown (const ModelXDE_OutlineField& theField)
  {
    return theField.myShown.empty() ? theField.myValue : theField.myShown;
  }

private:
  std::vector<ModelXDE_ModelDifference>& myDifferences;
  const ModelXDE_ModelOutline&           myA;
  const ModelXDE_ModelOutline&           myB;
  std::vector<NodePair>                  myPending;
};

} // namespace

std::string ModelXDE_ModelDifference::ToString() const
{
  return std::string (Path).append (": ").append (Field).append (": A=").append (ValueA).append (" B=").append (ValueB);
}

std::string ModelXDE_NormalisationUse::ToString() const
{
  return std::string (Path).append (": ").append (Change);
}

ModelXDE_ModelComparison::ModelXDE_ModelComparison (const ModelData_Model&         theA,
                                                    const ModelData_Model&         theB,
                                                    const ModelXDE_Normalisations& theNormalisations)
{
  internal::ModelXDE_ModelOutline anA (theA, theNormalisations);
  // Rounding that cannot be replayed on A is a precision of the comparison: B gets it too.
  ModelXDE_Normalisations aForB;
  if (theNormalisations.count (ModelXDE_Normalisation::StepPlacementsRounded) != 0)
  {
    aForB.insert (ModelXDE_Normalisation::StepPlacementsRounded);
  }
  const internal::ModelXDE_ModelOutline aB (theB, aForB);
  OutlineComparer aComparer (myDifferences, anA, aB);
  aComparer.ByIndex (anA.myRoots, aB.myRoots);
  aComparer.ByIndex (anA.myLayers, aB.myLayers);
  myNormalised = std::move (anA.myNormalised);
}

std::string ModelXDE_ModelComparison::Dump (const ModelData_Model&                  theModel,
                                            const ModelXDE_Normalisations&          theNormalisations,
                                            std::vector<ModelXDE_NormalisationUse>* theNormalised)
{
  internal::ModelXDE_ModelOutline anOutline (theModel, theNormalisations);
  if (theNormalised != nullptr)
  {
    theNormalised->insert (theNormalised->end(), anOutline.myNormalised.begin(), anOutline.myNormalised.end());
  }
  return anOutline.Dump();
}

} // namespace quorin
