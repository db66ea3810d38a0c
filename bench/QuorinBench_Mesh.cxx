// Copyright (c) QuorinXDE developers.

#include <QuorinBench_Mesh.hxx>

#include <BaseXDE_DocModelImpl.hxx>
#include <Exchange_MeshWriter.hxx>
#include <QuorinTest_Process.hxx>
#include <QuorinTest_SyntheticDocument.hxx>

#include <ModelAlgo_BRepMesher.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_ConversionParameters.hxx>
#include <ModelXDE_Converter.hxx>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Message_ProgressRange.hxx>
#include <RWGltf_CafWriter.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs_DocumentExplorer.hxx>

#include <benchmark/benchmark.h>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <memory>
#include <vector>

namespace quorin {
namespace bench {

namespace {

//! The medium synthetic document and the model imported from it, made for these rows alone:
//! meshing adds triangulations to the shapes, which the other rows must not see.
struct MeshDocument
{
  internal::BaseXDE_DocModelImpl myHolder;
  test::SyntheticSummary         mySummary;
  ModelData_Model                myModel;

  MeshDocument()
  {
    mySummary = test::BuildSyntheticDocument (myHolder.Document(), test::SyntheticParameters::Medium());
    ModelXDE_Converter::Convert (myHolder.Document(), myModel, ModelXDE_ConversionParameters());
  }

  static MeshDocument& Get()
  {
    static MeshDocument aDocument;
    return aDocument;
  }

