// Copyright (c) QuorinXDE developers.

// The quorinxde program, run as a user runs it: every subcommand on the bundled sample, on
// the files Debian's occt-misc package ships and on the STEP corpus, conversions read back,
// and each kind of bad input with its exit status and message.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Corpus.hxx>
#include <QuorinTest_Process.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <BinXCAFDrivers.hxx>
#include <TDocStd_Application.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace quorin::test;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::json;

namespace {

const std::string THE_SOURCE = QUORINXDE_SOURCE_DIR;
const std::string THE_SAMPLE_STEP = THE_SOURCE + "/data/sample-assembly.step";
const std::string THE_SAMPLE_XBF  = THE_SOURCE + "/data/sample-assembly.xbf";
const std::string THE_OCCT_DATA   = "/usr/share/opencascade/data";

ProcessResult RunTool (const std::vector<std::string>& theArgs, ErrorStream theStream = ErrorStream::Pipe)
{
  const char* aPath = std::getenv ("PATH");
  const char* aTemp = std::getenv ("TMPDIR");
  std::map<std::string, std::string> anEnv {{"PATH", aPath != nullptr ? aPath : "/usr/bin:/bin"}};
  if (aTemp != nullptr)
  {
    anEnv["TMPDIR"] = aTemp;
  }
  return RunProcess (QUORINXDE_TOOL, theArgs, anEnv, theStream);
}

//! Runs a command that must succeed quietly and gives what it printed.
std::string Output (const std::vector<std::string>& theArgs)
{
  const ProcessResult aRun = RunTool (theArgs);
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_EQ (aRun.myError, "");
  return aRun.myOutput;
}

Json TreeJson (const std::string& theFile)
{
  return Json::parse (Output ({"tree", "--json", theFile}));
}

//! The value of a "key: value" line of the stats output.
std::string StatsValue (const std::string& theStats, const std::string& theKey)
{
  std::istringstream aLines (theStats);
  for (std::string aLine; std::getline (aLines, aLine);)
  {
    if (aLine.compare (0, theKey.size() + 1, theKey + ":") == 0)
    {
      const size_t aValue = aLine.find_first_not_of (' ', theKey.size() + 1);
      return aValue == std::string::npos ? std::string() : aLine.substr (aValue);
    }
  }
  return "(no " + theKey + ")";
}

//! Every element object of a tree, in the order printed, and the references to them.
struct TreeElements
{
  std::vector<Json> myElements;
  std::vector<int>  myReferences;

  void Collect (const Json& theNode)
  {
    if (theNode.is_null())
    {
      return;
    }
    if (theNode.contains ("ref"))
    {
      myReferences.push_back (theNode["ref"].get<int>());
      return;
    }
    myElements.push_back (theNode);
    if (theNode.contains ("instances"))
    {
      for (const Json& anInstance : theNode["instances"])
      {
        Collect (anInstance);
      }
    }
    if (theNode.contains ("reference"))
    {
      Collect (theNode["reference"]);
    }
  }

