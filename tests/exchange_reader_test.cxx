// Copyright (c) QuorinXDE developers.

// The library's readers, in this process: every readable format from a path and from a
// stream, bad input with its status and message, and faults contained.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Process.hxx>

#include <Exchange_DocumentWriter.hxx>
#include <Exchange_Reader.hxx>
#include <Exchange_Supervision.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <Message_ProgressIndicator.hxx>
#include <OSD.hxx>
#include <TDocStd_Application.hxx>
#include <XCAFApp_Application.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quorin {
namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string THE_SOURCE      = QUORINXDE_SOURCE_DIR;
const std::string THE_SAMPLE_STEP = THE_SOURCE + "/data/sample-assembly.step";
const std::string THE_SAMPLE_XBF  = THE_SOURCE + "/data/sample-assembly.xbf";
const std::string THE_OCCT_DATA   = "/usr/share/opencascade/data";

//! The number of root shapes of a document; 0 for none.
size_t RootCount (const Exchange_Document& theDocument)
{
  NCollection_Sequence<TDF_Label> aRoots;
  return theDocument.Document().IsNull() ? 0 : internal::BaseXDE_DocModelImpl::Roots (theDocument.Document(), aRoots, false);
}

//! The number of documents open in the process-wide application.
int OpenDocuments()
{
  return XCAFApp_Application::GetApplication()->NbDocuments();
}

//! A scratch directory of the suite with the sample written as XML, which the repository
//! does not hold.
class ReadSamples
{
public:
  static const ReadSamples& Get()
  {
    static const ReadSamples THE_SAMPLES;
    return THE_SAMPLES;
  }

  const std::string& Xml() const { return myXml; }

private:
  ReadSamples() : myXml (myScratch.Path() + "/sample-assembly.xml")
  {
    Exchange_Document aDocument;
    EXPECT_TRUE (Exchange_Reader::Read (THE_SAMPLE_XBF, aDocument).IsDone());
    const Exchange_Report aReport = Exchange_DocumentWriter::Write (aDocument.Document(), myXml);
    EXPECT_TRUE (aReport.IsDone()) << aReport.Message();
  }

  ScratchDirectory myScratch;
  std::string      myXml;
};

// ---- every readable format ----------------------------------------------------------------

struct FormatCase
{
  friend void PrintTo (const FormatCase& theCase, std::ostream* theStream) { *theStream << theCase.myWhat; }

  std::string                  myWhat;
  std::function<std::string()> myPath;
  size_t                       myRoots; //!< root shapes the file holds
};

class ExchangeReadFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P (ExchangeReadFormat, FromAPath)
{
  const int             anOpen = OpenDocuments();
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (GetParam().myPath(), aDocument);
  ASSERT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (aReport.Message(), "");
  EXPECT_EQ (RootCount (aDocument), GetParam().myRoots);
  // The document read and the empty one it replaced: the empty one is closed already.
  EXPECT_EQ (OpenDocuments(), anOpen + 1);
}

TEST_P (ExchangeReadFormat, FromAStreamAsFromItsPath)
{
  std::ifstream         aStream (GetParam().myPath(), std::ios::binary);
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aStream, aDocument);
  ASSERT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (RootCount (aDocument), GetParam().myRoots);
}

TEST_P (ExchangeReadFormat, ClosesWhatItReadWhenItGoes)
{
  const int anOpen = OpenDocuments();
  {
    Exchange_Document aDocument;
    ASSERT_TRUE (Exchange_Reader::Read (GetParam().myPath(), aDocument).IsDone());
  }
  EXPECT_EQ (OpenDocuments(), anOpen);
}

//! A progress indicator of a caller that breaks the work off from the start.
class BreakingProgress : public Message_ProgressIndicator
{
public:
  void             Show (const Message_ProgressScope&, const Standard_Boolean) override {}
  Standard_Boolean UserBreak() override { return Standard_True; }
};

TEST_P (ExchangeReadFormat, BreakingOffFailsTheRead)
{
  const opencascade::handle<BreakingProgress> aProgress = new BreakingProgress();
  const std::string                           aPath     = GetParam().myPath();
  Exchange_Document                           aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aPath, aDocument, Exchange_ReadParameters(), aProgress->Start());
  EXPECT_EQ (aReport.Status(), Exchange_Status_InputFailed);
  EXPECT_EQ (aReport.Message(), "cannot read " + aPath + ": broken off");
  EXPECT_EQ (RootCount (aDocument), 0u);
}

