// Copyright (c) QuorinXDE developers.

// Reading STEP and IGES without Open CASCADE's shape healing: the program's --no-healing on
// the sample and on real files, and the private resource file that does it, made and
// removed in processes of their own; and the help that the start-up program prints itself.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_FileCases.hxx>
#include <QuorinTest_Corpus.hxx>
#include <QuorinTest_DiffJson.hxx>
#include <QuorinTest_Process.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace quorin::test;
using ::testing::HasSubstr;

namespace {

const std::string THE_SOURCE      = QUORINXDE_SOURCE_DIR;
const std::string THE_SAMPLE_STEP = THE_SOURCE + "/data/sample-assembly.step";
const std::string THE_OCCT_DATA   = "/usr/share/opencascade/data";

std::map<std::string, std::string> BaseEnvironment()
{
  const char*                        aPath = std::getenv ("PATH");
  const char*                        aTemp = std::getenv ("TMPDIR");
  std::map<std::string, std::string> anEnv {{"PATH", aPath != nullptr ? aPath : "/usr/bin:/bin"}};
  if (aTemp != nullptr)
  {
    anEnv["TMPDIR"] = aTemp;
  }
  return anEnv;
}

ProcessResult RunTool (const std::vector<std::string>&           theArgs,
                       const std::map<std::string, std::string>& theEnv = BaseEnvironment())
{
  return RunProcess (QUORINXDE_TOOL, theArgs, theEnv);
}

//! The lines of `stats` without the timings, which are all that may differ.
std::string StatsCounts (const std::string& theStats)
{
  std::istringstream aLines (theStats);
  std::string        aCounts;
  for (std::string aLine; std::getline (aLines, aLine);)
  {
    if (aLine.size() < 3 || aLine.compare (aLine.size() - 3, 3, " ms") != 0)
    {
      aCounts.append (aLine).append ("\n");
    }
  }
  return aCounts;
}

std::string Canonical (const std::string& thePath)
{
  char aResolved[PATH_MAX];
  return ::realpath (thePath.c_str(), aResolved) != nullptr ? std::string (aResolved) : thePath;
}

void MakeDirectory (const std::string& thePath, mode_t theMode)
{
  ASSERT_EQ (::mkdir (thePath.c_str(), 0700), 0) << thePath;
  ASSERT_EQ (::chmod (thePath.c_str(), theMode), 0) << thePath;
}

// ---- the option on files -------------------------------------------------------------------

std::vector<RealFileCase> ReadCases()
{
  std::vector<RealFileCase> aCases {{"sample", THE_SAMPLE_STEP, THE_SAMPLE_STEP + " is missing", {}}};
  for (const char* aName : {"iges/bearing.iges", "step/screw.step"})
  {
    const std::string aPath = THE_OCCT_DATA + "/" + aName;
    aCases.push_back ({std::string ("occt_") + aName,
                       aPath,
                       aPath + " is missing: Debian's occt-misc package ships it (make deps installs it)",
                       {}});
  }
  return WithCorpusCases (aCases, "corpus_");
}

class ToolNoHealing : public ::testing::TestWithParam<RealFileCase>
{
protected:
  std::string Output (const std::vector<std::string>& theArgs)
  {
    const ProcessResult aRun = RunTool (theArgs);
    EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
    EXPECT_EQ (aRun.myError, "");
    return aRun.myOutput;
  }
};

// Healing mends the shapes inside the faces; on these files it neither adds nor removes a
// face, so the model, its names, colours, layers and counts are the same either way.
TEST_P (ToolNoHealing, ReadsTheSameModel)
{
  ForEachFile (GetParam(), [this] (const std::string& aFile) {
    EXPECT_EQ (Output ({"tree", "--json", "--no-healing", aFile}), Output ({"tree", "--json", aFile}));
    // Before the command as after it, as every option all commands take.
    EXPECT_EQ (StatsCounts (Output ({"--no-healing", "stats", "-q", aFile})), StatsCounts (Output ({"stats", "-q", aFile})));
  });
}

// A document converted from a file read without healing is a valid one: it reads back into
// the same model (what the model does not hold is lost, as in any conversion).
TEST_P (ToolNoHealing, ConvertsIntoADocumentThatReadsBack)
{
  ForEachFile (GetParam(), [this] (const std::string& aFile) {
    const ScratchDirectory aScratch;
    const std::string      anOut = aScratch.Path() + "/out.xbf";
    Output ({"convert", "--no-healing", aFile, anOut});
    const ProcessResult aDiff = RunTool ({"diff", "--json", "--no-healing", aFile, anOut});
    ASSERT_TRUE (aDiff.myExitCode == 0 || aDiff.myExitCode == 4) << aDiff.myOutput << aDiff.myError;
    EXPECT_EQ (ModelDifferences (nlohmann::json::parse (aDiff.myOutput)), "");
  });
}

INSTANTIATE_TEST_SUITE_P (Files, ToolNoHealing, ::testing::ValuesIn (ReadCases()), CaseName());

// ---- the resource file ---------------------------------------------------------------------

//! A root of candidate base directories, and the environment naming them.
class ReadResourcesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ (::chmod (myRoot.Path().c_str(), 0755), 0);
    myEnv = BaseEnvironment();
    myEnv.erase ("TMPDIR");
  }

  std::string Make (const std::string& theName, mode_t theMode)
  {
    const std::string aPath = myRoot.Path() + "/" + theName;
    MakeDirectory (aPath, theMode);
    return aPath;
  }

  //! Names only unsafe bases: no runtime or cache directory, a temporary directory that
  //! everybody can write without the sticky bit.
  void OnlyUnsafeBases() { myEnv["TMPDIR"] = Make ("open", 0777); }

  ProcessResult Probe (const std::string& theFormat) { return RunProcess (QUORINXDE_READING_PROBE, {theFormat}, myEnv); }

  ScratchDirectory                   myRoot;
  std::map<std::string, std::string> myEnv;
};