  size_t Count (const std::string& theKind) const
  {
    return static_cast<size_t> (std::count_if (myElements.begin(), myElements.end(), [&] (const Json& theElement) {
      return theElement["kind"] == theKind;
    }));
  }
};

TreeElements Elements (const Json& theTree)
{
  TreeElements anElements;
  for (const Json& aRoot : theTree["roots"])
  {
    anElements.Collect (aRoot);
  }
  return anElements;
}

//! Checks what holds for the JSON tree of any file: elements numbered 1, 2, ... in the
//! order printed, references only to elements printed before, one full object per
//! distinct element as stats counts them, layer numbers that name layers.
void ExpectConsistentTree (const std::string& theFile)
{
  const Json         aTree = TreeJson (theFile);
  const TreeElements anElements = Elements (aTree);
  EXPECT_EQ (aTree["schema"], "quorinxde-tree/1");
  for (size_t anIndex = 0; anIndex < anElements.myElements.size(); ++anIndex)
  {
    const Json& anElement = anElements.myElements[anIndex];
    EXPECT_EQ (anElement["id"], anIndex + 1);
    for (const Json& aLayer : anElement["layers"])
    {
      EXPECT_LT (aLayer.get<size_t>(), aTree["layers"].size());
    }
  }
  for (const int aReference : anElements.myReferences)
  {
    EXPECT_GE (aReference, 1);
    EXPECT_LE (static_cast<size_t> (aReference), anElements.myElements.size());
  }
  const std::string aStats = Output ({"stats", theFile});
  EXPECT_EQ (StatsValue (aStats, "assemblies"), std::to_string (anElements.Count ("assembly")));
  EXPECT_EQ (StatsValue (aStats, "instances"), std::to_string (anElements.Count ("instance")));
  EXPECT_EQ (StatsValue (aStats, "parts"), std::to_string (anElements.Count ("part")));
  EXPECT_EQ (StatsValue (aStats, "layers"), std::to_string (aTree["layers"].size()));
}

//! The element with the given id, searched over the whole tree.
Json ElementById (const Json& theTree, int theId)
{
  for (const Json& anElement : Elements (theTree).myElements)
  {
    if (anElement["id"] == theId)
    {
      return anElement;
    }
  }
  return Json();
}

Json FindByName (const Json& theTree, const std::string& theKind, const std::string& theName)
{
  for (const Json& anElement : Elements (theTree).myElements)
  {
    if (anElement["kind"] == theKind && anElement["name"] == theName)
    {
      return anElement;
    }
  }
  return Json();
}

// ---- what writing a model into a document and reading it back cannot keep --------------

std::string TwelveDigits (double theValue)
{
  char aBuffer[32];
  std::snprintf (aBuffer, sizeof (aBuffer), "%.12g", theValue);
  return aBuffer;
}

//! The output formats of convert and what a trip through each one normalises, beyond what
//! the export itself does.
enum class Trip
{
  Binary, //!< .xbf keeps what the export wrote
  Xml,    //!< .xml: Open CASCADE's XML storage keeps colours as the nearest named colour
          //!< and placements to about 15 digits
  Step    //!< .step: the Open CASCADE 7.6 STEP writer writes no sub-shape names and no
          //!< layers without shapes; a reader gives sub-shapes in an order of its own and
          //!< placements to about 15 digits
};

//! The components rounded to 12 significant digits, and those below a billionth of the
//! largest to 0.
void RoundVector (Json& theVector)
{
  double aScale = 0.0;
  for (const Json& aComponent : theVector)
  {
    aScale = std::max (aScale, std::abs (aComponent.get<double>()));
  }
  for (Json& aComponent : theVector)
  {
    const double aValue = aComponent.get<double>();
    aComponent = std::abs (aValue) < 1.0e-9 * aScale ? 0.0 : std::stod (TwelveDigits (aValue));
  }
}

void RoundPlacement (Json& theNode)
{
  if (theNode.contains ("translation") && !theNode["translation"].is_null())
  {
    RoundVector (theNode["translation"]);
  }
  if (theNode.contains ("rotation") && !theNode["rotation"].is_null())
  {
    RoundVector (theNode["rotation"]["axis"]);
    theNode["rotation"]["angle"] = std::stod (TwelveDigits (theNode["rotation"]["angle"].get<double>()));
  }
}

void NormaliseElement (Json& theNode, Trip theTrip)
{
  if (theNode.is_null() || theNode.contains ("ref"))
  {
    return;
  }
  if (theTrip != Trip::Binary)
  {
    RoundPlacement (theNode);
  }
  // The export names what has no name "unnamed", and puts no element on a layer.
  if (theNode["name"] == "")
  {
    theNode["name"] = "unnamed";
  }
  theNode["layers"] = Json::array();
  if (theTrip == Trip::Xml && !theNode["color"].is_null())
  {
    theNode["color"] = "some colour";
  }
  if (theNode.contains ("subshapes"))
  {
    for (Json& aSub : theNode["subshapes"])
    {
      aSub["name"] = theTrip == Trip::Step ? "" : aSub["name"] == "" ? "unnamed" : aSub["name"];
      if (theTrip == Trip::Xml && !aSub["color"].is_null())
      {
        aSub["color"] = "some colour";
      }
    }
    if (theTrip == Trip::Step)
    {
      std::sort (theNode["subshapes"].begin(), theNode["subshapes"].end(),
                 [] (const Json& theLeft, const Json& theRight) { return theLeft.dump() < theRight.dump(); });
    }
  }
  if (theNode.contains ("instances"))
  {
    for (Json& anInstance : theNode["instances"])
    {
      NormaliseElement (anInstance, theTrip);
    }
  }
  if (theNode.contains ("reference"))
  {
    NormaliseElement (theNode["reference"], theTrip);
  }
}

//! The tree as it reads back after convert: layers stay, visible (the export writes no
//! visibility), except through STEP, which has no layers without shapes.
Json Normalised (Json theTree, Trip theTrip)
{
  for (Json& aLayer : theTree["layers"])
  {
    aLayer["visible"] = true;
  }
  if (theTrip == Trip::Step)
  {
    theTree["layers"] = Json::array();
  }
  for (Json& aRoot : theTree["roots"])
  {
    NormaliseElement (aRoot, theTrip);
  }
  return theTree;
}

struct TripFormat
{
  std::string myWhat;
  std::string myExtension;
  Trip        myTrip;
};

const TripFormat THE_TRIPS[] = {
  {"xbf", ".xbf", Trip::Binary},
  {"xml", ".xml", Trip::Xml},
  {"step", ".step", Trip::Step},
};

std::string Convert (const std::string& theFile, const ScratchDirectory& theScratch, const std::string& theName)
{
  const std::string anOut = theScratch.Path() + "/" + theName;
  const ProcessResult aRun = RunTool ({"convert", theFile, anOut});
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  EXPECT_EQ (aRun.myOutput, "");
  return anOut;
}

//! Converts the file and checks that the result reads back as the same tree, but for what
//! the export and the format are known to normalise. With theFromFirstTrip, the tree of the
//! converted file is compared with that of the file converted once more: for files whose
//! first trip through Open CASCADE's STEP translators changes more than the format's rules.
void ExpectConvertKeepsTree (const std::string& theFile, const TripFormat& theFormat, bool theFromFirstTrip = false)
{
  ScratchDirectory  aScratch;
  const std::string aFirst = Convert (theFile, aScratch, "first" + theFormat.myExtension);
  const std::string aSource = theFromFirstTrip ? aFirst : theFile;
  const std::string anOut = theFromFirstTrip ? Convert (aFirst, aScratch, "second" + theFormat.myExtension) : aFirst;
  EXPECT_EQ (aScratch.Entries().size(), theFromFirstTrip ? 2u : 1u) << "no temporary file is left";
  const Json anExpected = Normalised (TreeJson (aSource), theFormat.myTrip);
  const Json anActual = Normalised (TreeJson (anOut), theFormat.myTrip);
  EXPECT_EQ (anActual, anExpected) << "difference: " << Json::diff (anExpected, anActual).dump (1);
}

// ---- help and usage ------------------------------------------------------------------------

TEST (ToolHelp, NoArgumentsPrintsTheHelpWithTheExitStatuses)
{
  const std::string aHelp = Output ({});
  EXPECT_THAT (aHelp, StartsWith ("usage: quorinxde COMMAND"));
  for (const char* aText : {"tree FILE", "stats FILE", "colors FILE", "convert IN OUT", "--quiet",
                            "0  success", "1  usage error", "2  the input cannot be read",
                            "3  the output cannot be written", "diff A B", "4  diff: the files differ"})
  {
    EXPECT_THAT (aHelp, HasSubstr (aText));
  }
  EXPECT_EQ (Output ({"--help"}), aHelp);
  EXPECT_EQ (Output ({"tree", "--help"}), aHelp);
}

struct BadCommandLine
{
  std::string              myWhat;
  std::vector<std::string> myArgs;
  std::string              myMessage;
};

class ToolUsage : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P (ToolUsage, FailsWithOneLineAndStatusOne)
{
  const ProcessResult aRun = RunTool (GetParam().myArgs);
  EXPECT_EQ (aRun.myExitCode, 1);
  EXPECT_EQ (aRun.myOutput, "");
  EXPECT_THAT (aRun.myError, StartsWith ("quorinxde: "));
  EXPECT_THAT (aRun.myError, HasSubstr (GetParam().myMessage));
  EXPECT_EQ (std::count (aRun.myError.begin(), aRun.myError.end(), '\n'), 1) << aRun.myError;
}

INSTANTIATE_TEST_SUITE_P (Cases, ToolUsage, ::testing::Values (
  BadCommandLine {"UnknownCommand", {"frob", "x.step"}, "unknown command 'frob'"},
  BadCommandLine {"NoFile", {"tree"}, "tree takes one file"},
  BadCommandLine {"TwoFiles", {"stats", "a.step", "b.step"}, "stats takes one file"},
  BadCommandLine {"ConvertWithoutOutput", {"convert", "a.step"}, "convert takes an input and an output file"},
  BadCommandLine {"UnknownOption", {"tree", "--bogus", "a.step"}, "unknown option '--bogus' for tree"},
  BadCommandLine {"OptionOfAnotherCommand", {"stats", "--json", "a.step"}, "unknown option '--json' for stats"},
  BadCommandLine {"UnknownShapeType", {"colors", "--surface", "blob", "a.step"}, "unknown shape type 'blob' for --surface"},
  BadCommandLine {"CompsolidIsNoChoice", {"colors", "--limit", "compsolid", "a.step"}, "unknown shape type 'compsolid'"},
  BadCommandLine {"ShapeTypeMissing", {"colors", "a.step", "--curve"}, "option --curve needs a shape type"},
  BadCommandLine {"UnreadableExtension", {"tree", "model.obj"},
                  "cannot read model.obj: unknown format; readable formats are .step/.stp, .iges/.igs, .xbf and .xml"},
  BadCommandLine {"NoExtension", {"stats", "model"}, "cannot read model: unknown format"},
  BadCommandLine {"UnwritableExtension", {"convert", "a.step", "b.obj"},
                  "cannot write b.obj: unknown format; writable formats are .step/.stp, .xbf and .xml"},
  BadCommandLine {"IgesIsNotWritten", {"convert", "a.step", "b.igs"}, "cannot write b.igs: unknown format"},
  BadCommandLine {"DiffOfOneFile", {"diff", "a.step"}, "diff takes two files"},
  BadCommandLine {"UnknownNormalisation", {"diff", "--ignore", "colour", "a.step", "b.step"},
                  "unknown normalisation 'colour' for --ignore; use one of unnamed, unnamed-subshape,"},
  BadCommandLine {"NormalisationMissing", {"diff", "a.step", "b.step", "--ignore"},
                  "option --ignore needs a normalisation name"}),
  CaseName());

// ---- bad input -----------------------------------------------------------------------------

//! Writes the XCAF document of a fresh holder, which has no shapes, in binary storage.
void WriteEmptyDocument (const std::string& thePath)
{
  quorin::internal::BaseXDE_DocModelImpl aHolder;
  opencascade::handle<TDocStd_Application> anApp =
    opencascade::handle<TDocStd_Application>::DownCast (aHolder.Document()->Application());
  BinXCAFDrivers::DefineFormat (anApp);
  aHolder.Document()->ChangeStorageFormat ("BinXCAF");
  ASSERT_EQ (anApp->SaveAs (aHolder.Document(), TCollection_ExtendedString (thePath.c_str())), PCDM_SS_OK);
}

void WriteHead (const std::string& theSource, const std::string& theTarget, double theFraction)
{
  const std::string aContent = ReadFile (theSource);
  WriteFile (theTarget, aContent.substr (0, static_cast<size_t> (static_cast<double> (aContent.size()) * theFraction)));
}

const char THE_STEP_WITHOUT_SHAPES[] =
  "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
  "FILE_NAME('empty','2026-01-01T00:00:00',(''),(''),'','','');\n"
  "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";

struct BadInput
{
  std::string myWhat;
  std::string myFile;    //!< its name in the scratch directory
  std::string myMessage; //!< what follows "cannot read FILE: "
  void (*myMake) (const std::string& thePath);
};

class ToolBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P (ToolBadInput, FailsWithOneLineAndStatusTwo)
{
  ScratchDirectory aScratch;
  const std::string aFile = aScratch.Path() + "/" + GetParam().myFile;
  GetParam().myMake (aFile);
  if (::testing::Test::IsSkipped())
  {
    return;
  }
  for (const char* aCommand : {"tree", "stats", "colors"})
  {
    const ProcessResult aRun = RunTool ({aCommand, aFile});
    EXPECT_EQ (aRun.myExitCode, 2) << aCommand;
    EXPECT_EQ (aRun.myOutput, "") << aCommand;
    EXPECT_EQ (aRun.myError, "quorinxde: cannot read " + aFile + ": " + GetParam().myMessage + "\n") << aCommand;
  }
  const ProcessResult aConvert = RunTool ({"convert", aFile, aScratch.Path() + "/out.xbf"});
  EXPECT_EQ (aConvert.myExitCode, 2);
  EXPECT_FALSE (PathExists (aScratch.Path() + "/out.xbf"));
}

INSTANTIATE_TEST_SUITE_P (Cases, ToolBadInput, ::testing::Values (
  BadInput {"Missing", "missing.step", "No such file or directory", [] (const std::string&) {}},
  BadInput {"Directory", "folder.step", "is a directory",
            [] (const std::string& thePath) { ::mkdir (thePath.c_str(), 0700); }},
  BadInput {"Pipe", "pipe.step", "not a regular file",
            [] (const std::string& thePath) { ::mkfifo (thePath.c_str(), 0600); }},
  BadInput {"Unreadable", "locked.step", "Permission denied",
            [] (const std::string& thePath) {
              if (::geteuid() == 0)
              {
                GTEST_SKIP() << "root reads files whatever their modes";
              }
              WriteFile (thePath, ReadFile (THE_SAMPLE_STEP));
              ::chmod (thePath.c_str(), 0);
            }},
  // A file that opens but whose first read fails, for every user.
  BadInput {"ReadFails", "memory.step", "Input/output error",
            [] (const std::string& thePath) { ::symlink ("/proc/self/mem", thePath.c_str()); }},
  BadInput {"Empty", "empty.step", "the file is empty", [] (const std::string& thePath) { WriteFile (thePath, ""); }},
  BadInput {"TextAsStep", "notes.step", "not a readable STEP file",
            [] (const std::string& thePath) { WriteFile (thePath, "shopping list\n"); }},
  BadInput {"TruncatedStep", "cut.step", "not a readable STEP file",
            [] (const std::string& thePath) { WriteHead (THE_SAMPLE_STEP, thePath, 0.5); }},
  BadInput {"StepWithoutShapes", "nothing.step", "the STEP file holds no shapes that can be translated",
            [] (const std::string& thePath) { WriteFile (thePath, THE_STEP_WITHOUT_SHAPES); }},
  BadInput {"StepAsIges", "cart.igs", "not a complete IGES file: it does not end with its terminate section",
            [] (const std::string& thePath) { WriteFile (thePath, ReadFile (THE_SAMPLE_STEP)); }},
  BadInput {"StepAsBinary", "cart.xbf", "not a binary XCAF document",
            [] (const std::string& thePath) { WriteFile (thePath, ReadFile (THE_SAMPLE_STEP)); }},
  BadInput {"TruncatedBinary", "cut.xbf", "the document is damaged or incomplete",
            [] (const std::string& thePath) { WriteHead (THE_SAMPLE_XBF, thePath, 0.05); }},
  BadInput {"BinaryAsXml", "cart.xml", "not a complete XML XCAF document",
            [] (const std::string& thePath) { WriteFile (thePath, ReadFile (THE_SAMPLE_XBF)); }},
  BadInput {"XmlHeaderOnly", "cut.xml", "not a complete XML XCAF document",
            [] (const std::string& thePath) { WriteFile (thePath, "<?xml vers"); }},
  BadInput {"BinaryAsStep", "cart.step", "not a readable STEP file",
            [] (const std::string& thePath) { WriteFile (thePath, ReadFile (THE_SAMPLE_XBF)); }},
  BadInput {"DocumentWithoutShapes", "empty.xbf", "the document holds no shapes", &WriteEmptyDocument}),
  CaseName());

TEST (ToolBadInput, TruncatedIgesIsRefusedRatherThanReadInPart)
{
  const std::string anIges = THE_OCCT_DATA + "/iges/hammer.iges";
  if (!PathExists (anIges))
  {
    GTEST_SKIP() << anIges << " is missing: Debian's occt-misc package ships it (make deps installs it)";
  }
  ScratchDirectory aScratch;
  const std::string aCut = aScratch.Path() + "/cut.iges";
  WriteHead (anIges, aCut, 0.5);
  const ProcessResult aRun = RunTool ({"tree", aCut});
  EXPECT_EQ (aRun.myExitCode, 2);
  EXPECT_EQ (aRun.myError,
             "quorinxde: cannot read " + aCut + ": not a complete IGES file: it does not end with its terminate section\n");
}

// ---- output that cannot be written ---------------------------------------------------------

TEST (ToolOutput, MissingDirectoryFailsWithStatusThree)
{
  ScratchDirectory aScratch;
  const std::string anOut = aScratch.Path() + "/no/such/dir/out.step";
  const ProcessResult aRun = RunTool ({"convert", THE_SAMPLE_XBF, anOut});
  EXPECT_EQ (aRun.myExitCode, 3);
  EXPECT_EQ (aRun.myError, "quorinxde: cannot write " + anOut + ": No such file or directory\n");
}

TEST (ToolOutput, FailedWriteLeavesNoFileBehind)
{
  // A directory in the place of the output: everything is written, and the final rename fails.
  ScratchDirectory aScratch;
  const std::string anOut = aScratch.Path() + "/out.xbf";
  ::mkdir (anOut.c_str(), 0700);
  WriteFile (anOut + "/kept", "x");
  const ProcessResult aRun = RunTool ({"convert", THE_SAMPLE_XBF, anOut});
  EXPECT_EQ (aRun.myExitCode, 3);
  EXPECT_THAT (aRun.myError, StartsWith ("quorinxde: cannot write " + anOut + ": "));
  EXPECT_EQ (aScratch.Entries(), std::vector<std::string> {"out.xbf"});
  EXPECT_EQ (ReadFile (anOut + "/kept"), "x");
}

TEST (ToolOutput, UnwritableDirectoryLeavesTheOldFile)
{
  if (::geteuid() == 0)
  {
    GTEST_SKIP() << "root writes into any directory";
  }
  ScratchDirectory aScratch;
  const std::string anOut = aScratch.Path() + "/out.step";
  WriteFile (anOut, "old");
  ::chmod (aScratch.Path().c_str(), 0500);
  const ProcessResult aRun = RunTool ({"convert", THE_SAMPLE_XBF, anOut});
  ::chmod (aScratch.Path().c_str(), 0700);
  EXPECT_EQ (aRun.myExitCode, 3);
  EXPECT_EQ (ReadFile (anOut), "old");
}

TEST (ToolOutput, ConvertReplacesAnExistingFileWithTheModesOfANewOne)
{
  ScratchDirectory aScratch;
  const std::string anOut = aScratch.Path() + "/out.xbf";
  WriteFile (anOut, "old");
  Output ({"convert", THE_SAMPLE_XBF, anOut});
  EXPECT_EQ (ReadFile (anOut).compare (0, 7, "BINFILE"), 0);
  struct stat aStat;
  ASSERT_EQ (::stat (anOut.c_str(), &aStat), 0);
  const mode_t aMask = ::umask (0);
  ::umask (aMask);
  EXPECT_EQ (aStat.st_mode & 0777, static_cast<mode_t> (0666 & ~aMask));
}

// ---- the sample ----------------------------------------------------------------------------

struct SampleFile
{
  std::string myWhat;
  std::string myFile;
  std::string myGolden;
};

class ToolSample : public ::testing::TestWithParam<SampleFile> {};

TEST_P (ToolSample, TreeMatchesTheGoldenFile)
{
  const std::string aGolden = THE_SOURCE + "/tests/golden/" + GetParam().myGolden;
  EXPECT_EQ (Output ({"tree", GetParam().myFile}), ReadFile (aGolden)) << "compare with " << aGolden;
}

TEST_P (ToolSample, JsonTreeHoldsWhatTheSampleExercises)
{
  const Json aTree = TreeJson (GetParam().myFile);
  EXPECT_EQ (aTree["layers"], Json::parse (R"([{"name": "Body", "visible": true}, {"name": "Options", "visible": false}])"));
  ASSERT_EQ (aTree["roots"].size(), 1u);
  EXPECT_EQ (aTree["roots"][0]["name"], "Cart");

  // The axle assembly is printed in full under the front axle and referred to from the rear.
  const Json& aCart = aTree["roots"][0];
  const Json  aFront = FindByName (aTree, "instance", "Front Axle");
  const Json  aRear = FindByName (aTree, "instance", "Rear Axle");
  ASSERT_FALSE (aFront.is_null());
  ASSERT_FALSE (aRear.is_null());
  EXPECT_EQ (aFront["reference"]["name"], "Axle Assembly");
  EXPECT_EQ (aRear["reference"], Json::object ({{"ref", aFront["reference"]["id"]}}));
  EXPECT_EQ (aRear["translation"], Json::parse ("[-300, 0, 100]"));
  EXPECT_TRUE (aRear["rotation"].is_null());

  const Json aBolt4 = FindByName (aTree, "instance", "Bolt 4");
  EXPECT_EQ (aBolt4["rotation"], Json::parse (R"({"axis": [1, 0, 0], "angle": 180})"));
  EXPECT_EQ (FindByName (aTree, "instance", "Bolt 2")["color"], "#cc0000");
  EXPECT_EQ (ElementById (aTree, aBolt4["reference"]["ref"].get<int>())["name"], "Bolt M12");

  const Json aTowBar = FindByName (aTree, "part", "Tow Bar");
  EXPECT_EQ (aTowBar["layers"], Json::parse ("[0, 1]"));
  EXPECT_EQ (aTowBar["bodies"], Json::parse (R"(["solid"])"));
  EXPECT_EQ (aTowBar["faces"], 6);
  EXPECT_EQ (FindByName (aTree, "part", "Sitz – Fahrer")["color"], "#b21a1a");

  const Json aFrame = FindByName (aTree, "part", "Frame");
  ASSERT_EQ (aFrame["subshapes"].size(), 2u);
  for (const Json& aFace : aFrame["subshapes"])
  {
    EXPECT_EQ (aFace["type"], "face");
    EXPECT_TRUE (aFace["color"] == "#996633" || aFace["color"] == "#004ccc") << aFace;
  }
  EXPECT_EQ (aCart["instances"].size(), 10u);
}

TEST_P (ToolSample, JsonTreeIsConsistentWithStats)
{
  ExpectConsistentTree (GetParam().myFile);
}

TEST_P (ToolSample, StatsCountsTheSample)
{
  const std::string aStats = Output ({"stats", GetParam().myFile});
  const std::map<std::string, std::string> anExpected {
    {"assemblies", "3"}, {"instances", "15"}, {"parts", "8"}, {"layers", "2"},
    {"coloured elements", "7"}, {"coloured sub-shapes", "2"},
    // 10 root instances; 2 axles of 3 instances each; 4 wheels of 2 instances each.
    {"expanded occurrences", "24"},
    // Frame, 4 bolts, seat, handle, tow bar; 2 axle rods; 4 tyres and 4 hubs.
    {"part occurrences", "18"}};
  for (const auto& anEntry : anExpected)
  {
    EXPECT_EQ (StatsValue (aStats, anEntry.first), anEntry.second) << anEntry.first;
  }
  for (const char* aPhase : {"read", "import", "export", "attributes"})
  {
    EXPECT_THAT (StatsValue (aStats, aPhase), ::testing::MatchesRegex ("[0-9]+\\.[0-9] ms")) << aPhase;
  }
}

TEST_P (ToolSample, ConvertKeepsTheTree)
{
  for (const TripFormat& aFormat : THE_TRIPS)
  {
    SCOPED_TRACE (aFormat.myWhat);
    ExpectConvertKeepsTree (GetParam().myFile, aFormat);
  }
}

INSTANTIATE_TEST_SUITE_P (Files, ToolSample, ::testing::Values (
  SampleFile {"Binary", THE_SAMPLE_XBF, "sample-tree-xbf.txt"},
  SampleFile {"Step", THE_SAMPLE_STEP, "sample-tree-step.txt"}),
  CaseName());

struct ColorQuery
{
  std::string              myWhat;
  std::vector<std::string> myOptions;
  std::vector<std::string> myLines;   //!< lines the output must hold
  std::vector<std::string> myAbsent;  //!< texts it must not hold
};

class ToolColors : public ::testing::TestWithParam<ColorQuery> {};

TEST_P (ToolColors, SummarisesTheSampleColours)
{
  std::vector<std::string> anArgs {"colors", THE_SAMPLE_XBF};
  anArgs.insert (anArgs.end(), GetParam().myOptions.begin(), GetParam().myOptions.end());
  const std::string anOutput = "\n" + Output (anArgs);
  for (const std::string& aLine : GetParam().myLines)
  {
    EXPECT_THAT (anOutput, HasSubstr ("\n" + aLine + "\n"));
  }
  for (const std::string& aText : GetParam().myAbsent)
  {
    EXPECT_THAT (anOutput, ::testing::Not (HasSubstr (aText)));
  }
}

INSTANTIATE_TEST_SUITE_P (Options, ToolColors, ::testing::Values (
  // The rear axle's rod is orange through its styled occurrence, the front one has no colour.
  ColorQuery {"Default", {},
              {"#ff8000: 1 solid", "#1a1a1a: 4 solids", "  names: \"Tyre\"", "#996633: 1 face", "  names: \"Deck\"",
               "#e5cc1a: 3 solids", "  names: \"Bolt 1\", \"Bolt 3\", \"Bolt 4\"", "#cc0000: 1 solid",
               "  names: \"座席 1\""},
              {}},
  // Colours of solids go down to their faces; a face coloured itself keeps its own.
  ColorQuery {"SurfaceOnFaces", {"--surface", "face"},
              {"#1a1a1a: 12 faces", "#996633: 1 face", "#808080: 4 faces"}, {"solid"}},
  ColorQuery {"LimitAtSolids", {"--limit", "solid"}, {"#808080: 1 solid"}, {"face"}},
  // Without surface colours, generic colours still reach the wires as curve colours.
  ColorQuery {"CurveColoursOnly", {"--surface", "edge"}, {"#1a1a1a: 12 wires", "#808080: 6 wires"}, {"solid", "face"}},
  // The only root is on no layer, so nothing is hidden.
  ColorQuery {"VisibleOnly", {"--visible-only"}, {"#ff8000: 1 solid"}, {}}),
  CaseName());

TEST (ToolProgress, ShownOnATerminalAndNotWhenQuiet)
{
  const ProcessResult aShown = RunTool ({"stats", THE_SAMPLE_STEP}, ErrorStream::Terminal);
  EXPECT_EQ (aShown.myExitCode, 0);
  EXPECT_THAT (aShown.myError, HasSubstr ("\rreading " + THE_SAMPLE_STEP + ":   0%"));
  EXPECT_THAT (aShown.myError, ::testing::EndsWith ("\r\033[K")) << "the progress line is cleared at the end";
  const ProcessResult aQuiet = RunTool ({"stats", "--quiet", THE_SAMPLE_STEP}, ErrorStream::Terminal);
  EXPECT_EQ (aQuiet.myExitCode, 0);
  EXPECT_EQ (aQuiet.myError, "");
  EXPECT_EQ (RunTool ({"tree", "-q", THE_SAMPLE_XBF}, ErrorStream::Terminal).myError, "");
}

// ---- real files ----------------------------------------------------------------------------

struct RealFile
{
  std::string myWhat;
  std::string myPath; //!< empty when there is none, with the reason in myMissing
  std::string myMissing;
};

std::vector<RealFile> RealFiles()
{
  std::vector<RealFile> aFiles;
  for (const char* aName : {"iges/bearing.iges", "iges/hammer.iges", "step/linkrods.step", "step/screw.step"})
  {
    const std::string aPath = THE_OCCT_DATA + "/" + aName;
    aFiles.push_back ({std::string ("occt_") + aName, PathExists (aPath) ? aPath : std::string(),
                       aPath + " is missing: Debian's occt-misc package ships it (make deps installs it)"});
  }
  for (const CorpusCase& aCase : CorpusCases())
  {
    aFiles.push_back ({"corpus_" + aCase.myWhat,
                       aCase.myFile.empty() ? std::string() : CorpusDirectory() + "/" + aCase.myFile,
                       CorpusMissingMessage()});
  }
  return aFiles;
}

class ToolRealFile : public ::testing::TestWithParam<RealFile>
{
protected:
  void SetUp() override
  {
    if (GetParam().myPath.empty())
    {
      GTEST_SKIP() << GetParam().myMissing;
    }
  }
};

TEST_P (ToolRealFile, EverySubcommandSucceeds)
{
  const std::string aTree = Output ({"tree", GetParam().myPath});
  EXPECT_THAT (aTree, ::testing::ContainsRegex ("(assembly|part) \""));
  EXPECT_THAT (Output ({"colors", GetParam().myPath}), HasSubstr (" located shapes"));
  EXPECT_THAT (Output ({"colors", "--surface", "face", "--curve", "edge", "--visible-only", GetParam().myPath}),
               HasSubstr (" located shape"));
  ExpectConsistentTree (GetParam().myPath);
}

// Through STEP, a file written by another system is compared from its first trip on: Open
// CASCADE's STEP writer and reader may change its shapes the first time (as1_pe_203's parts
// made of coloured edges come back as compounds carrying the colour), then no more.
TEST_P (ToolRealFile, ConvertKeepsTheTree)
{
  for (const TripFormat& aFormat : THE_TRIPS)
  {
    SCOPED_TRACE (aFormat.myWhat);
    ExpectConvertKeepsTree (GetParam().myPath, aFormat, aFormat.myTrip == Trip::Step);
  }
}

INSTANTIATE_TEST_SUITE_P (Files, ToolRealFile, ::testing::ValuesIn (RealFiles()), CaseName());

} // namespace

