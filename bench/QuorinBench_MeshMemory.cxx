// Copyright (c) QuorinXDE developers.

#include <QuorinBench_MeshMemory.hxx>

#include <QuorinTest_DocumentBuilder.hxx>
#include <QuorinTest_Process.hxx>

#include <Base_LargeStack.hxx>

#include <BinXCAFDrivers.hxx>
#include <TDocStd_Application.hxx>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace quorin {
namespace bench {

namespace {

//! Builds the document and writes it as binary XCAF, both on a large stack: Open CASCADE
//! recurses per level when it updates, saves and frees a deep assembly.
void WriteDocument (const std::function<void (test::DocumentBuilder&)>& theBuild, const std::string& thePath)
{
  struct Work
  {
    const std::function<void (test::DocumentBuilder&)>* myBuild;
    const std::string*                                  myPath;
    bool                                                myIsWritten;
  } aWork {&theBuild, &thePath, false};
  internal::Base_LargeStack::Run (
    [] (void* theWork) {
      Work& aCall = *static_cast<Work*> (theWork);
      auto* aDoc  = new test::DocumentBuilder();
      (*aCall.myBuild) (*aDoc);
      aDoc->Update();
      const auto anApp = opencascade::handle<TDocStd_Application>::DownCast (aDoc->Document()->Application());
      BinXCAFDrivers::DefineFormat (anApp);
      aDoc->Document()->ChangeStorageFormat ("BinXCAF");
      aCall.myIsWritten = anApp->SaveAs (aDoc->Document(), TCollection_ExtendedString (aCall.myPath->c_str())) == PCDM_SS_OK;
      delete aDoc;
    },
    &aWork);
  if (!aWork.myIsWritten)
  {
    throw std::runtime_error ("cannot write " + thePath);
  }
}

//! The program's peak resident memory, in megabytes, for the arguments; 0 when it failed.
double ProgramPeak (const std::vector<std::string>& theArgs)
{
  std::vector<std::string> anArgs {QUORINXDE_TOOL};
  anArgs.insert (anArgs.end(), theArgs.begin(), theArgs.end());
  std::vector<char*> anArgv;
  for (std::string& anArg : anArgs)
  {
    anArgv.push_back (&anArg[0]);
  }
  anArgv.push_back (nullptr);
  pid_t aChild = 0;
  if (::posix_spawn (&aChild, anArgv[0], nullptr, nullptr, anArgv.data(), environ) != 0)
  {
    return 0.0;
  }
  int    aStatus = 0;
  rusage aUsage {};
  if (::wait4 (aChild, &aStatus, 0, &aUsage) != aChild || !WIFEXITED (aStatus) || WEXITSTATUS (aStatus) != 0)
  {
    return 0.0;
  }
  return static_cast<double> (aUsage.ru_maxrss) / 1024.0;
}

//! Converts the document to .xbf and to each mesh output and page; the counters hold each
//! peak and its ratio to the .xbf conversion's, and "ratio" the largest of those ratios.
void Peaks (benchmark::State& theState, const std::function<void (test::DocumentBuilder&)>& theBuild)
{
  const test::ScratchDirectory aDir;
  const std::string            aSource = aDir.Path() + "/source.xbf";
  WriteDocument (theBuild, aSource);
  for (auto _ : theState)
  {
    const double anXbf               = ProgramPeak ({"convert", "-q", aSource, aDir.Path() + "/out.xbf"});
    theState.counters["xbf_peak_mb"] = anXbf;
    double aLargest                  = 0.0;
    for (const char* aFormat : {"glb", "gltf", "obj", "stl", "html"})
    {
      const std::string anOut  = aDir.Path() + "/out." + aFormat;
      const double      aPeak  = std::string (aFormat) == "html" ? ProgramPeak ({"view", "-q", aSource, "-o", anOut})
                                                                 : ProgramPeak ({"convert", "-q", aSource, anOut});
      const double      aRatio = anXbf > 0.0 && aPeak > 0.0 ? aPeak / anXbf : 0.0;
      theState.counters[std::string (aFormat) + "_peak_mb"] = aPeak;
      theState.counters[std::string (aFormat) + "_vs_xbf"]  = aRatio;
      aLargest                                              = aPeak > 0.0 ? std::max (aLargest, aRatio) : 1.0e9;
    }
    theState.counters["ratio"]      = aLargest;
    theState.counters["goal_ratio"] = 2.0;
  }
}

void DeepChain (benchmark::State& theState)
{
  Peaks (theState, [] (test::DocumentBuilder& theDoc) {
    TDF_Label aBelow = theDoc.Color (theDoc.Box ("part"), test::Srgb (1.0, 0.0, 0.0));
    for (size_t aLevel = 100000; aLevel > 0; --aLevel)
    {
      const TDF_Label anAssembly = theDoc.Assembly (("level " + std::to_string (aLevel)).c_str());
      theDoc.Component (anAssembly, aBelow, test::Translation (1.0, 0.0, 0.0));
      aBelow = anAssembly;
    }
  });
}

void WideAssembly (benchmark::State& theState)
{
  Peaks (theState, [] (test::DocumentBuilder& theDoc) {
    const TDF_Label aPart      = theDoc.Color (theDoc.Box ("part"), test::Srgb (0.0, 0.5, 1.0));
    const TDF_Label anAssembly = theDoc.Assembly ("wide");
    for (size_t aComponent = 0; aComponent < 1000000; ++aComponent)
    {
      theDoc.Component (
        anAssembly, aPart,
        test::Translation (static_cast<double> (aComponent % 1000) * 20.0, static_cast<double> (aComponent / 1000) * 20.0, 0.0));
    }
  });
}

} // namespace

void QuorinBench_MeshMemory::Register()
{
  benchmark::RegisterBenchmark ("deep/mesh_outputs_peak", &DeepChain)->Iterations (1)->Unit (benchmark::kMillisecond);
  benchmark::RegisterBenchmark ("wide/mesh_outputs_peak", &WideAssembly)->Iterations (1)->Unit (benchmark::kMillisecond);
}

} // namespace bench
} // namespace quorin
