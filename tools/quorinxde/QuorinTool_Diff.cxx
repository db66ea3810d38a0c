// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Diff.hxx>

#include <QuorinTool_Json.hxx>

#include <functional>
#include <ostream>

namespace quorin {
namespace tool {

namespace {

const char THE_SCHEMA[] = "quorinxde-diff/1";

//! Writes `"KEY": [ITEMS]` as the document's last indented lines would hold it, each item
//! made only when written.
void PrintItems (std::ostream&                                        theOut,
                 const char*                                          theKey,
                 size_t                                               theCount,
                 const std::function<QuorinTool_JsonValue (size_t)>& theItem)
{
  theOut << "\n  \"" << theKey << "\": [";
  for (size_t anIndex = 0; anIndex < theCount; ++anIndex)
  {
    theOut << (anIndex == 0 ? "\n    {" : ",\n    {");
    const QuorinTool_JsonValue anItem = theItem (anIndex);
    for (auto anEntry = anItem.items().begin(); anEntry != anItem.items().end(); ++anEntry)
    {
      theOut << (anEntry == anItem.items().begin() ? "\n      " : ",\n      ")
             << QuorinTool_Json::Compact (anEntry.key()) << ": " << QuorinTool_Json::Compact (anEntry.value());
    }
    theOut << "\n    }";
  }
  theOut << (theCount == 0 ? "]" : "\n  ]");
}

} // namespace

void QuorinTool_Diff::PrintText (const ModelXDE_ModelComparison& theComparison, std::ostream& theOut)
{
  for (size_t anIndex = 0; anIndex < theComparison.NbDifferences(); ++anIndex)
  {
    theOut << theComparison.Difference (anIndex).ToString() << "\n";
  }
  for (size_t anIndex = 0; anIndex < theComparison.NbNormalised(); ++anIndex)
  {
    const ModelXDE_NormalisationUse aUse = theComparison.NormalisationUse (anIndex);
    theOut << "normalised " << ModelXDE_NormalisationName::Name (aUse.Normalisation) << ": " << aUse.ToString() << "\n";
  }
  const size_t aCount = theComparison.NbDifferences();
  theOut << (aCount == 0 ? std::string ("no differences") : std::to_string (aCount) + (aCount == 1 ? " difference" : " differences"))
         << "\n";
}

void QuorinTool_Diff::PrintJson (const ModelXDE_ModelComparison& theComparison,
                                 const std::string&              theA,
                                 const std::string&              theB,
                                 std::ostream&                   theOut)
{
  // Written item by item, as one document indented by two spaces: the whole text of a deep
  // chain's paths is never held at once.
  const QuorinTool_JsonValue aHead = {
    {"schema", THE_SCHEMA},
    {"a", theA},
    {"b", theB},
    {"equal", theComparison.IsEqual()},
    {"count", theComparison.NbDifferences()},
  };
  theOut << "{";
  for (const auto& anEntry : aHead.items())
  {
    theOut << "\n  " << QuorinTool_Json::Compact (anEntry.key()) << ": " << QuorinTool_Json::Compact (anEntry.value()) << ",";
  }
  PrintItems (theOut, "differences", theComparison.NbDifferences(), [&theComparison] (size_t theIndex) {
    const ModelXDE_ModelDifference aDifference = theComparison.Difference (theIndex);
    return QuorinTool_JsonValue { {"path", aDifference.Path}, {"field", aDifference.Field},
                                  {"a", aDifference.ValueA}, {"b", aDifference.ValueB} };
  });
  theOut << ",";
  PrintItems (theOut, "normalised", theComparison.NbNormalised(), [&theComparison] (size_t theIndex) {
    const ModelXDE_NormalisationUse aUse = theComparison.NormalisationUse (theIndex);
    return QuorinTool_JsonValue { {"normalisation", ModelXDE_NormalisationName::Name (aUse.Normalisation)},
                                  {"path", aUse.Path}, {"change", aUse.Change} };
  });
  theOut << "\n}\n";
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
