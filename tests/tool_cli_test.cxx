// Copyright (c) QuorinXDE developers.

// The quorinxde command line as users type it: options in any position, the help of each
// command, the version; and the inputs, outputs, warnings and JSON of every command.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Process.hxx>

#include <Standard_Version.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

using namespace quorin::test;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::json;

namespace {

const std::string THE_SOURCE      = QUORINXDE_SOURCE_DIR;
const std::string THE_SAMPLE_STEP = THE_SOURCE + "/data/sample-assembly.step";
const std::string THE_SAMPLE_XBF  = THE_SOURCE + "/data/sample-assembly.xbf";

ProcessResult RunTool (const std::vector<std::string>& theArgs)
{
  const char* aPath = std::getenv ("PATH");
  return RunProcess (QUORINXDE_TOOL, theArgs, {{"PATH", aPath != nullptr ? aPath : "/usr/bin:/bin"}});
}

//! Runs a command that must succeed quietly and gives what it printed.
std::string Output (const std::vector<std::string>& theArgs)
{
  const ProcessResult aRun = RunTool (theArgs);
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_EQ (aRun.myError, "");
  return aRun.myOutput;
}

// ---- options anywhere ----------------------------------------------------------------------

struct OptionPosition
{
  std::string              myWhat;
  std::vector<std::string> myArgs;     //!< with THE_SAMPLE_XBF as FILE
  std::vector<std::string> myExpected; //!< the same command with its options after the file
};

class ToolOptionPosition : public ::testing::TestWithParam<OptionPosition> {};

TEST_P (ToolOptionPosition, GivesTheSameResultAsAfterTheFile)
{
  EXPECT_EQ (Output (GetParam().myArgs), Output (GetParam().myExpected));
}

INSTANTIATE_TEST_SUITE_P (Cases, ToolOptionPosition, ::testing::Values (
  OptionPosition {"QuietBeforeTheCommand", {"-q", "tree", THE_SAMPLE_XBF}, {"tree", THE_SAMPLE_XBF, "-q"}},
  OptionPosition {"QuietBeforeTheFile", {"tree", "--quiet", THE_SAMPLE_XBF}, {"tree", THE_SAMPLE_XBF, "--quiet"}},
  OptionPosition {"TimeoutBeforeTheCommand", {"--timeout", "100", "tree", "--json", THE_SAMPLE_XBF},
                  {"tree", THE_SAMPLE_XBF, "--json", "--timeout", "100"}},
  OptionPosition {"TimeoutWithEquals", {"--timeout=100", "tree", THE_SAMPLE_XBF}, {"tree", THE_SAMPLE_XBF}},
  OptionPosition {"CodePageBeforeTheCommand", {"--codepage", "CP1251", "colors", THE_SAMPLE_STEP},
                  {"colors", THE_SAMPLE_STEP, "--codepage", "CP1251"}},
  OptionPosition {"CommandOptionBeforeTheFile", {"colors", "--surface", "face", THE_SAMPLE_XBF},
                  {"colors", THE_SAMPLE_XBF, "--surface", "face"}},
  OptionPosition {"LastOfARepeatedOptionWins", {"colors", "--surface", "solid", "--surface", "face", THE_SAMPLE_XBF},
                  {"colors", THE_SAMPLE_XBF, "--surface", "face"}},
  OptionPosition {"FileAfterTheEndOfOptions", {"-q", "tree", "--", THE_SAMPLE_XBF}, {"tree", THE_SAMPLE_XBF}}),
  CaseName());

struct BadCommandLine
{
  std::string              myWhat;
  std::vector<std::string> myArgs;
  std::string              myMessage;
};

class ToolCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P (ToolCommandLine, FailsWithOneLineAndStatusOne)
{
  const ProcessResult aRun = RunTool (GetParam().myArgs);
  EXPECT_EQ (aRun.myExitCode, 1);
  EXPECT_EQ (aRun.myOutput, "");
  EXPECT_EQ (aRun.myError, "quorinxde: " + GetParam().myMessage + " (see quorinxde --help)\n");
}

INSTANTIATE_TEST_SUITE_P (Cases, ToolCommandLine, ::testing::Values (
  BadCommandLine {"OptionsWithoutACommand", {"-q", "--timeout", "3"}, "no command given"},
  BadCommandLine {"UnknownCommandAfterAnOption", {"-q", "frob", "a.step"}, "unknown command 'frob'"},
  BadCommandLine {"UnknownOptionBeforeTheCommand", {"--bogus", "tree", "a.step"}, "unknown option '--bogus' for tree"},
  BadCommandLine {"CommandOptionBeforeTheCommand", {"--json", "tree", "a.step"}, "unknown option '--json' for tree"},
  BadCommandLine {"GlobalValueMissingAfterTheFile", {"tree", "a.step", "--codepage"}, "option --codepage needs a code page"},
  BadCommandLine {"ABadValueAmongRepeated", {"--timeout", "x", "tree", "a.step", "--timeout", "3"},
                  "invalid number of seconds 'x' for --timeout"},
  BadCommandLine {"HelpOfAnUnknownCommand", {"help", "frob"}, "unknown command 'frob'"}),
  CaseName());

// ---- help and version ----------------------------------------------------------------------

struct CommandHelp
{
  std::string              myWhat;
  std::vector<std::string> myArgs;
  std::string              myUsage;
};

class ToolCommandHelp : public ::testing::TestWithParam<CommandHelp> {};

TEST_P (ToolCommandHelp, PrintsTheCommandsUsageAndTheCommonOptions)
{
  const std::string aHelp = Output (GetParam().myArgs);
  EXPECT_THAT (aHelp, StartsWith ("usage: quorinxde " + GetParam().myUsage));
  EXPECT_THAT (aHelp, HasSubstr ("--timeout S"));
  EXPECT_THAT (aHelp, ::testing::Not (HasSubstr ("exit status:"))) << "the program's help, not the command's";
}

INSTANTIATE_TEST_SUITE_P (Cases, ToolCommandHelp, ::testing::Values (
  CommandHelp {"Tree", {"tree", "--help"}, "tree FILE [--json]"},
  CommandHelp {"StatsAfterItsFile", {"stats", "a.step", "-h"}, "stats FILE"},
  CommandHelp {"ColorsBeforeABadOption", {"colors", "--help", "--bogus"}, "colors FILE"},
  CommandHelp {"Convert", {"-q", "convert", "--help"}, "convert IN OUT"},
  CommandHelp {"DiffByTheHelpCommand", {"help", "diff"}, "diff A B"}),
  CaseName());

TEST (ToolVersion, NamesTheLibraryAndOpenCascade)
{
  const std::string aVersion = Output ({"--version"});
  EXPECT_THAT (aVersion, StartsWith ("quorinxde "));
  EXPECT_THAT (aVersion, HasSubstr ("QuorinXDE library "));
  EXPECT_THAT (aVersion, HasSubstr (std::string ("Open CASCADE ") + OCC_VERSION_COMPLETE + "\n"));
  EXPECT_EQ (Output ({"tree", "--version"}), aVersion);
}

} // namespace