INSTANTIATE_TEST_SUITE_P (Formats,
                          ExchangeReadFormat,
                          ::testing::Values (FormatCase {"SampleStep", [] { return THE_SAMPLE_STEP; }, 1},
                                             FormatCase {"OcctStep", [] { return THE_OCCT_DATA + "/step/screw.step"; }, 1},
                                             FormatCase {"SampleXbf", [] { return THE_SAMPLE_XBF; }, 1},
                                             FormatCase {"SampleXml", [] { return ReadSamples::Get().Xml(); }, 1},
                                             FormatCase {"OcctIges", [] { return THE_OCCT_DATA + "/iges/bearing.iges"; }, 1},
                                             FormatCase {"OcctBrep", [] { return THE_OCCT_DATA + "/occ/Ball.brep"; }, 1}),
                          CaseName());

TEST (ExchangeReadFormat, FormatGivenOverridesTheExtension)
{
  ScratchDirectory  aScratch;
  const std::string aPath = aScratch.Path() + "/sample.data";
  WriteFile (aPath, ReadFile (THE_SAMPLE_STEP));
  Exchange_ReadParameters aParameters;
  aParameters.myFormat = Exchange_Format_STEP;
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aPath, aDocument, aParameters);
  EXPECT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (RootCount (aDocument), 1u);
}

TEST (ExchangeReadFormat, HealingOffReadsAndLeavesTheEnvironmentAsItWas)
{
  ::unsetenv ("CSF_STEPDefaults");
  Exchange_ReadParameters aParameters;
  aParameters.myHealing = false;
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (THE_SAMPLE_STEP, aDocument, aParameters);
  EXPECT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (std::getenv ("CSF_STEPDefaults"), nullptr);
}

// ---- bad input ------------------------------------------------------------------------------

struct BadCase
{
  friend void PrintTo (const BadCase& theCase, std::ostream* theStream) { *theStream << theCase.myWhat; }

  std::string myWhat;
  //! Makes the input in the directory; returns the path to read.
  std::function<std::string (const std::string&)> myMake;
  Exchange_Status                                 myStatus;
  std::string                                     myReason; //!< what follows "cannot read PATH: "
};

std::string Written (const std::string& theDirectory, const std::string& theName, const std::string& theContent)
{
  const std::string aPath = theDirectory + "/" + theName;
  WriteFile (aPath, theContent);
  return aPath;
}

std::string Half (const std::string& thePath)
{
  const std::string aText = ReadFile (thePath);
  return aText.substr (0, aText.size() / 2);
}

class ExchangeBadInput : public ::testing::TestWithParam<BadCase>
{
};

TEST_P (ExchangeBadInput, FailsWithItsStatusAndOneLine)
{
  ScratchDirectory                            aScratch;
  const std::string                           aPath = GetParam().myMake (aScratch.Path());
  Exchange_Document                           aDocument;
  const opencascade::handle<TDocStd_Document> anEmpty = aDocument.Document();
  const int                                   anOpen  = OpenDocuments();
  const Exchange_Report                       aReport = Exchange_Reader::Read (aPath, aDocument);
  EXPECT_EQ (aReport.Status(), GetParam().myStatus);
  EXPECT_THAT (aReport.Message(), StartsWith ("cannot read " + aPath + ": " + GetParam().myReason));
  EXPECT_EQ (aReport.Message().find ('\n'), std::string::npos);
  EXPECT_EQ (aDocument.Document(), anEmpty) << "the document given is left as it was";
  EXPECT_EQ (OpenDocuments(), anOpen) << "nothing read is left open";
}

