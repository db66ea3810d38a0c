// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Diff.hxx>

#include <QuorinTool_Json.hxx>

#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

namespace quorin {
namespace tool {

namespace {

const char THE_SCHEMA[] = "quorinxde-diff/1";

//! Writes `"KEY": [ITEMS]` as the document's last indented lines would hold it, each item
//! made only when written.
void PrintItems (std::ostream&                                       theOut,
                 const char*                                         theKey,
                 size_t                                              theCount,
                 const std::function<QuorinTool_JsonValue (size_t)>& theItem)
{
  theOut << "\n  \"" << theKey << "\": [";
  for (size_t anIndex = 0; anIndex < theCount; ++anIndex)
  {
    theOut << (anIndex == 0 ? "\n    {" : ",\n    {");
    const QuorinTool_JsonValue anItem = theItem (anIndex);
    for (auto anEntry = anItem.items().begin(); anEntry != anItem.items().end(); ++anEntry)
    {
      theOut << (anEntry == anItem.items().begin() ? "\n      " : ",\n      ") << QuorinTool_Json::Compact (anEntry.key()) << ": "
             << QuorinTool_Json::Compact (anEntry.value());
    }
    theOut << "\n    }";
  }
  theOut << (theCount == 0 ? "]" : "\n  ]");
}

//! The value indented as a member of the document's top level: a string holds no line end.
std::string Nested (const QuorinTool_JsonValue& theValue)
{
  std::ostringstream aStream;
  QuorinTool_Json::Print (theValue, aStream);
  std::string aText = aStream.str();
  aText.pop_back();
  std::string anIndented;
  for (const char aChar : aText)
  {
    anIndented += aChar;
    if (aChar == '\n')
    {
      anIndented += "  ";
    }
  }
  return anIndented;
}

} // namespace

bool QuorinTool_Diff::IsEqual (const ModelXDE_ModelComparison&  theComparison,
                               const QuorinTool_DocumentCensus& theCensusA,
                               const QuorinTool_DocumentCensus& theCensusB)
{
  return theComparison.IsEqual() && QuorinTool_DocumentCensus::Compare (theCensusA, theCensusB).empty();
}

void QuorinTool_Diff::PrintText (const ModelXDE_ModelComparison&  theComparison,
                                 const QuorinTool_DocumentCensus& theCensusA,
                                 const QuorinTool_DocumentCensus& theCensusB,
                                 std::ostream&                    theOut)
{
  const std::vector<ModelXDE_ModelDifference> aDocument = QuorinTool_DocumentCensus::Compare (theCensusA, theCensusB);
  for (const ModelXDE_ModelDifference& aDifference : aDocument)
  {
    theOut << aDifference.ToString() << "\n";
  }
  for (size_t anIndex = 0; anIndex < theComparison.NbDifferences(); ++anIndex)
  {
    theOut << theComparison.Difference (anIndex).ToString() << "\n";
  }
  for (size_t anIndex = 0; anIndex < theComparison.NbNormalised(); ++anIndex)
  {
    const ModelXDE_NormalisationUse aUse = theComparison.NormalisationUse (anIndex);
    theOut << "normalised " << ModelXDE_NormalisationName::Name (aUse.Normalisation) << ": " << aUse.ToString() << "\n";
  }
  const std::string aNotCompared = QuorinTool_DocumentCensus::NotCompared (theCensusA, theCensusB);
  if (!aNotCompared.empty())
  {
    theOut << "not compared: " << aNotCompared << "\n";
  }
  const size_t aCount = aDocument.size() + theComparison.NbDifferences();
  theOut << (aCount == 0 ? std::string ("no differences")
                         : std::to_string (aCount) + (aCount == 1 ? " difference" : " differences"))
         << "\n";
}

void QuorinTool_Diff::PrintJson (const ModelXDE_ModelComparison&  theComparison,
                                 const QuorinTool_DocumentCensus& theCensusA,
                                 const QuorinTool_DocumentCensus& theCensusB,
                                 const std::string&               theA,
                                 const std::string&               theB,
                                 std::ostream&                    theOut)
{
  const std::vector<ModelXDE_ModelDifference> aDocument = QuorinTool_DocumentCensus::Compare (theCensusA, theCensusB);
  // Written item by item, as one document indented by two spaces: the whole text of a deep
  // chain's paths is never held at once.
  const QuorinTool_JsonValue aHead = {
    {"schema", THE_SCHEMA},
    {"a", theA},
    {"b", theB},
    {"equal", theComparison.IsEqual() && aDocument.empty()},
    {"count", aDocument.size() + theComparison.NbDifferences()},
  };
  theOut << "{";
  for (const auto& anEntry : aHead.items())
  {
    theOut << "\n  " << QuorinTool_Json::Compact (anEntry.key()) << ": " << QuorinTool_Json::Compact (anEntry.value()) << ",";
  }
  PrintItems (theOut, "differences", aDocument.size() + theComparison.NbDifferences(), [&] (size_t theIndex) {
    const ModelXDE_ModelDifference aDifference =
      theIndex < aDocument.size() ? aDocument[theIndex] : theComparison.Difference (theIndex - aDocument.size());
    return QuorinTool_JsonValue {
      {"path", aDifference.Path}, {"field", aDifference.Field}, {"a", aDifference.ValueA}, {"b", aDifference.ValueB}};
  });
  theOut << ",";
  PrintItems (theOut, "normalised", theComparison.NbNormalised(), [&theComparison] (size_t theIndex) {
    const ModelXDE_NormalisationUse aUse = theComparison.NormalisationUse (theIndex);
    return QuorinTool_JsonValue {
      {"normalisation", ModelXDE_NormalisationName::Name (aUse.Normalisation)}, {"path", aUse.Path}, {"change", aUse.Change}};
  });
  const QuorinTool_JsonValue aNotCompared = {{"a", theCensusA.Json()}, {"b", theCensusB.Json()}};
  theOut << ",\n  \"not_compared\": " << Nested (aNotCompared) << "\n}\n";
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
