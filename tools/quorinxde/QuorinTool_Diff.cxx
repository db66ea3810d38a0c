// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Diff.hxx>

#include <nlohmann/json.hpp>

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
  nlohmann::ordered_json aDifferences = nlohmann::ordered_json::array();
  for (const ModelXDE_ModelDifference& aDifference : theComparison.Differences())
  {
    aDifferences.push_back ({ {"path", aDifference.Path}, {"field", aDifference.Field},
                              {"a", aDifference.ValueA}, {"b", aDifference.ValueB} });
  }
  nlohmann::ordered_json aNormalised = nlohmann::ordered_json::array();
  for (const ModelXDE_NormalisationUse& aUse : theComparison.Normalised())
  {
    aNormalised.push_back ({ {"normalisation", ModelXDE_NormalisationName::Name (aUse.Normalisation)},
                             {"path", aUse.Path}, {"change", aUse.Change} });
  }
  const nlohmann::ordered_json aDocument = {
    {"schema", THE_SCHEMA},
    {"a", theA},
    {"b", theB},
    {"equal", theComparison.IsEqual()},
    {"count", theComparison.Differences().size()},
    {"differences", aDifferences},
    {"normalised", aNormalised},
  };
  // Names need not be valid UTF-8; such bytes are replaced rather than refused.
  theOut << aDocument.dump (2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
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