// ---- diff ----------------------------------------------------------------------------------

namespace {

TEST (ToolDiff, FileAgainstItselfHasNoDifferences)
{
  EXPECT_EQ (Output ({"diff", THE_SAMPLE_XBF, THE_SAMPLE_XBF}), "no differences\n");
}

TEST (ToolDiff, StepAgainstItsConversionAgreesUnderTheConversionsNormalisations)
{
  const ScratchDirectory aScratch;
  const std::string      aConverted = aScratch.Path() + "/converted.xbf";
  Output ({"convert", THE_SAMPLE_STEP, aConverted});
  const ProcessResult aRun = RunTool ({"diff", "--ignore", "unnamed", "--ignore", "unnamed-subshape", "--ignore",
                                       "layer-contents", THE_SAMPLE_STEP, aConverted});
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myOutput << aRun.myError;
  EXPECT_THAT (aRun.myOutput, EndsWith ("no differences\n"));
}

TEST (ToolDiff, DifferentFilesGiveOneLinePerDifferenceAndStatusFour)
{
  const ProcessResult aRun = RunTool ({"diff", THE_SAMPLE_STEP, THE_SAMPLE_XBF});
  EXPECT_EQ (aRun.myExitCode, 4) << aRun.myError;
  EXPECT_EQ (aRun.myError, "");
  // The sample's STEP file has no sub-shape names; its binary file names two faces.
  EXPECT_THAT (aRun.myOutput, HasSubstr ("Cart[0]/Frame[0]/Frame/FACE 2: name: A=\"\" B=\"Front Panel\"\n"));
  const size_t aLines = static_cast<size_t> (std::count (aRun.myOutput.begin(), aRun.myOutput.end(), '\n'));
  ASSERT_GT (aLines, 1u);
  EXPECT_THAT (aRun.myOutput, EndsWith ("\n" + std::to_string (aLines - 1) + " differences\n"));
}

TEST (ToolDiff, JsonListsTheDifferencesAndTheAppliedNormalisations)
{
  const ProcessResult aRun = RunTool ({"diff", "--json", "--ignore", "step-subshape-names", THE_SAMPLE_XBF, THE_SAMPLE_STEP});
  EXPECT_EQ (aRun.myExitCode, 4) << aRun.myError;
  const Json aDiff = Json::parse (aRun.myOutput);
  EXPECT_EQ (aDiff["schema"], "quorinxde-diff/1");
  EXPECT_EQ (aDiff["a"], THE_SAMPLE_XBF);
  EXPECT_EQ (aDiff["b"], THE_SAMPLE_STEP);
  EXPECT_EQ (aDiff["equal"], false);
  ASSERT_GT (aDiff["differences"].size(), 0u);
  EXPECT_EQ (aDiff["count"], aDiff["differences"].size());
  for (const Json& aDifference : aDiff["differences"])
  {
    EXPECT_EQ (aDifference.size(), 4u) << aDifference;
    for (const char* aKey : {"path", "field", "a", "b"})
    {
      EXPECT_TRUE (aDifference[aKey].is_string()) << aDifference;
    }
    EXPECT_EQ (aDifference["path"].get<std::string>().find ("/FACE "), std::string::npos)
      << "the face names were normalised away: " << aDifference;
  }
  EXPECT_EQ (aDiff["normalised"], Json::parse (R"([
    {"normalisation": "step-subshape-names", "path": "Cart[0]/Frame[0]/Frame/FACE 6", "change": "sub-shape name dropped"},
    {"normalisation": "step-subshape-names", "path": "Cart[0]/Frame[0]/Frame/FACE 2", "change": "sub-shape name dropped"}])"))
    << aDiff["normalised"].dump (1);
}

TEST (ToolDiff, JsonOfEqualFiles)
{
  const Json aDiff = Json::parse (Output ({"diff", "--json", THE_SAMPLE_STEP, THE_SAMPLE_STEP}));
  EXPECT_EQ (aDiff["equal"], true);
  EXPECT_EQ (aDiff["count"], 0);
  EXPECT_EQ (aDiff["differences"], Json::array());
  EXPECT_EQ (aDiff["normalised"], Json::array());
}

TEST (ToolDiff, UnreadableInputFailsWithStatusTwo)
{
  const ScratchDirectory aScratch;
  for (const bool isFirst : {true, false})
  {
    const std::string   aMissing = aScratch.Path() + "/missing.step";
    const ProcessResult aRun = RunTool ({"diff", isFirst ? aMissing : THE_SAMPLE_XBF, isFirst ? THE_SAMPLE_XBF : aMissing});
    EXPECT_EQ (aRun.myExitCode, 2);
    EXPECT_EQ (aRun.myOutput, "");
    EXPECT_EQ (aRun.myError, "quorinxde: cannot read " + aMissing + ": No such file or directory\n");
  }
}

} // namespace
