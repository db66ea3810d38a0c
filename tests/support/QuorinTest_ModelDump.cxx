// Copyright (c) QuorinXDE developers.

#include <QuorinTest_ModelDump.hxx>

namespace quorin {
namespace test {

namespace {

// Turns the results of ModelXDE_ModelComparison into plain strings for test messages and checks.
// Dumping and comparing both pass the normalisations that were used through one conversion, which
// keeps their order.
std::vector<std::string> Texts (const std::vector<ModelXDE_NormalisationUse>& theUses)
{
  std::vector<std::string> aTexts;
  for (const ModelXDE_NormalisationUse& aUse : theUses)
  {
    aTexts.push_back (aUse.ToString());
  }
  return aTexts;
}

} // namespace

std::string DumpModel (const ModelData_Model&     theModel,
                       const ModelNormalisations& theNormalisations,
                       std::vector<std::string>*  theApplied)
{
  std::vector<ModelXDE_NormalisationUse> anApplied;
  const std::string aDump = ModelXDE_ModelComparison::Dump (theModel, theNormalisations, &anApplied);
  if (theApplied != nullptr)
  {
    const std::vector<std::string> aTexts = Texts (anApplied);
    // Texts are appended and earlier entries stay, so one vector can collect the changes of
    // several dumps.
    theApplied->insert (theApplied->end(), aTexts.begin(), aTexts.end());
  }
  return aDump;
}

ModelComparison CompareModels (const ModelData_Model&     theExpected,
                               const ModelData_Model&     theActual,
                               const ModelNormalisations& theNormalisations)
{
  const ModelXDE_ModelComparison aComparison (theExpected, theActual, theNormalisations);
  ModelComparison                aResult;
  aResult.myNormalised = Texts (aComparison.Normalised());
  const std::vector<ModelXDE_ModelDifference>& aDifferences = aComparison.Differences();
  // Three differences give the text of the first and then "(and 2 more)" on a new line; a single
  // one gets no count. With none the text stays empty, which is what IsEqual() tests.
  if (!aDifferences.empty())
  {
    aResult.myFirstDifference = aDifferences.front().ToString();
    if (aDifferences.size() > 1)
    {
      aResult.myFirstDifference += "\n(and " + std::to_string (aDifferences.size() - 1) + " more)";
    }
  }
  return aResult;
}

} // namespace test
} // namespace quorin