INSTANTIATE_TEST_SUITE_P (
  Cases,
  ExchangeBadInput,
  ::testing::Values (
    BadCase {"UnknownExtension", [] (const std::string& theDir) { return Written (theDir, "part.txt", "text"); },
             Exchange_Status_BadParameters, "unknown format; readable formats are"},
    BadCase {"Missing", [] (const std::string& theDir) { return theDir + "/none.step"; }, Exchange_Status_InputFailed,
             "No such file or directory"},
    BadCase {"Directory", [] (const std::string& theDir) { return theDir; }, Exchange_Status_InputFailed, "is a directory"},
    BadCase {"DirectoryNamedAsStep",
             [] (const std::string& theDir) {
               const std::string aPath = theDir + "/folder.step";
               ::mkdir (aPath.c_str(), 0700);
               return aPath;
             },
             Exchange_Status_InputFailed, "is a directory"},
    BadCase {"EmptyStep", [] (const std::string& theDir) { return Written (theDir, "empty.step", ""); },
             Exchange_Status_InputFailed, "the file is empty"},
    BadCase {"EmptyXbf", [] (const std::string& theDir) { return Written (theDir, "empty.xbf", ""); },
             Exchange_Status_InputFailed, "the file is empty"},
    BadCase {"TruncatedStep", [] (const std::string& theDir) { return Written (theDir, "cut.step", Half (THE_SAMPLE_STEP)); },
             Exchange_Status_InputFailed, ""},
    BadCase {"TruncatedXbf", [] (const std::string& theDir) { return Written (theDir, "cut.xbf", Half (THE_SAMPLE_XBF)); },
             Exchange_Status_InputFailed, ""},
    BadCase {"TruncatedXml",
             [] (const std::string& theDir) { return Written (theDir, "cut.xml", Half (ReadSamples::Get().Xml())); },
             Exchange_Status_InputFailed, "not a complete XML XCAF document"},
    BadCase {"TruncatedIges",
             [] (const std::string& theDir) { return Written (theDir, "cut.iges", Half (THE_OCCT_DATA + "/iges/bearing.iges")); },
             Exchange_Status_InputFailed, "not a complete IGES file"},
    BadCase {"StepNamedXbf", [] (const std::string& theDir) { return Written (theDir, "step.xbf", ReadFile (THE_SAMPLE_STEP)); },
             Exchange_Status_InputFailed, "not a binary XCAF document"},
    BadCase {"XbfNamedStep", [] (const std::string& theDir) { return Written (theDir, "xbf.step", ReadFile (THE_SAMPLE_XBF)); },
             Exchange_Status_InputFailed, "not a readable STEP file"},
    BadCase {"StepNamedBrep",
             [] (const std::string& theDir) { return Written (theDir, "step.brep", ReadFile (THE_SAMPLE_STEP)); },
             Exchange_Status_InputFailed, "not an Open CASCADE BRep file"},
    BadCase {"StepNamedXml", [] (const std::string& theDir) { return Written (theDir, "step.xml", ReadFile (THE_SAMPLE_STEP)); },
             Exchange_Status_InputFailed, "not a complete XML XCAF document"},
    BadCase {"XbfWithADamagedSectionName",
             [] (const std::string& theDir) {
               // The table of sections follows the header's END_TYPES and its comments (none);
               // its one name, ":", is given a length beyond the reader's buffer.
               std::string  aText  = ReadFile (THE_SAMPLE_XBF);
               const size_t aTable = aText.find (std::string ("\x04\0\0\0:\0\0\0", 8), aText.find ("END_TYPES"));
               EXPECT_NE (aTable, std::string::npos);
               aText.replace (aTable, 4, std::string ("\x00\x10\x00\x00", 4));
               return Written (theDir, "damaged.xbf", aText);
             },
             Exchange_Status_InputFailed, "not a readable binary XCAF document: its table of sections"}),
  CaseName());

TEST (ExchangeBadInput, UnknownCodePageIsABadParameter)
{
  Exchange_ReadParameters aParameters;
  aParameters.myCodePage = "EBCDIC-37";
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (THE_SAMPLE_STEP, aDocument, aParameters);
  EXPECT_EQ (aReport.Status(), Exchange_Status_BadParameters);
  EXPECT_EQ (aReport.Message(), "cannot read " + THE_SAMPLE_STEP + ": unknown code page EBCDIC-37");
}

TEST (ExchangeBadInput, WriteOnlyFormatIsABadParameter)
{
  Exchange_ReadParameters aParameters;
  aParameters.myFormat = Exchange_Format_GLB;
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (THE_SAMPLE_STEP, aDocument, aParameters);
  EXPECT_EQ (aReport.Status(), Exchange_Status_BadParameters);
  EXPECT_THAT (aReport.Message(), HasSubstr ("glb is not a readable format"));
}

struct StreamCase
{
  friend void PrintTo (const StreamCase& theCase, std::ostream* theStream) { *theStream << theCase.myWhat; }