struct ResourceCase
{
  std::string myWhat;
  std::string myFormat;
  std::string myFile; //!< what the resource file must hold
};

void PrintTo (const ResourceCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ReadResourcesFormat : public ReadResourcesTest, public ::testing::WithParamInterface<ResourceCase>
{
};

// While they live, the variable names a private directory in the runtime directory whose
// one file empties the read sequence, and the user's own defaults are out of the way; after,
// both variables are as they were and nothing is left.
TEST_P (ReadResourcesFormat, LiveInAPrivateDirectoryAndGiveTheVariablesBack)
{
  const std::string& aFormat               = GetParam().myFormat;
  myEnv["XDG_RUNTIME_DIR"]                 = Make ("run", 0700);
  myEnv["CSF_" + aFormat + "Defaults"]     = "/usr/share/opencascade/resources/XSTEPResource";
  myEnv["CSF_" + aFormat + "UserDefaults"] = "/nowhere";
  const ProcessResult aRun                 = Probe (aFormat);
  ASSERT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_EQ (aRun.Value ("error"), "");
  const std::string aDirectory = aRun.Value ("directory");
  const std::string aPrefix    = Canonical (myRoot.Path()) + "/run/quorinxde-";
  EXPECT_EQ (aDirectory.compare (0, aPrefix.size(), aPrefix), 0) << aDirectory;
  EXPECT_EQ (aRun.Value ("during-defaults"), aDirectory);
  EXPECT_EQ (aRun.Value ("during-user-defaults"), "(unset)");
  EXPECT_EQ (aRun.Value ("mode"), "700");
  EXPECT_EQ (aRun.Value ("file"), GetParam().myFile);
  EXPECT_EQ (aRun.Value ("after-defaults"), "/usr/share/opencascade/resources/XSTEPResource");
  EXPECT_EQ (aRun.Value ("after-user-defaults"), "/nowhere");
  EXPECT_EQ (aRun.Value ("left"), "no");
  EXPECT_EQ (::rmdir ((myRoot.Path() + "/run").c_str()), 0) << "the runtime directory is not empty";
}

INSTANTIATE_TEST_SUITE_P (Formats,
                          ReadResourcesFormat,
                          ::testing::Values (ResourceCase {"STEP", "STEP", "FromSTEP.exec.op :"},
                                             ResourceCase {"IGES", "IGES", "FromIGES.exec.op :"}),
                          CaseName());

// The base is chosen as for the storage plug-in resource: a runtime directory that others
// can write is passed over for the user's cache.
TEST_F (ReadResourcesTest, PassOverARuntimeDirectoryOthersCanWrite)
{
  myEnv["XDG_RUNTIME_DIR"]    = Make ("run", 0770);
  myEnv["HOME"]               = Make ("home", 0755);
  const ProcessResult aRun    = Probe ("STEP");
  const std::string   aPrefix = Canonical (myRoot.Path()) + "/home/.cache/quorinxde/quorinxde-";
  EXPECT_EQ (aRun.Value ("directory").compare (0, aPrefix.size(), aPrefix), 0) << aRun.myOutput;
  EXPECT_EQ (aRun.Value ("left"), "no");
}

TEST_F (ReadResourcesTest, FailWithoutASafeBaseAndChangeNothing)
{
  OnlyUnsafeBases();
  myEnv["CSF_STEPUserDefaults"] = "/nowhere";
  const ProcessResult aRun      = Probe ("STEP");
  EXPECT_THAT (aRun.Value ("error"), HasSubstr ("cannot read probe.file without shape healing"));
  EXPECT_EQ (aRun.Value ("after-defaults"), "(unset)");
  EXPECT_EQ (aRun.Value ("after-user-defaults"), "/nowhere");
  EXPECT_EQ (::rmdir (myEnv["TMPDIR"].c_str()), 0) << "the temporary directory is not empty";
}

TEST_F (ReadResourcesTest, ToolFailsWithOneLineWithoutASafeBase)
{
  OnlyUnsafeBases();
  const ProcessResult aRun = RunTool ({"stats", "-q", "--no-healing", THE_SAMPLE_STEP}, myEnv);
  EXPECT_EQ (aRun.myExitCode, 2);
  EXPECT_EQ (aRun.myOutput, "");
  EXPECT_THAT (aRun.myError, ::testing::StartsWith ("quorinxde: cannot read " + THE_SAMPLE_STEP + " without shape healing"));
  EXPECT_EQ (std::count (aRun.myError.begin(), aRun.myError.end(), '\n'), 1) << aRun.myError;
}

// Without the option no resource is made at all: the read succeeds where none could be.
TEST_F (ReadResourcesTest, ToolWithoutTheOptionMakesNone)
{
  OnlyUnsafeBases();
  const ProcessResult aRun = RunTool ({"stats", "-q", THE_SAMPLE_STEP}, myEnv);
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_EQ (aRun.myError, "");
}

} // namespace

// ---- the start-up program ------------------------------------------------------------------

namespace {

struct HelpCase
{
  std::string              myWhat;
  std::vector<std::string> myArgs;
};

void PrintTo (const HelpCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ToolHelpOutput : public ::testing::TestWithParam<HelpCase>
{
};

// The help that quorinxde prints itself fails on a full device as the program's does.
TEST_P (ToolHelpOutput, FailsOnAFullDeviceWithOneLineAndStatusThree)
{
  std::vector<std::string> anArgs {"-c", "\"$0\" \"$@\" > /dev/full; echo status=$?", QUORINXDE_TOOL};
  anArgs.insert (anArgs.end(), GetParam().myArgs.begin(), GetParam().myArgs.end());
  const ProcessResult aRun = RunProcess ("/bin/sh", anArgs, BaseEnvironment());
  EXPECT_EQ (aRun.Value ("status"), "3");
  EXPECT_EQ (aRun.myError, "quorinxde: cannot write to standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P (Paths,
                          ToolHelpOutput,
                          ::testing::Values (HelpCase {"kept_help", {"--help"}}, HelpCase {"program_help", {"tree", "--help"}}),
                          CaseName());

} // namespace
