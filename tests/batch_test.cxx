// Copyright (c) QuorinXDE developers.

// `quorinxde batch` run as a user runs it, on real files: a directory of good and bad
// inputs, crashing and hanging workers, shards, lists, conversions into an output directory,
// and a run spread over GNU parallel.

#include <QuorinTest_Corpus.hxx>
#include <QuorinTest_DiffJson.hxx>
#include <QuorinTest_Process.hxx>
#include <QuorinTest_SyntheticDocument.hxx>

#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace quorin::test;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

namespace {

// Runs the tool's `batch` subcommand as a child process and checks its exit status, its standard
// streams and the JSON records it writes, one per line. RunBatch starts the process in an
// environment built for it, ParseRecords turns the output into JSON, and ByPath or Comparable then
// makes the order in which the records arrive irrelevant. ExpectSchema checks the shape of a
// record, the tests its values. Tests that need a crashing, hanging or recording worker write a
// shell script first and name it in QUORINXDE_BATCH_WORKER. The BatchMixedTest cases read one
// finished run through static pointers, so they must not change it; the BatchCorpusTest fixtures
// build a fresh directory for each test.
const std::string THE_SOURCE      = QUORINXDE_SOURCE_DIR;
const std::string THE_SAMPLE_STEP = THE_SOURCE + "/data/sample-assembly.step";
const std::string THE_SAMPLE_XBF  = THE_SOURCE + "/data/sample-assembly.xbf";
const std::string THE_SCHEMA      = "quorinxde-batch/1";

using Environment = std::map<std::string, std::string>;

// Starts from an empty map, so PATH and, where set, TMPDIR are the only variables taken over from
// the test's own environment. The fallback is needed because getenv returns null for an unset
// variable and a std::string cannot be made from null.
Environment ToolEnvironment()
{
  const char* aPath = std::getenv ("PATH");
  const char* aTemp = std::getenv ("TMPDIR");
  Environment anEnv {{"PATH", aPath != nullptr ? aPath : "/usr/bin:/bin"}};
  if (aTemp != nullptr)
  {
    anEnv["TMPDIR"] = aTemp;
  }
  return anEnv;
}

ProcessResult RunBatch (const std::vector<std::string>& theArgs,
                        const Environment&              theExtra  = Environment(),
                        ErrorStream                     theStream = ErrorStream::Pipe)
{
  Environment anEnv = ToolEnvironment();
  anEnv.insert (theExtra.begin(), theExtra.end());
  std::vector<std::string> anArgs {"batch"};
  anArgs.insert (anArgs.end(), theArgs.begin(), theArgs.end());
  return RunProcess (QUORINXDE_TOOL, anArgs, anEnv, theStream);
}

// Each line has to be a complete JSON document. An empty text gives no records, while a blank line
// or stray text makes Json::parse throw, which ends the test as failed.
std::vector<Json> ParseRecords (const std::string& theLines)
{
  std::vector<Json>  aRecords;
  std::istringstream aStream (theLines);
  for (std::string aLine; std::getline (aStream, aLine);)
  {
    aRecords.push_back (Json::parse (aLine));
  }
  return aRecords;
}

std::map<std::string, Json> ByPath (const std::vector<Json>& theRecords)
{
  std::map<std::string, Json> aByPath;
  for (const Json& aRecord : theRecords)
  {
    // A second record for the same path is reported but does not stop the test; the map keeps the
    // first one. A record without "path" makes at() throw.
    EXPECT_TRUE (aByPath.emplace (aRecord.at ("path").get<std::string>(), aRecord).second)
      << "two records for " << aRecord.at ("path");
  }
  return aByPath;
}

//! The record without what changes from run to run.
Json WithoutTimings (Json theRecord)
{
  theRecord.erase ("timings");
  return theRecord;
}

//! The records, timings left out, sorted by path: what runs of the same batch share.
std::vector<Json> Comparable (const std::vector<Json>& theRecords)
{
  std::vector<Json> aComparable;
  for (const Json& aRecord : theRecords)
  {
    aComparable.push_back (WithoutTimings (aRecord));
  }
  // Concatenated shards list their records shard by shard, a whole run in another order, so both
  // are sorted before they are compared. A record too many still shows, since the vectors then
  // differ in size.
  std::sort (aComparable.begin(), aComparable.end(), [] (const Json& theLeft, const Json& theRight) {
    return theLeft.at ("path").get<std::string>() < theRight.at ("path").get<std::string>();
  });
  return aComparable;
}

//! The documented hash of a path: 64-bit FNV-1a over its bytes.
uint64_t PathHash (const std::string& thePath)
{
  // An empty path hashes to this start value, as the loop then does nothing.
  uint64_t aHash = 14695981039346656037ULL;
  for (const char aChar : thePath)
  {
    // The cast matters for bytes above 127: where char is signed, 0xC3 would otherwise be widened
    // to a negative number and flip the upper 56 bits too. The product is meant to wrap modulo
    // 2^64, which unsigned arithmetic guarantees.
    aHash = (aHash ^ static_cast<unsigned char> (aChar)) * 1099511628211ULL;
  }
  return aHash;
}

bool IsStringOrNull (const Json& theValue)
{
  return theValue.is_string() || theValue.is_null();
}

//! The documented keys of a record, each of its type, and no others.
void ExpectSchema (const Json& theRecord)
{
  ASSERT_TRUE (theRecord.is_object()) << theRecord;
  const std::set<std::string> aRequired {"schema",    "path",   "command", "output",  "status",
                                         "exit_code", "signal", "message", "timings", "result"};
  std::set<std::string>       aKeys;
  for (auto anItem = theRecord.begin(); anItem != theRecord.end(); ++anItem)
  {
    aKeys.insert (anItem.key());
  }
  std::set<std::string> anAllowed = aRequired;
  anAllowed.insert ("diff");
  EXPECT_TRUE (std::includes (aKeys.begin(), aKeys.end(), aRequired.begin(), aRequired.end())) << theRecord;
  EXPECT_TRUE (std::includes (anAllowed.begin(), anAllowed.end(), aKeys.begin(), aKeys.end())) << theRecord;
  EXPECT_EQ (theRecord.value ("schema", ""), THE_SCHEMA);
  EXPECT_TRUE (theRecord["path"].is_string());
  EXPECT_THAT (theRecord.value ("command", ""), ::testing::AnyOf ("stats", "convert"));
  EXPECT_TRUE (IsStringOrNull (theRecord["output"]));
  EXPECT_THAT (theRecord.value ("status", ""), ::testing::AnyOf ("ok", "failed", "crashed", "timeout", "differs"));
  EXPECT_TRUE (theRecord["exit_code"].is_number_integer() || theRecord["exit_code"].is_null());
  EXPECT_TRUE (IsStringOrNull (theRecord["signal"]));
  EXPECT_TRUE (theRecord["message"].is_string());
  ASSERT_TRUE (theRecord["timings"].is_object());
  for (const Json& aSeconds : theRecord["timings"])
  {
    EXPECT_TRUE (aSeconds.is_number() && aSeconds.get<double>() >= 0.0) << theRecord;
  }
  if (theRecord["status"] == "crashed")
  {
    EXPECT_TRUE (theRecord["signal"].is_string()) << theRecord;
  }
  else if (theRecord["status"] != "timeout")
  {
    EXPECT_TRUE (theRecord["signal"].is_null()) << theRecord;
  }
  EXPECT_EQ (theRecord["status"] == "ok", theRecord["exit_code"] == 0) << theRecord;
}

//! A worker that runs the real program but crashes on inputs whose name ends in
//! ".crash.step" and hangs on those ending in ".hang.step" (its process number written
//! beside the input first), as a worker that meets a fault Open CASCADE cannot contain or
//! an endless loop would.
std::string WriteFaultyWorker (const std::string& theDirectory)
{
  const std::string aPath = theDirectory + "/faulty-worker";
  WriteFile (aPath, "#!/bin/sh\n"
                    "for anArg; do aLast=$anArg; done\n"
                    "case \"$aLast\" in\n"
                    "  *.crash.step) kill -s SEGV $$ ;;\n"
                    "  *.hang.step) echo $$ > \"$aLast.pid\"; exec sleep 600 ;;\n"
                    "esac\n"
                    "exec '" QUORINXDE_TOOL "' \"$@\"\n");
  ::chmod (aPath.c_str(), 0755);
  return aPath;
}

//! A worker that only appends the arguments it was given, one line a run, to the file
//! "arguments" of the directory: no reading, whose time could meet a short --timeout.
std::string WriteRecordingWorker (const std::string& theDirectory)
{
  const std::string aPath = theDirectory + "/recording-worker";
  WriteFile (aPath, "#!/bin/sh\n"
                    "echo \"$*\" >> '"
                      + theDirectory + "/arguments'\n");
  ::chmod (aPath.c_str(), 0755);
  return aPath;
}

//! A STEP assembly whose parts are in files of their own, written in theWork, moved to
//! thePath without them, as an assembly copied without the files it refers to.
void WriteMissingReferences (const std::string& theWork, const std::string& thePath)
{
  // The writer gets a directory of its own, so that the part files stay behind when the assembly
  // is moved out. As mkdir fails on an existing directory, this can be called once for each
  // theWork.
  const std::string aWork = theWork + "/references";
  const std::string aName = "assembly.step";
  ASSERT_EQ (::mkdir (aWork.c_str(), 0700), 0);
  const opencascade::handle<TDocStd_Document> aDocument = ReadStep (THE_SAMPLE_STEP);
  ASSERT_FALSE (aDocument.IsNull());
  STEPCAFControl_Writer aWriter;
  // The third argument is a non-null string, which makes the writer put the parts in files of
  // their own. With its default, a null pointer, a single complete file would result and nothing
  // could go missing.
  ASSERT_TRUE (aWriter.Transfer (aDocument, STEPControl_AsIs, ""));
  ASSERT_EQ (aWriter.Write ((aWork + "/" + aName).c_str()), IFSelect_RetDone);
  // Only the assembly moves. rename works within one file system and does not create directories,
  // so theWork and thePath must share one and the parent of thePath must exist already.
  ASSERT_EQ (::rename ((aWork + "/" + aName).c_str(), thePath.c_str()), 0);
}

// A text shorter than theSize comes back whole, so a two-byte output compared with a four-byte
// magic is simply unequal.
std::string Prefix (const std::string& theText, size_t theSize)
{
  return theText.substr (0, std::min (theSize, theText.size()));
}

//! One input of the mixed directory: how it is made and what its record must say.
struct MixedCase
{
  std::string                                      myWhat;
  std::string                                      myName;     //!< below the directory
  std::string                                      myStatus;   //!< empty: any status, as long as there is a record
  int                                              myExitCode; //!< -1: null
  std::string                                      mySignal;   //!< empty: null
  std::string                                      myMessage;  //!< a part of the message
  std::function<void (const std::string& thePath)> myMake;
};

// GoogleTest finds this overload by the parameter's type and prints the case by its name in
// messages, instead of dumping the bytes of the struct. The other PrintTo functions below serve
// their case types in the same way.
void PrintTo (const MixedCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

// Returns a fresh table at each call; a file is made only when its myMake is run. The tests take
// their expected record count from this table, so a new case needs no other change. The last maker
// cuts its path at "/vault/": "/tmp/x/vault/references.step" gives "/tmp/x", which puts the
// left-behind parts outside the directory the batch walks. That name must stay the same as in
// SetUpTestSuite.
std::vector<MixedCase> MixedCases()
{
  return {
    {"Good", "good.step", "ok", 0, "", "", [] (const std::string& thePath) { WriteFile (thePath, ReadFile (THE_SAMPLE_STEP)); }},
    {"GoodNested", "sub/deeper/good.xbf", "ok", 0, "", "",
     [] (const std::string& thePath) { WriteFile (thePath, ReadFile (THE_SAMPLE_XBF)); }},
    {"Truncated", "truncated.stp", "failed", 2, "", "cannot read",
     [] (const std::string& thePath) {
       // Half the size, rounded down: a file of 1001 bytes keeps its first 500.
       const std::string aText = ReadFile (THE_SAMPLE_STEP);
       WriteFile (thePath, Prefix (aText, aText.size() / 2));
     }},
    {"Empty", "empty.step", "failed", 2, "", "empty", [] (const std::string& thePath) { WriteFile (thePath, ""); }},
    {"Crashing", "worker.crash.step", "crashed", -1, "SIGSEGV", "SIGSEGV",
     [] (const std::string& thePath) { WriteFile (thePath, ReadFile (THE_SAMPLE_STEP)); }},
    {"MissingReferences", "references.step", "ok", 0, "", "warning",
     [] (const std::string& thePath) { WriteMissingReferences (thePath.substr (0, thePath.rfind ("/vault/")), thePath); }},
  };
}

//! One batch over a directory of every mixed case, with the faulty worker, shared by the
//! cases' tests.
class BatchMixedTest : public ::testing::TestWithParam<MixedCase>
{
protected:
  static void SetUpTestSuite()
  {
    theScratch                   = new ScratchDirectory();
    const std::string aDirectory = theScratch->Path() + "/vault";
    ::mkdir (aDirectory.c_str(), 0700);
    ::mkdir ((aDirectory + "/sub").c_str(), 0700);
    ::mkdir ((aDirectory + "/sub/deeper").c_str(), 0700);
    for (const MixedCase& aCase : MixedCases())
    {
      aCase.myMake (aDirectory + "/" + aCase.myName);
    }
    WriteFile (aDirectory + "/notes.txt", "not a CAD file\n");
    const Environment aWorker {{"QUORINXDE_BATCH_WORKER", WriteFaultyWorker (theScratch->Path())}};
    theRun = new ProcessResult (RunBatch ({"--jobs", "3", aDirectory}, aWorker));
  }

  // Resetting the pointers leaves nothing dangling between the two suites that use this fixture,
  // each of which allocates its own pair.
  static void TearDownTestSuite()
  {
    delete theRun;
    delete theScratch;
    theRun     = nullptr;
    theScratch = nullptr;
  }

  // Valid only between SetUpTestSuite and TearDownTestSuite, since it dereferences theScratch.
  static std::string Directory() { return theScratch->Path() + "/vault"; }

  static ScratchDirectory* theScratch;
  static ProcessResult*    theRun;
};

ScratchDirectory* BatchMixedTest::theScratch = nullptr;
ProcessResult*    BatchMixedTest::theRun     = nullptr;

TEST_P (BatchMixedTest, EveryInputHasItsRecord)
{
  const MixedCase&                  aCase    = GetParam();
  const std::map<std::string, Json> aRecords = ByPath (ParseRecords (theRun->myOutput));
  const auto                        aRecord  = aRecords.find (Directory() + "/" + aCase.myName);
  ASSERT_NE (aRecord, aRecords.end()) << theRun->myOutput;
  const Json& aJson = aRecord->second;
  ExpectSchema (aJson);
  if (!aCase.myStatus.empty())
  {
    EXPECT_EQ (aJson["status"], aCase.myStatus) << aJson;
    EXPECT_EQ (aJson["exit_code"], aCase.myExitCode < 0 ? Json (nullptr) : Json (aCase.myExitCode)) << aJson;
    EXPECT_EQ (aJson["signal"], aCase.mySignal.empty() ? Json (nullptr) : Json (aCase.mySignal)) << aJson;
    EXPECT_THAT (aJson["message"].get<std::string>(), HasSubstr (aCase.myMessage));
  }
  EXPECT_EQ (aJson["command"], "stats");
  EXPECT_TRUE (aJson["output"].is_null());
  EXPECT_TRUE (aJson["timings"].contains ("stats")) << aJson;
  if (aJson["status"] == "ok")
  {
    EXPECT_EQ (aJson["result"].value ("schema", ""), "quorinxde-stats/1") << aJson;
    EXPECT_EQ (aJson["result"].value ("file", ""), Directory() + "/" + aCase.myName) << aJson;
  }
}

INSTANTIATE_TEST_SUITE_P (Inputs,
                          BatchMixedTest,
                          ::testing::ValuesIn (MixedCases()),
                          [] (const ::testing::TestParamInfo<MixedCase>& theInfo) { return theInfo.param.myWhat; });

// A plain TEST_F on a parameterized fixture: it has no parameter, so GetParam must not be called
// here.
TEST_F (BatchMixedTest, RunsOnAfterFailuresAndSaysSomeFailed)
{
  // 6 is the status of the whole run once some input did not succeed. It is apart from the exit
  // codes in the records, which are 0, 2 or null for these inputs.
  EXPECT_EQ (theRun->myExitCode, 6) << theRun->myError;
  // Standard error is a pipe here, so no progress line is expected, and the failures are told in
  // the records alone.
  EXPECT_EQ (theRun->myError, "");
  const std::map<std::string, Json> aRecords = ByPath (ParseRecords (theRun->myOutput));
  EXPECT_EQ (aRecords.size(), MixedCases().size()) << "only readable extensions, each once: " << theRun->myOutput;
  EXPECT_EQ (aRecords.count (Directory() + "/notes.txt"), 0u);
}

//! The corpus and the bundled samples in one directory of links, so that every shard has
//! some real files to read.
class BatchCorpusTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    myDirectory = myScratch.Path() + "/inputs";
    ::mkdir (myDirectory.c_str(), 0700);
    // The samples' outputs would have the same name: the XBF one goes below.
    ::mkdir ((myDirectory + "/storage").c_str(), 0700);
    // Pairs of link target and link name below myDirectory.
    std::vector<std::pair<std::string, std::string>> aLinks {{THE_SAMPLE_STEP, "sample-assembly.step"},
                                                             {THE_SAMPLE_XBF, "storage/sample-assembly.xbf"}};
    for (const std::string& aName : CorpusFiles())
    {
      aLinks.emplace_back (CorpusDirectory() + "/" + aName, aName);
    }
    for (const std::pair<std::string, std::string>& aLink : aLinks)
    {
      // symlink fails if the name is taken, so two inputs of the same name stop the set-up instead
      // of silently lowering the count.
      ASSERT_EQ (::symlink (aLink.first.c_str(), (myDirectory + "/" + aLink.second).c_str()), 0);
    }
    // The tests expect exactly this many records, so the batch has to follow links to files when
    // it walks the directory. Without corpus files the count is 2, the bundled samples.
    myCount = aLinks.size();
  }

