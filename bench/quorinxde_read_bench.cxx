// Copyright (c) QuorinXDE developers.

// Reads each STEP file of the corpus as the program does, without Open CASCADE's shape
// healing (--no-healing) and with it, in alternating rounds, and prints per file the medians,
// their ratio and what each read holds.

#include <QuorinBench_Alternation.hxx>

#include <QuorinTest_Corpus.hxx>

#include <Exchange_Reader.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <NCollection_Sequence.hxx>
#include <TDF_Label.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace quorin;

namespace {

//! Rounds per file, after one warm-up round that reads the file into the page cache and
//! loads Open CASCADE's resources.
const int THE_ROUNDS = 9;

//! The faces of every free shape of the document: a read that lost shapes would show here.
double CountFaces (const Exchange_Document& theDocument)
{
  const opencascade::handle<XCAFDoc_ShapeTool> aTool = XCAFDoc_DocumentTool::ShapeTool (theDocument.Document()->Main());
  NCollection_Sequence<TDF_Label>              aFree;
  aTool->GetFreeShapes (aFree);
  double aFaces = 0.0;
  for (const TDF_Label& aLabel : aFree)
  {
    for (TopExp_Explorer anExp (XCAFDoc_ShapeTool::GetShape (aLabel), TopAbs_FACE); anExp.More(); anExp.Next())
    {
      aFaces += 1.0;
    }
  }
  return aFaces;
}

//! One side: a read of the file with the given healing, the document dropped untimed.
bench::QuorinBench_Side ReadSide (const std::string&                  thePath,
                                  bool                                theHealing,
                                  std::unique_ptr<Exchange_Document>& theDocument,
                                  double&                             theFaces,
                                  std::string&                        theFailure)
{
  return {nullptr,
          [&thePath, theHealing, &theDocument, &theFailure] {
            Exchange_ReadParameters aParameters;
            aParameters.myHealing = theHealing;
            theDocument.reset (new Exchange_Document());
            const Exchange_Report aReport = Exchange_Reader::Read (thePath, *theDocument, aParameters);
            if (!aReport.IsDone())
            {
              theFailure = aReport.Message();
            }
          },
          [&theDocument, &theFaces] {
            theFaces = theDocument ? CountFaces (*theDocument) : 0.0;
            theDocument.reset();
          }};
}

void ReadRow (benchmark::State& theState, const std::string& thePath)
{
  std::unique_ptr<Exchange_Document> aDocument;
  std::string                        aFailure;
  double                             aFacesWithout = 0.0, aFacesWith = 0.0;
  bench::QuorinBench_Alternation     anAlternation (
        {ReadSide (thePath, false, aDocument, aFacesWithout, aFailure), ReadSide (thePath, true, aDocument, aFacesWith, aFailure)});
  anAlternation.WarmUp();
  for (auto _ : theState)
  {
    theState.SetIterationTime (anAlternation.Round());
    if (!aFailure.empty())
    {
      theState.SkipWithError (aFailure.c_str());
      return;
    }
  }
  const double aWithout = anAlternation.Median (0), aWith = anAlternation.Median (1);
  theState.counters["no_healing_ms"]    = aWithout * 1.0e-6;
  theState.counters["healing_ms"]       = aWith * 1.0e-6;
  theState.counters["ratio"]            = aWith > 0.0 ? aWithout / aWith : 0.0;
  theState.counters["faces_no_healing"] = aFacesWithout;
  theState.counters["faces_healing"]    = aFacesWith;
}

} // namespace

//! One row per corpus file, "read/<file>": our side is the read without healing, the
//! baseline the read with it. Without a corpus there are no rows, and the program says why.
int main (int theArgc, char** theArgv)
{
  // Open CASCADE's translators report on standard output; the benchmark's output is its own.
  Message::DefaultMessenger()->ChangePrinters().Clear();
  const std::string aDirectory = test::CorpusDirectory();
  for (const std::string& aFile : test::CorpusFiles())
  {
    const std::string aPath = aDirectory + "/" + aFile;
    benchmark::RegisterBenchmark (("read/" + aFile).c_str(), [aPath] (benchmark::State& theState) { ReadRow (theState, aPath); })
      ->Unit (benchmark::kMillisecond)
      ->Iterations (THE_ROUNDS)
      ->UseManualTime();
  }
  if (test::CorpusFiles().empty())
  {
    std::fprintf (stderr, "%s\n", test::CorpusMissingMessage().c_str());
  }
  benchmark::Initialize (&theArgc, theArgv);
  if (benchmark::ReportUnrecognizedArguments (theArgc, theArgv))
  {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