  std::string     myWhat;
  std::string     myContent;
  Exchange_Format myFormat;
  std::string     myReason;
};

class ExchangeBadStream : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P (ExchangeBadStream, FailsNamedAsTheParametersName)
{
  std::istringstream      aStream (GetParam().myContent);
  Exchange_ReadParameters aParameters;
  aParameters.myFormat = GetParam().myFormat;
  aParameters.myName   = "the pipe";
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aStream, aDocument, aParameters);
  EXPECT_EQ (aReport.Status(), Exchange_Status_InputFailed);
  EXPECT_THAT (aReport.Message(), StartsWith ("cannot read the pipe: " + GetParam().myReason));
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          ExchangeBadStream,
                          ::testing::Values (StreamCase {"Empty", "", Exchange_Format_Unknown, "the stream is empty"},
                                             StreamCase {"EmptyOfAFormat", "", Exchange_Format_XBF, "the stream is empty"},
                                             StreamCase {"OfNoFormat", "hello\n", Exchange_Format_Unknown,
                                                         "its format is none of step, iges, xbf, xml and brep"},
                                             StreamCase {"StepGivenAsXbf", "ISO-10303-21;\nHEADER;\n", Exchange_Format_XBF,
                                                         "not a binary XCAF document"},
                                             StreamCase {"CutIges", std::string (72, ' ') + "S      1\n", Exchange_Format_IGES,
                                                         "not a complete IGES file"}),
                          CaseName());

TEST (ExchangeBadStream, StreamIsNamedStreamByDefault)
{
  std::istringstream aStream ("");
  Exchange_Document  aDocument;
  EXPECT_EQ (Exchange_Reader::Read (aStream, aDocument).Message(), "cannot read stream: the stream is empty");
}

// ---- faults -----------------------------------------------------------------------------

//! A progress indicator that faults the first time Open CASCADE shows the work's progress: a
//! fault inside the work, as a damaged file can cause one. (The STEP and IGES translators
//! contain a fault of one entity themselves and go on; the BRep reader does not.)
class FaultingProgress : public Message_ProgressIndicator
{
public:
  void Show (const Message_ProgressScope&, const Standard_Boolean) override
  {
    // The first call comes from Start(), on the caller's thread.
    if (++myCalls == 2)
    {
      std::raise (SIGSEGV);
    }
  }

private:
  int myCalls = 0;
};

//! Counts the threads it is told of.
class CountingSupervision : public Exchange_Supervision
{
public:
  void WorkStarted() override
  {
    ++myStarted;
    myThread = ::pthread_self();
  }
  void WorkEnded() override { ++myEnded; }

  int       myStarted = 0;
  int       myEnded   = 0;
  pthread_t myThread {};
};

//! While it lives, death tests run their statement in a fresh process of this program,
//! which is told that the faults its reads raise on purpose are no finding: Open CASCADE's
//! signal handler allocates as it turns a fault into an exception, which ThreadSanitizer
//! reports unless told otherwise, and its options are read when a process starts.
class FaultingChild
{
public:
  FaultingChild() : myStyle (GTEST_FLAG_GET (death_test_style))
  {
    const char* anOptions = std::getenv ("TSAN_OPTIONS");
    myHadOptions          = anOptions != nullptr;
    myOptions             = myHadOptions ? anOptions : "";
    ::setenv ("TSAN_OPTIONS", (myOptions + ":report_signal_unsafe=0").c_str(), 1);
    GTEST_FLAG_SET (death_test_style, "threadsafe");
  }

  ~FaultingChild()
  {
    GTEST_FLAG_SET (death_test_style, myStyle);
    if (myHadOptions)
    {
      ::setenv ("TSAN_OPTIONS", myOptions.c_str(), 1);
    }
    else
    {
      ::unsetenv ("TSAN_OPTIONS");
    }
  }

  FaultingChild (const FaultingChild&)            = delete;
  FaultingChild& operator= (const FaultingChild&) = delete;

private:
  std::string myStyle;
  std::string myOptions;
  bool        myHadOptions = false;
};