  //! Runs the batch, which must succeed but for inputs whose conversion differs from them
  //! only in what the model does not hold (validation properties, for one), which --diff
  //! reports as "differs".
  std::vector<Json> Run (const std::vector<std::string>& theArgs)
  {
    const ProcessResult     aRun        = RunBatch (theArgs);
    const std::vector<Json> aRecords    = ParseRecords (aRun.myOutput);
    bool                    isDiffering = false;
    for (const Json& aRecord : aRecords)
    {
      if (aRecord.value ("status", "") == "differs")
      {
        isDiffering = true;
        EXPECT_EQ (ModelDifferences (aRecord["diff"]), "") << aRecord;
      }
    }
    EXPECT_EQ (aRun.myExitCode, isDiffering ? 6 : 0) << aRun.myError;
    EXPECT_EQ (aRun.myError, "");
    return aRecords;
  }

  // GoogleTest constructs a new fixture object for each test, so tests share neither this
  // directory nor the outputs in it.
  ScratchDirectory myScratch;
  std::string      myDirectory;
  size_t           myCount = 0;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time, next to the one from BatchCorpusTest.
class BatchShardTest : public BatchCorpusTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (BatchShardTest, ShardsPartitionTheInputs)
{
  const int               aCount = GetParam();
  const std::vector<Json> aWhole =
    Run ({"-q", "--command", "convert", "--out-dir", myScratch.Path() + "/out", "--to", "xbf", myDirectory});
  ASSERT_EQ (aWhole.size(), myCount);
  std::vector<Json> aShards;
  for (int aShard = 1; aShard <= aCount; ++aShard)
  {
    for (const Json& aRecord : Run ({"--shard", std::to_string (aShard) + "/" + std::to_string (aCount), "--command", "convert",
                                     "--out-dir", myScratch.Path() + "/out", "--to", "xbf", myDirectory}))
    {
      ExpectSchema (aRecord);
      // The share is the documented one, so that other tools can tell where a path goes.
      EXPECT_EQ (PathHash (aRecord["path"]) % static_cast<uint64_t> (aCount), static_cast<uint64_t> (aShard - 1));
      aShards.push_back (aRecord);
    }
  }
  // Every input in exactly one shard, with the record the whole batch gives it.
  EXPECT_EQ (Comparable (aShards), Comparable (aWhole));
}

INSTANTIATE_TEST_SUITE_P (Counts,
                          BatchShardTest,
                          ::testing::Values (1, 2, 3, 7),
                          [] (const ::testing::TestParamInfo<int>& theInfo) { return "Of" + std::to_string (theInfo.param); });

//! An output format of a converting batch, and whether its outputs read back as the input.
struct OutputCase
{
  std::string myExtension; //!< as --to takes it
  bool        isReadable;  //!< read back and diffed; else checked by its first bytes
  std::string myMagic;     //!< the first bytes of an output that is not read back
};

void PrintTo (const OutputCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myExtension;
}

class BatchOutputTest : public BatchCorpusTest, public ::testing::WithParamInterface<OutputCase>
{
};

TEST_P (BatchOutputTest, ConvertsIntoTheOutputDirectory)
{
  const OutputCase&        aCase       = GetParam();
  const std::string        anExtension = aCase.myExtension.substr (aCase.myExtension[0] == '.' ? 1 : 0);
  const std::string        anOut       = myScratch.Path() + "/converted/" + anExtension;
  std::vector<std::string> anArgs {"--command", "convert", "--out-dir", anOut, "--to", aCase.myExtension, myDirectory};
  if (aCase.isReadable)
  {
    anArgs.push_back ("--diff");
  }
  const std::vector<Json> aRecords = Run (anArgs);
  ASSERT_EQ (aRecords.size(), myCount);
  for (const Json& aRecord : aRecords)
  {
    ExpectSchema (aRecord);
    const std::string aPath = aRecord["path"];
    const std::string aStem = aPath.substr (myDirectory.size() + 1, aPath.rfind ('.') - myDirectory.size() - 1);
    EXPECT_EQ (aRecord["output"], anOut + "/" + aStem + "." + anExtension);
    if (aCase.isReadable)
    {
      // Run() checked that a conversion that differs lost only what the model does not hold.
      EXPECT_EQ (aRecord["status"], aRecord["diff"].value ("equal", false) ? "ok" : "differs") << aRecord;
      EXPECT_TRUE (aRecord["timings"].contains ("convert") && aRecord["timings"].contains ("diff")) << aRecord;
      const ProcessResult aTree = RunProcess (QUORINXDE_TOOL, {"tree", aRecord["output"]}, ToolEnvironment());
      EXPECT_EQ (aTree.myExitCode, 0) << aTree.myError;
    }
    else
    {
      EXPECT_EQ (aRecord["status"], "ok") << aRecord;
      EXPECT_EQ (Prefix (ReadFile (aRecord["output"]), aCase.myMagic.size()), aCase.myMagic) << aRecord;
    }
  }
}

INSTANTIATE_TEST_SUITE_P (Formats,
                          BatchOutputTest,
                          ::testing::Values (OutputCase {".xbf", true, ""}, OutputCase {"glb", false, "glTF"}),
                          [] (const ::testing::TestParamInfo<OutputCase>& theInfo) {
                            return theInfo.param.myExtension.substr (theInfo.param.myExtension[0] == '.' ? 1 : 0);
                          });

// The records go to the file instead of standard output, not to both. The input is a single file
// given directly, so one record is expected and the fixture's directory of links is not used.
TEST_F (BatchCorpusTest, JsonLinesFileTakesTheRecords)
{
  const std::string   aLines = myScratch.Path() + "/records.jsonl";
  const ProcessResult aRun   = RunBatch ({"--json-lines", aLines, THE_SAMPLE_STEP});
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_EQ (aRun.myOutput, "");
  const std::vector<Json> aRecords = ParseRecords (ReadFile (aLines));
  ASSERT_EQ (aRecords.size(), 1u);
  EXPECT_EQ (aRecords[0]["path"], THE_SAMPLE_STEP);
}

//! The recipe of docs/cli.md ("Scale-out"): the shards of a batch spread by GNU parallel, their records
//! concatenated.
TEST_F (BatchCorpusTest, GnuParallelShardsEqualOneRun)
{
  if (RunProcess ("/usr/bin/parallel", {"--version"}, ToolEnvironment()).myExitCode != 0)
  {
    GTEST_SKIP() << "GNU parallel is not installed (make deps installs it)";
  }
  const std::vector<std::string> aCommand {"--command", "convert", "--out-dir", myScratch.Path() + "/out",
                                           "--to",      "xbf",     "--diff",    myDirectory};
  const std::vector<Json>        aWhole = Run (aCommand);
  std::vector<std::string>       aParallel {"--will-cite", "--halt", "never", QUORINXDE_TOOL, "batch", "--shard", "{}/4"};
  aParallel.insert (aParallel.end(), aCommand.begin(), aCommand.end());
  aParallel.insert (aParallel.end(), {":::", "1", "2", "3", "4"});
  Environment anEnv        = ToolEnvironment();
  anEnv["HOME"]            = myScratch.Path();
  const ProcessResult aRun = RunProcess ("/usr/bin/parallel", aParallel, anEnv);
  // Its status is the number of shards that did not succeed: those with an input that differs.
  std::set<uint64_t> aDiffering;
  for (const Json& aRecord : aWhole)
  {
    if (aRecord["status"] != "ok")
    {
      aDiffering.insert (PathHash (aRecord["path"]) % 4);
    }
  }
  ASSERT_EQ (aRun.myExitCode, static_cast<int> (aDiffering.size())) << aRun.myError;
  EXPECT_EQ (Comparable (ParseRecords (aRun.myOutput)), Comparable (aWhole));
  EXPECT_EQ (aWhole.size(), myCount);
}

TEST (BatchTest, DiffOfALossyTripDiffers)
{
  const std::string aHidden = CorpusDirectory() + "/bug25381_test_assembly_invisible.step";
  if (CorpusDirectory().empty() || !PathExists (aHidden))
  {
    GTEST_SKIP() << CorpusMissingMessage();
  }
  // Open CASCADE's STEP writer cannot write a hidden component without a colour hidden.
  const ScratchDirectory aScratch;
  const ProcessResult aRun = RunBatch ({"--command", "convert", "--out-dir", aScratch.Path(), "--to", "step", "--diff", aHidden});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::vector<Json> aRecords = ParseRecords (aRun.myOutput);
  ASSERT_EQ (aRecords.size(), 1u);
  ExpectSchema (aRecords[0]);
  EXPECT_EQ (aRecords[0]["status"], "differs");
  EXPECT_EQ (aRecords[0]["exit_code"], 4);
  EXPECT_EQ (aRecords[0]["diff"].value ("equal", true), false) << aRecords[0];
}

TEST (BatchTest, UnwritableJsonLinesFailsBeforeAnyInput)
{
  const ScratchDirectory aScratch;
  // The directory "missing" is not created for the records file, unlike the output directory of a
  // conversion.
  const ProcessResult    aRun = RunBatch ({"--json-lines", aScratch.Path() + "/missing/records.jsonl", "--command", "convert",
                                           "--out-dir", aScratch.Path() + "/out", "--to", "xbf", THE_SAMPLE_STEP});
  EXPECT_EQ (aRun.myExitCode, 3);
  EXPECT_THAT (aRun.myError, HasSubstr ("cannot write " + aScratch.Path() + "/missing/records.jsonl"));
  // The absent output directory is the evidence that no conversion had begun when the run gave up.
  EXPECT_FALSE (PathExists (aScratch.Path() + "/out"));
}

// Past the file size limit the batch was ended by SIGXFSZ (153) with its last record cut
// mid-line; now it fails with status 3 and the file ends with its last whole record.
TEST (BatchTest, RecordsPastTheFileSizeLimitEndWithAWholeRecord)
{
  const ScratchDirectory aScratch;
  const std::string      aRecords = aScratch.Path() + "/records.jsonl";
  // Room for a few records of about 600 bytes: the shell counts the limit in blocks of 512.
  std::string aCommand =
    "ulimit -f 4; exec '" + std::string (QUORINXDE_TOOL) + "' batch -q --jobs 1 --json-lines '" + aRecords + "'";
  for (int anInput = 0; anInput < 4; ++anInput)
  {
    aCommand += " '" + THE_SAMPLE_STEP + "' '" + THE_SAMPLE_XBF + "'";
  }
  const ProcessResult aRun = RunProcess ("/bin/sh", {"-c", aCommand}, ToolEnvironment());
  EXPECT_EQ (aRun.myExitCode, 3) << aRun.myError;
  EXPECT_EQ (aRun.myError, "quorinxde: cannot write " + aRecords + ": File too large\n");
  const std::string aWritten = ReadFile (aRecords);
  ASSERT_FALSE (aWritten.empty());
  EXPECT_EQ (aWritten.back(), '\n');
  const std::vector<Json> aWhole = ParseRecords (aWritten);
  EXPECT_GE (aWhole.size(), 1u);
  EXPECT_LT (aWhole.size(), 8u);
  for (const Json& aRecord : aWhole)
  {
    ExpectSchema (aRecord);
  }
}

TEST (BatchTest, StrictFailsAnInputWithWarnings)
{
  const ScratchDirectory aScratch;
  const std::string      anInput = aScratch.Path() + "/vault/references.step";
  // Made first, because WriteMissingReferences renames the assembly into it. The parts remain in
  // "references" next to it.
  ASSERT_EQ (::mkdir ((aScratch.Path() + "/vault").c_str(), 0700), 0);
  WriteMissingReferences (aScratch.Path(), anInput);
  // The same kind of file is "ok" with a warning in the mixed directory; --strict alone turns it
  // into a failure with exit code 2. The sample next to it shows that an input without warnings is
  // unaffected.
  const ProcessResult aRun = RunBatch ({"--strict", anInput, THE_SAMPLE_STEP});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::map<std::string, Json> aRecords = ByPath (ParseRecords (aRun.myOutput));
  ASSERT_EQ (aRecords.size(), 2u) << aRun.myOutput;
  EXPECT_EQ (aRecords.at (anInput)["status"], "failed");
  EXPECT_EQ (aRecords.at (anInput)["exit_code"], 2);
  EXPECT_EQ (aRecords.at (THE_SAMPLE_STEP)["status"], "ok");
}

TEST (BatchTest, ListNamesTheInputs)
{
  const ScratchDirectory aScratch;
  WriteFile (aScratch.Path() + "/inputs.txt",
             THE_SAMPLE_STEP + "\r\n\n" + THE_SAMPLE_XBF + "\n" + aScratch.Path() + "/missing.step\n");
  const ProcessResult aRun = RunBatch ({"@" + aScratch.Path() + "/inputs.txt"});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::map<std::string, Json> aRecords = ByPath (ParseRecords (aRun.myOutput));
  ASSERT_EQ (aRecords.size(), 3u) << aRun.myOutput;
  EXPECT_EQ (aRecords.at (THE_SAMPLE_STEP)["status"], "ok") << aRun.myOutput;
  EXPECT_EQ (aRecords.at (THE_SAMPLE_XBF)["status"], "ok");
  EXPECT_EQ (aRecords.at (aScratch.Path() + "/missing.step")["exit_code"], 2);
}

TEST (BatchTest, HangingWorkerIsKilledAtItsDeadline)
{
  const ScratchDirectory aScratch;
  const std::string      aHanging  = aScratch.Path() + "/input.hang.step";
  const std::string      aCrashing = aScratch.Path() + "/input.crash.step";
  WriteFile (aHanging, ReadFile (THE_SAMPLE_STEP));
  WriteFile (aCrashing, ReadFile (THE_SAMPLE_STEP));
  const Environment   aWorker {{"QUORINXDE_BATCH_WORKER", WriteFaultyWorker (aScratch.Path())}};
  const ProcessResult aRun = RunBatch ({"--timeout", "0.2", "--jobs", "1", aHanging, aCrashing}, aWorker);
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::map<std::string, Json> aRecords = ByPath (ParseRecords (aRun.myOutput));
  ASSERT_EQ (aRecords.size(), 2u) << aRun.myOutput;
  const Json& aRecord = aRecords.at (aHanging);
  ExpectSchema (aRecord);
  EXPECT_EQ (aRecord["status"], "timeout");
  EXPECT_EQ (aRecord["signal"], "SIGKILL");
  EXPECT_THAT (aRecord["message"].get<std::string>(), HasSubstr ("--timeout 0.2"));
  EXPECT_EQ (aRecords.at (aCrashing)["status"], "crashed");
}

TEST (BatchTest, TimeoutZeroGivesTheWorkersNoDeadline)
{
  const ScratchDirectory aScratch;
  const ProcessResult    aRun =
    RunBatch ({"--timeout", "0", THE_SAMPLE_STEP}, {{"QUORINXDE_BATCH_WORKER", WriteRecordingWorker (aScratch.Path())}});
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError << aRun.myOutput;
  const std::string anArguments = ReadFile (aScratch.Path() + "/arguments");
  EXPECT_THAT (anArguments, HasSubstr ("-- "));
  EXPECT_THAT (anArguments, ::testing::Not (HasSubstr ("--timeout")));
}

//! An input that makes Open CASCADE's reader run for ever, and how it is made.
struct LoopingInput
{
  std::string                                                                       myWhat;
  std::string                                                                       myName;
  std::function<void (const std::string& theDirectory, const std::string& thePath)> myMake;
};

void PrintTo (const LoopingInput& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class BatchLoopingInputTest : public ::testing::TestWithParam<LoopingInput>
{
};

// Each of these kept its worker, and so the batch, running for ever: the batch gives every
// worker a deadline unless told otherwise (the default, 600 seconds, is checked with the
// options passed on; a short one here).
TEST_P (BatchLoopingInputTest, IsEndedByTheWorkersDeadline)
{
  const ScratchDirectory aScratch;
  const std::string      anInput = aScratch.Path() + "/" + GetParam().myName;
  GetParam().myMake (aScratch.Path(), anInput);
  const ProcessResult aRun = RunBatch ({"--timeout", "1", anInput});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::vector<Json> aRecords = ParseRecords (aRun.myOutput);
  ASSERT_EQ (aRecords.size(), 1u) << aRun.myOutput;
  ExpectSchema (aRecords.front());
  EXPECT_EQ (aRecords.front()["status"], "timeout") << aRun.myOutput;
}

INSTANTIATE_TEST_SUITE_P (
  Inputs,
  BatchLoopingInputTest,
  ::testing::Values (
    LoopingInput {
      "XmlCharacterDataInTheShapes", "loop.xml",
      [] (const std::string& theDirectory, const std::string& thePath) {
        // Open CASCADE's XML reader never returns from a CDATA section opened there.
        const std::string aSample = theDirectory + "/sample.xml";
        ASSERT_EQ (RunProcess (QUORINXDE_TOOL, {"convert", "-q", THE_SAMPLE_XBF, aSample}, ToolEnvironment()).myExitCode, 0);
        std::string  aContent = ReadFile (aSample);
        const size_t aShapes  = aContent.find ("<shapes>");
        ASSERT_NE (aShapes, std::string::npos);
        WriteFile (thePath, aContent.insert (aShapes + 8, "<![CDATA["));
      }},
    LoopingInput {"BrepCutInItsGeometry", "loop.brep",
                  [] (const std::string&, const std::string& thePath) {
                    const std::string aSample  = "/usr/share/opencascade/data/occ/face1.brep";
                    const std::string aContent = ReadFile (aSample);
                    ASSERT_GT (aContent.size(), 1400u) << aSample << " (Debian's occt-misc) is missing";
                    WriteFile (thePath, aContent.substr (0, 1400));
                  }},
    LoopingInput {"StepWithHugeNumbers", "loop.step",
                  [] (const std::string&, const std::string& thePath) {
                    // Five coordinates of the sample's geometry made 1.E400, beyond a double.
                    std::string      aContent = ReadFile (THE_SAMPLE_STEP);
                    const std::regex aNumber ("([(,])(-?[0-9]+\\.[0-9]*(E[-+]?[0-9]+)?)(?=[,)])");
                    size_t           aFrom = aContent.find ("DATA;");
                    ASSERT_NE (aFrom, std::string::npos);
                    for (int aCount = 0; aCount < 105; ++aCount)
                    {
                      std::smatch aMatch;
                      ASSERT_TRUE (std::regex_search (aContent.cbegin() + static_cast<std::ptrdiff_t> (aFrom), aContent.cend(),
                                                      aMatch, aNumber));
                      const size_t aStart = aFrom + static_cast<size_t> (aMatch.position (2));
                      if (aCount >= 100)
                      {
                        aContent.replace (aStart, static_cast<size_t> (aMatch.length (2)), "1.E400");
                      }
                      aFrom = aStart + 1;
                    }
                    WriteFile (thePath, aContent);
                  }}),
  [] (const ::testing::TestParamInfo<LoopingInput>& theInfo) { return theInfo.param.myWhat; });

// A signal sent to the batch's process alone, as `kill PID` or a service manager sends it,
// ends the batch with its status and stops the workers it started rather than leaving them
// to run on.
TEST (BatchTest, SignalToTheBatchAloneStopsItsWorkers)
{
  const ScratchDirectory aScratch;
  const std::string      aHanging = aScratch.Path() + "/input.hang.step";
  WriteFile (aHanging, ReadFile (THE_SAMPLE_STEP));
  Environment anEnv               = ToolEnvironment();
  anEnv["QUORINXDE_BATCH_WORKER"] = WriteFaultyWorker (aScratch.Path());
  anEnv["PID_FILE"]               = aHanging + ".pid";
  const std::string aScript =
    "\"$@\" > /dev/null & aBatch=$!\n"
    "aTries=0\n"
    "while [ ! -s \"$PID_FILE\" ] && [ $aTries -lt 400 ]; do sleep 0.05; aTries=$((aTries + 1)); done\n"
    "kill -TERM $aBatch\n"
    "wait $aBatch; echo \"status=$?\"\n"
    "if kill -0 \"$(cat \"$PID_FILE\")\" 2>/dev/null; then echo worker=running; else echo worker=gone; fi\n";
  const ProcessResult aRun =
    RunProcess ("/bin/sh", {"-c", aScript, "sh", QUORINXDE_TOOL, "batch", "--jobs", "1", aHanging}, anEnv);
  EXPECT_EQ (aRun.Value ("status"), "143") << aRun.myOutput << aRun.myError;
  EXPECT_EQ (aRun.Value ("worker"), "gone") << aRun.myOutput << aRun.myError;
  EXPECT_THAT (aRun.myError, HasSubstr ("stopped by SIGTERM")) << aRun.myError;
}

// SIGTERM to a batch of conversions killed its workers 1.5 seconds later, while their own
// ending, waiting for a writer that does not look at the stop, took longer: each left its
// private directory with the half-written output in the output directory.
TEST (BatchTest, SignalDuringTheWritesLeavesNothingInTheOutputDirectory)
{
  const ScratchDirectory aScratch;
  const std::string      anInput = aScratch.Path() + "/big.xbf";
  WriteSyntheticDocument (SyntheticParameters::Medium(), anInput);
  const std::string anOut = aScratch.Path() + "/out";
  Environment       anEnv = ToolEnvironment();
  anEnv["OUT"]            = anOut;
  // The batch is signalled once a worker's private directory beside its output exists.
  const std::string aScript =
    "\"$@\" > /dev/null & aBatch=$!\n"
    "aTries=0\n"
    "while ! ls -a \"$OUT\" 2>/dev/null | grep -q '^\\.quorinxde-' && [ $aTries -lt 2000 ]; do sleep 0.01; aTries=$((aTries + 1)); done\n"
    "kill -TERM $aBatch\n"
    "wait $aBatch; echo \"status=$?\"\n"
    "echo \"left=$(ls -a \"$OUT\" | grep -c '^\\.quorinxde-')\"\n";
  std::vector<std::string> anArgs {"-c",      aScript,     "sh",  QUORINXDE_TOOL, "batch", "-q",     "--command",
                                   "convert", "--out-dir", anOut, "--to",         "glb",   "--jobs", "2"};
  for (int aCopy = 0; aCopy < 4; ++aCopy)
  {
    anArgs.push_back (anInput);
  }
  const ProcessResult aRun = RunProcess ("/bin/sh", anArgs, anEnv);
  EXPECT_EQ (aRun.Value ("status"), "143") << aRun.myOutput << aRun.myError;
  EXPECT_EQ (aRun.Value ("left"), "0") << aRun.myOutput << aRun.myError;
}

// A LIST line holding a NUL byte gave the worker the name up to it, and its record named a
// file that was never read.
TEST (BatchTest, ListLineWithANulByteFailsTheBatch)
{
  const ScratchDirectory aScratch;
  const std::string      aList = aScratch.Path() + "/inputs.txt";
  WriteFile (aList, THE_SAMPLE_STEP + "\n" + THE_SAMPLE_XBF + std::string (1, '\0') + ".step\n");
  const ProcessResult aRun = RunBatch ({"@" + aList});
  EXPECT_EQ (aRun.myExitCode, 2) << aRun.myError;
  EXPECT_EQ (aRun.myOutput, "");
  EXPECT_EQ (aRun.myError, "quorinxde: cannot read list " + aList + ": line 2 holds a NUL byte, which no file name can\n");
}

// A worker's whole standard error was held, and its last line copied into the record: a
// worker writing 200 MB on one line made a record of 200 MB.
TEST (BatchTest, WorkersLongStandardErrorMakesAShortRecord)
{
  const ScratchDirectory aScratch;
  const std::string      aWorker = aScratch.Path() + "/noisy-worker";
  WriteFile (aWorker, "#!/bin/sh\n"
                      "head -c 20000000 /dev/zero | tr '\\0' x >&2\n"
                      "exit 2\n");
  ::chmod (aWorker.c_str(), 0755);
  const ProcessResult aRun = RunBatch ({THE_SAMPLE_STEP}, {{"QUORINXDE_BATCH_WORKER", aWorker}});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  EXPECT_LT (aRun.myOutput.size(), 16u * 1024u);
  const std::vector<Json> aRecords = ParseRecords (aRun.myOutput);
  ASSERT_EQ (aRecords.size(), 1u);
  EXPECT_EQ (aRecords.front()["status"], "failed");
  EXPECT_THAT (aRecords.front()["message"].get<std::string>(), ::testing::MatchesRegex ("x+\\.\\.\\. \\([0-9]+ bytes more\\)"));
}

// With 64 descriptors and 40 workers asked for, most inputs failed "Too many open files".
TEST (BatchTest, JobsAreBoundedByTheLimitOfOpenFiles)
{
  const ScratchDirectory aScratch;
  const std::string      aWorker = aScratch.Path() + "/quick-worker";
  WriteFile (aWorker, "#!/bin/sh\n"
                      "sleep 0.05; echo '{}'\n");
  ::chmod (aWorker.c_str(), 0755);
  std::string aCommand = "ulimit -Sn 64; ulimit -Hn 64; exec '" + std::string (QUORINXDE_TOOL) + "' batch -q --jobs 40";
  for (int anInput = 0; anInput < 60; ++anInput)
  {
    aCommand += " '" + THE_SAMPLE_STEP + "'";
  }
  Environment anEnv               = ToolEnvironment();
  anEnv["QUORINXDE_BATCH_WORKER"] = aWorker;
  const ProcessResult aRun        = RunProcess ("/bin/sh", {"-c", aCommand}, anEnv);
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_THAT (aRun.myError, HasSubstr ("not 40: the limit of open files (64) leaves room for no more"));
  const std::vector<Json> aRecords = ParseRecords (aRun.myOutput);
  EXPECT_EQ (aRecords.size(), 60u);
  for (const Json& aRecord : aRecords)
  {
    EXPECT_EQ (aRecord["status"], "ok") << aRecord;
  }
}

TEST (BatchTest, WorkerThatCannotStartFailsEachInput)
{
  // The missing worker is reported once for each input, as a record with status "failed", instead
  // of ending the batch at the first one.
  const ProcessResult aRun = RunBatch ({THE_SAMPLE_STEP, THE_SAMPLE_XBF}, {{"QUORINXDE_BATCH_WORKER", "/nonexistent/worker"}});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::vector<Json> aRecords = ParseRecords (aRun.myOutput);
  ASSERT_EQ (aRecords.size(), 2u) << aRun.myOutput;
  for (const Json& aRecord : aRecords)
  {
    ExpectSchema (aRecord);
    EXPECT_EQ (aRecord["status"], "failed");
    EXPECT_THAT (aRecord["message"].get<std::string>(), HasSubstr ("cannot start /nonexistent/worker"));
  }
}

TEST (BatchTest, NeverOverwritesAnInput)
{
  const ScratchDirectory aScratch;
  const std::string      anInput = aScratch.Path() + "/part.step";
  const std::string      aText   = ReadFile (THE_SAMPLE_STEP);
  WriteFile (anInput, aText);
  // The output directory is the input directory and the format stays STEP, so the output of
  // part.step would be part.step itself.
  const ProcessResult aRun = RunBatch ({"--command", "convert", "--out-dir", aScratch.Path(), "--to", "step", aScratch.Path()});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::vector<Json> aRecords = ParseRecords (aRun.myOutput);
  ASSERT_EQ (aRecords.size(), 1u);
  ExpectSchema (aRecords[0]);
  EXPECT_EQ (aRecords[0]["status"], "failed");
  EXPECT_THAT (aRecords[0]["message"].get<std::string>(), HasSubstr ("is an input of the batch"));
  // The file is compared byte by byte with the text it was written from, so a truncated or
  // rewritten input would show even if the record looked right.
  EXPECT_EQ (ReadFile (anInput), aText);
}

TEST (BatchTest, TwoInputsOfOneOutputConvertOnce)
{
  const ScratchDirectory aScratch;
  ::mkdir ((aScratch.Path() + "/in").c_str(), 0700);
  WriteFile (aScratch.Path() + "/in/part.step", ReadFile (THE_SAMPLE_STEP));
  WriteFile (aScratch.Path() + "/in/part.xbf", ReadFile (THE_SAMPLE_XBF));
  const ProcessResult aRun =
    RunBatch ({"--command", "convert", "--out-dir", aScratch.Path() + "/out", "--to", "xml", aScratch.Path() + "/in"});
  EXPECT_EQ (aRun.myExitCode, 6) << aRun.myError;
  const std::map<std::string, Json> aRecords = ByPath (ParseRecords (aRun.myOutput));
  ASSERT_EQ (aRecords.size(), 2u);
  EXPECT_EQ (aRecords.at (aScratch.Path() + "/in/part.step")["status"], "ok");
  EXPECT_THAT (aRecords.at (aScratch.Path() + "/in/part.xbf")["message"].get<std::string>(),
               HasSubstr ("the output of another input"));
}

//! A global option of the batch and the arguments its workers must be given for it.
struct PassedCase
{
  std::string              myWhat;
  std::vector<std::string> myOption;
  std::string              myWorkerArguments; //!< a part of the worker's command line
};

void PrintTo (const PassedCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class BatchPassedOptionTest : public ::testing::TestWithParam<PassedCase>
{
};

TEST_P (BatchPassedOptionTest, ReachesEveryWorker)
{
  const ScratchDirectory   aScratch;
  std::vector<std::string> anArgs = GetParam().myOption;
  anArgs.insert (anArgs.end(), {THE_SAMPLE_STEP, THE_SAMPLE_XBF});
  const ProcessResult aRun = RunBatch (anArgs, {{"QUORINXDE_BATCH_WORKER", WriteRecordingWorker (aScratch.Path())}});
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError << aRun.myOutput;
  std::istringstream aLines (ReadFile (aScratch.Path() + "/arguments"));
  size_t             aCount = 0;
  for (std::string aLine; std::getline (aLines, aLine); ++aCount)
  {
    EXPECT_THAT (aLine, HasSubstr (GetParam().myWorkerArguments));
    EXPECT_THAT (aLine, HasSubstr ("-- "));
  }
  EXPECT_EQ (aCount, 2u);
}

INSTANTIATE_TEST_SUITE_P (Options,
                          BatchPassedOptionTest,
                          ::testing::Values (PassedCase {"QuietJson", {}, "stats -q --json"},
                                             PassedCase {"Strict", {"--strict"}, "--strict"},
                                             PassedCase {"Format", {"--format", "STEP"}, "--format step"},
                                             PassedCase {"NoHealing", {"--no-healing"}, "--no-healing"},
                                             PassedCase {"CodePage", {"--codepage", "cp1252"}, "--codepage CP1252"},
                                             PassedCase {"Timeout", {"--timeout", "30.5"}, "--timeout 30.5 "},
                                             PassedCase {"ShortTimeout", {"--timeout", "0.2"}, "--timeout 0.2 "},
                                             PassedCase {"DefaultTimeout", {}, "--timeout 600 "}),
                          [] (const ::testing::TestParamInfo<PassedCase>& theInfo) { return theInfo.param.myWhat; });

// A directory without readable files is a valid batch with no records. Giving no input at all is a
// usage error with status 1 instead.
TEST (BatchTest, EmptyDirectoryIsNoFailure)
{
  const ScratchDirectory aScratch;
  const ProcessResult    aRun = RunBatch ({aScratch.Path()});
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_EQ (aRun.myOutput, "");
}

//! A usage error: the arguments, and a part of its one line.
struct UsageCase
{
  std::string              myWhat;
  std::vector<std::string> myArgs;
  std::string              myMessage;
};

void PrintTo (const UsageCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class BatchUsageTest : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P (BatchUsageTest, IsOneLineWithStatusOne)
{
  std::vector<std::string> anArgs = GetParam().myArgs;
  const ProcessResult      aRun   = RunBatch (anArgs);
  EXPECT_EQ (aRun.myExitCode, 1);
  EXPECT_EQ (aRun.myOutput, "");
  EXPECT_THAT (aRun.myError, HasSubstr (GetParam().myMessage));
  // Exactly one newline: neither a help text after the message nor a missing line end passes.
  EXPECT_EQ (std::count (aRun.myError.begin(), aRun.myError.end(), '\n'), 1) << aRun.myError;
}

INSTANTIATE_TEST_SUITE_P (
  Arguments,
  BatchUsageTest,
  ::testing::Values (UsageCase {"NoInputs", {}, "at least one FILE"},
                     UsageCase {"ShardZero", {"--shard", "0/2", THE_SAMPLE_STEP}, "invalid shard '0/2'"},
                     UsageCase {"ShardPastCount", {"--shard", "3/2", THE_SAMPLE_STEP}, "invalid shard '3/2'"},
                     UsageCase {"ShardNotNumbers", {"--shard", "one/two", THE_SAMPLE_STEP}, "invalid shard"},
                     UsageCase {"ShardMissing", {"--shard"}, "--shard needs"},
                     UsageCase {"JobsZero", {"--jobs", "0", THE_SAMPLE_STEP}, "invalid number of jobs '0'"},
                     UsageCase {"JobsNegative", {"--jobs", "-2", THE_SAMPLE_STEP}, "invalid number of jobs"},
                     UsageCase {"UnknownCommand", {"--command", "tree", THE_SAMPLE_STEP}, "unknown command 'tree'"},
                     UsageCase {"ConvertWithoutOutDir", {"--command", "convert", THE_SAMPLE_STEP}, "needs --out-dir"},
                     UsageCase {"UnwritableFormat",
                                {"--command", "convert", "--out-dir", "o", "--to", "igs", THE_SAMPLE_STEP},
                                "cannot write format 'igs'"},
                     UsageCase {"DiffWithStats", {"--diff", THE_SAMPLE_STEP}, "--command convert only"},
                     UsageCase {"DiffOfMeshes",
                                {"--command", "convert", "--out-dir", "o", "--to", "stl", "--diff", THE_SAMPLE_STEP},
                                "--diff cannot read the .stl outputs back"},
                     UsageCase {"UnknownOption", {"--frobnicate", THE_SAMPLE_STEP}, "unknown option '--frobnicate'"},
                     UsageCase {"BadTimeout", {"--timeout", "soon", THE_SAMPLE_STEP}, "--timeout"}),
  [] (const ::testing::TestParamInfo<UsageCase>& theInfo) { return theInfo.param.myWhat; });

TEST (BatchTest, MissingListIsAnInputFailure)
{
  const ProcessResult aRun = RunBatch ({"@/nonexistent/list.txt"});
  EXPECT_EQ (aRun.myExitCode, 2);
  // Compared as a whole, including the system's text for the error, so the message must name both
  // the list and the reason.
  EXPECT_EQ (aRun.myError, "quorinxde: cannot read list /nonexistent/list.txt: No such file or directory\n");
}

//! Where standard error goes, -q, and whether the progress line is shown.
struct ProgressCase
{
  std::string myWhat;
  ErrorStream myStream;
  bool        isQuiet;
  bool        isShown;
};

void PrintTo (const ProgressCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class BatchProgressTest : public ::testing::TestWithParam<ProgressCase>
{
};

TEST_P (BatchProgressTest, ShowsOnATerminalUnlessQuiet)
{
  // The second input does not exist, which makes the expected counts distinct: two done, one of
  // them failed, and status 6 for the run.
  std::vector<std::string> anArgs {THE_SAMPLE_STEP, "/nonexistent/part.step"};
  if (GetParam().isQuiet)
  {
    anArgs.insert (anArgs.begin(), "-q");
  }
  const ProcessResult aRun = RunBatch (anArgs, Environment(), GetParam().myStream);
  EXPECT_EQ (aRun.myExitCode, 6);
  // The records go to standard output in all three cases; -q and the kind of error stream affect
  // only the progress line.
  EXPECT_EQ (ParseRecords (aRun.myOutput).size(), 2u);
  if (GetParam().isShown)
  {
    // Looks for the final counts only, so whatever the progress line showed before them is
    // accepted.
    EXPECT_THAT (aRun.myError, HasSubstr ("2/2 done, 1 failed"));
  }
  else
  {
    EXPECT_EQ (aRun.myError, "");
  }
}

INSTANTIATE_TEST_SUITE_P (Streams,
                          BatchProgressTest,
                          ::testing::Values (ProgressCase {"Terminal", ErrorStream::Terminal, false, true},
                                             ProgressCase {"TerminalQuiet", ErrorStream::Terminal, true, false},
                                             ProgressCase {"Pipe", ErrorStream::Pipe, false, false}),
                          [] (const ::testing::TestParamInfo<ProgressCase>& theInfo) { return theInfo.param.myWhat; });

} // namespace
