// Copyright (c) QuorinXDE developers.

#include <ModelXDE_ModelComparison.hxx>

#include <impl/ModelXDE_ModelOutline.hxx>

#include <ModelData_Model.hxx>

#include <algorithm>
#include <cstring>

namespace quorin {

namespace {

using internal::ModelXDE_OutlineField;
using internal::ModelXDE_OutlineNode;

const char THE_ABSENT[] = "absent";

//! Compares two outlines node by node; see ModelXDE_ModelComparison.
class OutlineComparer
{
public:
  explicit OutlineComparer (std::vector<ModelXDE_ModelDifference>& theDifferences) : myDifferences (theDifferences) {}

  //! Compares nodes of one index with each other.
  void ByIndex (const std::vector<ModelXDE_OutlineNode>& theA, const std::vector<ModelXDE_OutlineNode>& theB)
  {
    for (size_t anIndex = 0; anIndex < std::max (theA.size(), theB.size()); ++anIndex)
    {
      Nodes (anIndex < theA.size() ? &theA[anIndex] : nullptr, anIndex < theB.size() ? &theB[anIndex] : nullptr);
    }
  }

private:
  void Add (const std::string& thePath, const std::string& theField, const std::string& theA, const std::string& theB)
  {
    myDifferences.push_back (ModelXDE_ModelDifference { thePath, theField, theA, theB });
  }

  //! Compares sub-shapes of one type and index with each other; both lists are sorted.
  void ByKey (const std::vector<ModelXDE_OutlineNode>& theA, const std::vector<ModelXDE_OutlineNode>& theB)
  {
    size_t anA = 0, aB = 0;
    while (anA < theA.size() || aB < theB.size())
    {
      const bool hasA = anA < theA.size(), hasB = aB < theB.size();
      if (hasA && hasB && theA[anA].mySubshapeKey == theB[aB].mySubshapeKey)
      {
        Nodes (&theA[anA++], &theB[aB++]);
      }
      else if (hasA && (!hasB || theA[anA].mySubshapeKey < theB[aB].mySubshapeKey))
      {
        Nodes (&theA[anA++], nullptr);
      }
      else
      {
        Nodes (nullptr, &theB[aB++]);
      }
    }
  }

  static const char* MissingField (const ModelXDE_OutlineNode& thePresent)
  {
    return thePresent.myKind == "sub-shape" ? "subshape" : thePresent.myKind == "layer" ? "layer" : "structure";
  }

  void Nodes (const ModelXDE_OutlineNode* theA, const ModelXDE_OutlineNode* theB)
  {
    if (theA == nullptr || theB == nullptr)
    {
      const ModelXDE_OutlineNode& aPresent = theA != nullptr ? *theA : *theB;
      Add (aPresent.myPath, MissingField (aPresent), theA != nullptr ? theA->mySummary : THE_ABSENT,
           theB != nullptr ? theB->mySummary : THE_ABSENT);
      return;
    }
    if (theA->IsLaterUse() || theB->IsLaterUse())
    {
      if (theA->myFirstUse != theB->myFirstUse)
      {
        Add (theA->myPath, "sharing", Sharing (*theA), Sharing (*theB));
      }
      return;
    }
    if (theA->myKind != theB->myKind)
    {
      Add (theA->myPath, "structure", theA->mySummary, theB->mySummary);
      return;
    }
    for (const ModelXDE_OutlineField& aField : theA->myFields)
    {
      const auto anOther = std::find_if (theB->myFields.begin(), theB->myFields.end(),
                                         [&aField] (const ModelXDE_OutlineField& theField) {
                                           return std::strcmp (theField.myName, aField.myName) == 0; });
      if (anOther != theB->myFields.end() && anOther->myValue != aField.myValue && !aField.myMatchesAny)
      {
        Add (theA->myPath, aField.myName, Shown (aField), Shown (*anOther));
      }
    }
    if (theA->myKind == "part")
    {
      ByKey (theA->myChildren, theB->myChildren);
    }
    else
    {
      ByIndex (theA->myChildren, theB->myChildren);
    }
  }

  static std::string Sharing (const ModelXDE_OutlineNode& theNode)
  {
    return theNode.IsLaterUse() ? std::string ("the element at ") + theNode.myFirstUsePath : std::string ("an element of its own");
  }

  static const std::string& Shown (const ModelXDE_OutlineField& theField)
  {
    return theField.myShown.empty() ? theField.myValue : theField.myShown;
  }

private:
  std::vector<ModelXDE_ModelDifference>& myDifferences;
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
  OutlineComparer aComparer (myDifferences);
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