TEST (ExchangeContainment, FaultFailsTheReadAndTheNextReadWorks)
{
  const FaultingChild aChild;
  // The signal handlers are the process's: installed in a child only.
  EXPECT_EXIT (
    {
      OSD::SetSignal (Standard_False);
      const opencascade::handle<FaultingProgress> aProgress = new FaultingProgress();
      Exchange_Document                           aDocument;
      const Exchange_Report                       aFault =
        Exchange_Reader::Read (THE_OCCT_DATA + "/occ/Ball.brep", aDocument, Exchange_ReadParameters(), aProgress->Start());
      std::fprintf (stderr, "status=%d message=%s\n", static_cast<int> (aFault.Status()), aFault.Message().c_str());
      const Exchange_Report aNext = Exchange_Reader::Read (THE_SAMPLE_STEP, aDocument);
      std::fprintf (stderr, "next=%d\n", aNext.IsDone() ? 1 : 0);
      // The fault jumps past the destructors of what Open CASCADE's reader was filling: the
      // leak check at exit of a sanitized build would name those, which no read can free.
      std::_Exit (aFault.Status() == Exchange_Status_InputFailed ? 0 : 1);
    },
    ::testing::ExitedWithCode (0), "status=2 message=cannot read .*Ball.brep: Open CASCADE failed: OSD_SIGSEGV.*\nnext=1");
}

TEST (ExchangeContainment, FaultInAStoredReadReleasesTheApplicationForTheNext)
{
  const FaultingChild aChild;
  // The signal handlers are the process's: installed in a child only. A lock left held would
  // hang the second read, which the death test's own limit would not catch: the child ends
  // itself after a while instead.
  EXPECT_EXIT (
    {
      OSD::SetSignal (Standard_False);
      ::alarm (60);
      const opencascade::handle<FaultingProgress> aProgress = new FaultingProgress();
      Exchange_Document                           aDocument;
      const Exchange_Report                       aFault =
        Exchange_Reader::Read (THE_SAMPLE_XBF, aDocument, Exchange_ReadParameters(), aProgress->Start());
      const Exchange_Report aNext = Exchange_Reader::Read (THE_SAMPLE_XBF, aDocument);
      std::fprintf (stderr, "fault=%d next=%d\n", static_cast<int> (aFault.Status()), aNext.IsDone() ? 1 : 0);
      // As above: the leak check at exit would name what the fault jumped past.
      std::_Exit (aFault.Status() == Exchange_Status_InputFailed && aNext.IsDone() ? 0 : 1);
    },
    ::testing::ExitedWithCode (0), "fault=2 next=1");
}

TEST (ExchangeContainment, WorkRunsOnAThreadOfItsOwnThatTheSupervisionIsToldOf)
{
  CountingSupervision     aSupervision;
  Exchange_ReadParameters aParameters;
  aParameters.mySupervision = &aSupervision;
  Exchange_Document aDocument;
  EXPECT_TRUE (Exchange_Reader::Read (THE_SAMPLE_XBF, aDocument, aParameters).IsDone());
  EXPECT_EQ (aSupervision.myStarted, 1);
  EXPECT_EQ (aSupervision.myEnded, 1);
  EXPECT_FALSE (::pthread_equal (aSupervision.myThread, ::pthread_self()));
}

TEST (ExchangeThreads, StoredReadsBesideHoldersOnOtherThreadsLeaveNoDocumentOpen)
{
  // The process-wide application's list of documents is looked at in a child only.
  EXPECT_EXIT (
    {
      std::vector<int>         aDone (8, 0);
      std::vector<std::thread> aThreads;
      for (size_t aThread = 0; aThread < aDone.size(); ++aThread)
      {
        aThreads.emplace_back ([&aDone, aThread] {
          for (int aRound = 0; aRound < 10; ++aRound)
          {
            if (aThread % 2 == 0)
            {
              Exchange_Document aDocument;
              aDone[aThread] += Exchange_Reader::Read (THE_SAMPLE_XBF, aDocument).IsDone() ? 1 : 0;
            }
            else
            {
              const internal::BaseXDE_DocModelImpl aHolder;
              aDone[aThread] += aHolder.Document().IsNull() ? 0 : 1;
            }
          }
        });
      }
      for (std::thread& aThread : aThreads)
      {
        aThread.join();
      }
      const bool isAllDone = std::all_of (aDone.begin(), aDone.end(), [] (int theCount) { return theCount == 10; });
      std::exit (isAllDone && XCAFApp_Application::GetApplication()->NbDocuments() == 0 ? 0 : 1);
    },
    ::testing::ExitedWithCode (0), "");
}

} // namespace
} // namespace test
} // namespace quorin
