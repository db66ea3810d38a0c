// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Diff.hxx>

#include <QuorinTool_Json.hxx>

#include <ostream>

namespace quorin {
namespace tool {

namespace {

const char THE_SCHEMA[] = "quorinxde-diff/1";

} // namespace

void QuorinTool_Diff::PrintText (const ModelXDE_ModelComparison& theComparison, std::ostream& theOut)
{
  for (const ModelXDE_ModelDifference& aDifference : theComparison.Differences())
  {
    theOut << aDifference.ToString() << "\n";
  }
  for (const ModelXDE_NormalisationUse& aUse : theComparison.Normalised())
  {
    theOut << "normalised " << ModelXDE_NormalisationName::Name (aUse.Normalisation) << ": " << aUse.ToString() << "\n";
  }
  const size_t aCount = theComparison.Differences().size();
  theOut << (aCount == 0 ? std::string ("no differences") : std::to_string (aCount) + (aCount == 1 ? " difference" : " differences"))
         << "\n";
}

void QuorinTool_Diff::PrintJson (const ModelXDE_ModelComparison& theComparison,
                                 const std::string&              theA,
                                 const std::string&              theB,
                                 std::ostream&                   theOut)
{
  QuorinTool_JsonValue aDifferences = QuorinTool_JsonValue::array();
  for (const ModelXDE_ModelDifference& aDifference : theComparison.Differences())
  {
    aDifferences.push_back ({ {"path", aDifference.Path}, {"field", aDifference.Field},
                              {"a", aDifference.ValueA}, {"b", aDifference.ValueB} });
  }
  QuorinTool_JsonValue aNormalised = QuorinTool_JsonValue::array();
  for (const ModelXDE_NormalisationUse& aUse : theComparison.Normalised())
  {
    aNormalised.push_back ({ {"normalisation", ModelXDE_NormalisationName::Name (aUse.Normalisation)},
                             {"path", aUse.Path}, {"change", aUse.Change} });
  }
  const QuorinTool_JsonValue aDocument = {
    {"schema", THE_SCHEMA},
    {"a", theA},
    {"b", theB},
    {"equal", theComparison.IsEqual()},
    {"count", theComparison.Differences().size()},
    {"differences", aDifferences},
    {"normalised", aNormalised},
  };
  QuorinTool_Json::Print (aDocument, theOut);
}

std::string QuorinTool_Diff::IgnorableNames()
{
  std::string aNames;
  for (const ModelXDE_Normalisation aNormalisation : ModelXDE_NormalisationName::All())
  {
    aNames += (aNames.empty() ? "" : ", ") + std::string (ModelXDE_NormalisationName::Name (aNormalisation));
  }
  return aNames;
}

} // namespace tool
} // namespace quorin