  //! Removes every triangulation, so that the next meshing starts from the bare B-rep.
  void Unmesh() const
  {
    TDF_LabelSequence aShapes;
    XCAFDoc_DocumentTool::ShapeTool (myHolder.Document()->Main())->GetShapes (aShapes);
    for (const TDF_Label& aLabel : aShapes)
    {
      BRepTools::Clean (XCAFDoc_ShapeTool::GetShape (aLabel));
    }
  }
};

double MeshMilliseconds (const MeshDocument& theDoc, int theThreads)
{
  theDoc.Unmesh();
  const tbb::global_control aLimit (tbb::global_control::max_allowed_parallelism, static_cast<size_t> (theThreads));
  const auto                aStart = std::chrono::steady_clock::now();
  ModelAlgo_BRepMesher().Compute (theDoc.myModel);
  return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - aStart).count();
}

double Median (std::vector<double> theValues)
{
  std::sort (theValues.begin(), theValues.end());
  return theValues.empty() ? 0.0 : theValues[theValues.size() / 2];
}

//! Meshing the whole model from bare B-reps, alternating one thread and all of them over
//! rounds; the counters hold the medians and their ratio, the speed-up.
void MeshThreads (benchmark::State& theState)
{
  const MeshDocument& aDoc     = MeshDocument::Get();
  const int           aThreads = tbb::info::default_concurrency();
  std::vector<double> aSingle, aParallel;
  for (auto _ : theState)
  {
    for (int aRound = 0; aRound < 3; ++aRound)
    {
      aSingle.push_back (MeshMilliseconds (aDoc, 1));
      aParallel.push_back (MeshMilliseconds (aDoc, aThreads));
    }
  }
  // As the table reads them: ours is all threads, the baseline one thread.
  const double aSingleMs = Median (aSingle), aParallelMs = Median (aParallel);
  theState.counters["ours_ns"]     = aParallelMs * 1.0e6;
  theState.counters["baseline_ns"] = aSingleMs * 1.0e6;
  theState.counters["ratio"]       = aSingleMs > 0.0 ? aParallelMs / aSingleMs : 0.0;
  theState.counters["speedup"]     = aParallelMs > 0.0 ? aSingleMs / aParallelMs : 0.0;
  theState.counters["threads"]     = aThreads;
  theState.counters["parts"]       = static_cast<double> (aDoc.mySummary.myParts);
  theState.counters["labels"]      = static_cast<double> (aDoc.mySummary.myLabels);
  theState.counters["occurrences"] = static_cast<double> (aDoc.mySummary.myOccurrences);
}

size_t FileSize (const std::string& thePath)
{
  struct stat aStat;
  return ::stat (thePath.c_str(), &aStat) == 0 ? static_cast<size_t> (aStat.st_size) : 0;
}

//! The length of a GLB file's JSON chunk, the first one.
size_t JsonSize (const std::string& thePath)
{
  std::ifstream anIn (thePath, std::ios::binary);
  unsigned char aHeader[16] = {};
  anIn.read (reinterpret_cast<char*> (aHeader), sizeof (aHeader));
  return size_t (aHeader[12]) | (size_t (aHeader[13]) << 8) | (size_t (aHeader[14]) << 16) | (size_t (aHeader[15]) << 24);
}

//! A document holding a copy of each occurrence's shape, triangles included, placed where
//! the occurrence is: what a writer that copies each occurrence's triangles writes.
void CopyOccurrences (const opencascade::handle<TDocStd_Document>& theFrom,
                      const opencascade::handle<TDocStd_Document>& theTo,
                      size_t&                                      theOccurrences)
{
  TDF_LabelSequence aRoots;
  XCAFDoc_DocumentTool::ShapeTool (theFrom->Main())->GetFreeShapes (aRoots);
  BRep_Builder    aBuilder;
  TopoDS_Compound aCopies;
  aBuilder.MakeCompound (aCopies);
  for (XCAFPrs_DocumentExplorer anExp (theFrom, aRoots, XCAFPrs_DocumentExplorerFlags_OnlyLeafNodes); anExp.More(); anExp.Next())
  {
    const TopoDS_Shape aShape = XCAFDoc_ShapeTool::GetShape (anExp.Current().RefLabel);
    aBuilder.Add (aCopies, BRepBuilderAPI_Copy (aShape, true, true).Shape().Moved (anExp.Current().Location));
    ++theOccurrences;
  }
  XCAFDoc_DocumentTool::ShapeTool (theTo->Main())->AddShape (aCopies, false);
}

//! Not timed: the GLB `convert` writes for the model against the plain output of Open
//! CASCADE's writer (a mesh per occurrence over shared data) and against a copying writer.
void GlbVersusCopies (benchmark::State& theState)
{
  const MeshDocument&          aDoc = MeshDocument::Get();
  const test::ScratchDirectory aDir;
  size_t                       anOurs = 0, aPlain = 0, aCopies = 0, anOccurrences = 0, anOurJson = 0, aCopiesJson = 0;
  for (auto _ : theState)
  {
    const std::string     anOurPath = aDir.Path() + "/ours.glb";
    const Exchange_Report aReport   = Exchange_MeshWriter::Write (aDoc.myModel, anOurPath);
    if (!aReport.IsDone())
    {
      theState.SkipWithError (aReport.Message().c_str());
      return;
    }
    anOurs    = FileSize (anOurPath);
    anOurJson = JsonSize (anOurPath);

    internal::BaseXDE_DocModelImpl anExported;
    ModelXDE_Converter::Convert (aDoc.myModel, anExported.Document(), ModelXDE_ConversionParameters());
    const TColStd_IndexedDataMapOfStringString anInfo;
    const std::string                          aPlainPath = aDir.Path() + "/plain.glb";
    RWGltf_CafWriter                           aPlainWriter (aPlainPath.c_str(), true);
    aPlainWriter.Perform (anExported.Document(), anInfo, Message_ProgressRange());
    aPlain = FileSize (aPlainPath);

    internal::BaseXDE_DocModelImpl aCopied;
    anOccurrences = 0;
    CopyOccurrences (anExported.Document(), aCopied.Document(), anOccurrences);
    const std::string aCopyPath = aDir.Path() + "/copies.glb";
    RWGltf_CafWriter  aCopyWriter (aCopyPath.c_str(), true);
    aCopyWriter.Perform (aCopied.Document(), anInfo, Message_ProgressRange());
    aCopies     = FileSize (aCopyPath);
    aCopiesJson = JsonSize (aCopyPath);
  }
  const double aParts                     = static_cast<double> (aDoc.mySummary.myParts);
  theState.counters["ours_bytes"]         = static_cast<double> (anOurs);
  theState.counters["plain_writer_bytes"] = static_cast<double> (aPlain);
  theState.counters["baseline_bytes"]     = static_cast<double> (aCopies);
  theState.counters["ours_json_bytes"]    = static_cast<double> (anOurJson);
  theState.counters["copies_json_bytes"]  = static_cast<double> (aCopiesJson);
  theState.counters["binary_ratio"] =
    aCopies > aCopiesJson ? static_cast<double> (anOurs - anOurJson) / static_cast<double> (aCopies - aCopiesJson) : 0.0;
  theState.counters["ratio"]                = aCopies > 0 ? static_cast<double> (anOurs) / static_cast<double> (aCopies) : 0.0;
  theState.counters["part_occurrences"]     = static_cast<double> (anOccurrences);
  theState.counters["occurrences_per_part"] = aParts > 0.0 ? static_cast<double> (anOccurrences) / aParts : 0.0;
  theState.counters["labels"]               = static_cast<double> (aDoc.mySummary.myLabels);
  theState.counters["occurrences"]          = static_cast<double> (aDoc.mySummary.myOccurrences);
  theState.counters["goal_ratio"]           = anOccurrences > 0 ? aParts / static_cast<double> (anOccurrences) : 0.0;
}

} // namespace

void QuorinBench_Mesh::Register()
{
  benchmark::RegisterBenchmark ("medium/mesh_1_vs_n_threads", &MeshThreads)->Iterations (1)->Unit (benchmark::kMillisecond);
  benchmark::RegisterBenchmark ("medium/glb_vs_copies", &GlbVersusCopies)->Iterations (1)->Unit (benchmark::kMillisecond);
}

} // namespace bench
} // namespace quorin
