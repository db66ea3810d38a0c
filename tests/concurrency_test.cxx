// Copyright (c) QuorinXDE developers.

// One thread per document: conversions and queries of different documents on different
// threads at once give what they give on one thread. Run under ThreadSanitizer by
// `make test-tsan`, these also check that nothing the library shares between documents is
// touched without synchronisation.

#include <QuorinTest_DocumentBuilder.hxx>
#include <QuorinTest_ModelDump.hxx>

#include <BaseXDE_DocModelImpl.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_Converter.hxx>

#include <Quantity_Color.hxx>
#include <TCollection_AsciiString.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace quorin;
using namespace quorin::test;
using quorin::internal::BaseXDE_DocModelImpl;

namespace {

const int THE_THREADS = 8;

//! A document with what each conversion reads: a shared sub-assembly, placements, colours of
//! each level, named and coloured faces, a hidden layer and a styled occurrence.
void Build (DocumentBuilder& theDoc)
{
  const TDF_Label aBolt = theDoc.Color (theDoc.Box ("bolt"), Srgb (0.9, 0.8, 0.1));
  theDoc.Color (theDoc.Face (aBolt, 1, "head"), Srgb (1, 0, 0), XCAFDoc_ColorSurf);
  const TDF_Label aPlate = theDoc.Box ("plate", 5.0);
  const TDF_Label aJoint = theDoc.Assembly ("joint");
  const TDF_Label aFirst = theDoc.Component (aJoint, aBolt, Translation (1, 0, 0), "first bolt");
  theDoc.Color (theDoc.Component (aJoint, aBolt, Translation (2, 0, 0), "second bolt"), Srgb (0, 0, 1));
  theDoc.Component (aJoint, aPlate, TopLoc_Location(), "plate");
  const TDF_Label aRoot = theDoc.Assembly ("frame");
  const TDF_Label aLeft = theDoc.Component (aRoot, aJoint, Translation (0, 10, 0), "left");
  theDoc.Component (aRoot, aJoint, Translation (0, -10, 0), "right");
  theDoc.OnLayer (aPlate, theDoc.Layer ("hidden plates", false));
  theDoc.OnLayer (aBolt, theDoc.Layer ("bolts"));
  theDoc.Update();
  theDoc.SHUO ({aLeft, aFirst}, Srgb (0, 1, 0));
}

//! Everything a thread computes from its document, as text to compare.
struct Outcome
{
  std::string myImported;   //!< the imported model
  std::string myReimported; //!< the model exported into a new document and imported again
  std::string myAttributes; //!< the located shapes' colours and names, summarised
};

std::string ColorText (const Quantity_Color& theColor)
{
  std::ostringstream aText;
  aText << theColor.Red() << "," << theColor.Green() << "," << theColor.Blue();
  return aText.str();
}

//! The attribute maps as sorted lines; shapes differ from document to document, so each
//! entry is told by its shape type and value.
std::string AttributeSummary (const BaseXDE_DocModelImpl& theHolder)
{
  internal::BaseXDE_ShapeColorMap aColors;
  internal::BaseXDE_ShapeNameMap  aNames;
  theHolder.ShapeAttributes (aColors, aNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  std::vector<std::string> aLines;
  for (const auto& anEntry : aColors)
  {
    aLines.push_back ("colour " + std::to_string (anEntry.first.ShapeType()) + " " + ColorText (anEntry.second));
  }
  for (const auto& anEntry : aNames)
  {
    aLines.push_back ("name " + std::to_string (anEntry.first.ShapeType()) + " "
                      + TCollection_AsciiString (anEntry.second).ToCString());
  }
  NCollection_Sequence<TDF_Label> aRoots;
  BaseXDE_DocModelImpl::Roots (theHolder.Document(), aRoots, true);
  aLines.push_back ("visible roots " + std::to_string (aRoots.Size()));
  std::sort (aLines.begin(), aLines.end());
  std::string aSummary;
  for (const std::string& aLine : aLines)
  {
    aSummary += aLine + "\n";
  }
  return aSummary;
}

//! Imports, exports into a document of its own, imports that again, and queries attributes.
Outcome Convert (const opencascade::handle<TDocStd_Document>& theDoc)
{
  Outcome         anOutcome;
  ModelData_Model aModel;
  ModelXDE_Converter::Convert (theDoc, aModel);
  anOutcome.myImported = DumpModel (aModel);

  const BaseXDE_DocModelImpl anExported;
  ModelXDE_Converter::Convert (aModel, anExported.Document());
  ModelData_Model aReimported;
  ModelXDE_Converter::Convert (anExported.Document(), aReimported);
  anOutcome.myReimported = DumpModel (aReimported);

  anOutcome.myAttributes = AttributeSummary (BaseXDE_DocModelImpl (theDoc));
  return anOutcome;
}

TEST (Concurrency, EightThreadsConvertTheirOwnDocumentsAsOneThreadDoes)
{
  // An array, so that the builders go in the reverse order of their making and each puts
  // back the automatic-naming setting it found.
  std::array<DocumentBuilder, THE_THREADS> aDocs;
  for (DocumentBuilder& aDoc : aDocs)
  {
    Build (aDoc);
  }
  const Outcome anAlone = Convert (aDocs[0].Document());
  ASSERT_NE (anAlone.myImported, "");
  ASSERT_NE (anAlone.myAttributes, "");

  std::array<Outcome, THE_THREADS> anOutcomes;
  std::atomic<int>                 aReady {0};
  std::atomic<bool>                aGo {false};
  std::vector<std::thread>         aThreads;
  for (int anIndex = 0; anIndex < THE_THREADS; ++anIndex)
  {
    aThreads.emplace_back ([&, anIndex] {
      ++aReady;
      while (!aGo.load())
      {
        std::this_thread::yield();
      }
      for (int aRound = 0; aRound < 5; ++aRound)
      {
        anOutcomes[anIndex] = Convert (aDocs[anIndex].Document());
      }
    });
  }
  while (aReady.load() < THE_THREADS)
  {
    std::this_thread::yield();
  }
  aGo = true;
  for (std::thread& aThread : aThreads)
  {
    aThread.join();
  }
  for (int anIndex = 0; anIndex < THE_THREADS; ++anIndex)
  {
    SCOPED_TRACE ("thread " + std::to_string (anIndex));
    EXPECT_EQ (anOutcomes[anIndex].myImported, anAlone.myImported);
    EXPECT_EQ (anOutcomes[anIndex].myReimported, anAlone.myReimported);
    EXPECT_EQ (anOutcomes[anIndex].myAttributes, anAlone.myAttributes);
  }
}

} // namespace
