// Copyright (c) QuorinXDE developers.

// The library's document writers, in this process: every document format written and read
// back, and atomic output under write errors and refused destinations.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Process.hxx>

#include <Exchange_DocumentWriter.hxx>
#include <Exchange_Reader.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <Message_ProgressIndicator.hxx>
#include <TDocStd_Document.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace quorin {
namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string THE_SAMPLE_XBF = std::string (QUORINXDE_SOURCE_DIR) + "/data/sample-assembly.xbf";

//! The number of root shapes of a document; 0 for none.
size_t RootCount (const Exchange_Document& theDocument)
{
  NCollection_Sequence<TDF_Label> aRoots;
  return theDocument.Document().IsNull() ? 0 : internal::BaseXDE_DocModelImpl::Roots (theDocument.Document(), aRoots, false);
}

std::string Written (const std::string& theDirectory, const std::string& theName, const std::string& theContent)
{
  const std::string aPath = theDirectory + "/" + theName;
  WriteFile (aPath, theContent);
  return aPath;
}

struct WriteCase
{
  friend void PrintTo (const WriteCase& theCase, std::ostream* theStream) { *theStream << theCase.myWhat; }

  std::string     myWhat;
  std::string     myName;   //!< the file written
  Exchange_Format myFormat; //!< given; unknown for the extension
};

class ExchangeDocumentWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P (ExchangeDocumentWrite, WritesWhatReadsBack)
{
  ScratchDirectory  aScratch;
  Exchange_Document aSample;
  ASSERT_TRUE (Exchange_Reader::Read (THE_SAMPLE_XBF, aSample).IsDone());
  const std::string        aPath = aScratch.Path() + "/" + GetParam().myName;
  Exchange_WriteParameters aParameters;
  aParameters.myFormat         = GetParam().myFormat;
  const Exchange_Report aWrite = Exchange_DocumentWriter::Write (aSample.Document(), aPath, aParameters);
  ASSERT_TRUE (aWrite.IsDone()) << aWrite.Message();
  EXPECT_EQ (aScratch.Entries(), std::vector<std::string> ({GetParam().myName})) << "no temporary is left";
  Exchange_ReadParameters aRead;
  aRead.myFormat = GetParam().myFormat;
  Exchange_Document     aBack;
  const Exchange_Report aReport = Exchange_Reader::Read (aPath, aBack, aRead);
  ASSERT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (RootCount (aBack), 1u);
}

TEST_P (ExchangeDocumentWrite, FileSizeLimitLeavesTheOldFile)
{
  // The limit is the process's: set in a child only.
  ScratchDirectory  aScratch;
  const std::string aPath = aScratch.Path() + "/" + GetParam().myName;
  WriteFile (aPath, "old");
  EXPECT_EXIT (
    {
      ::signal (SIGXFSZ, SIG_IGN);
      rlimit aLimit;
      aLimit.rlim_cur = 1024;
      aLimit.rlim_max = 1024;
      ::setrlimit (RLIMIT_FSIZE, &aLimit);
      Exchange_Document aSample;
      Exchange_Reader::Read (THE_SAMPLE_XBF, aSample);
      Exchange_WriteParameters aParameters;
      aParameters.myFormat          = GetParam().myFormat;
      const Exchange_Report aReport = Exchange_DocumentWriter::Write (aSample.Document(), aPath, aParameters);
      std::fprintf (stderr, "status=%d message=%s\n", static_cast<int> (aReport.Status()), aReport.Message().c_str());
      std::exit (0);
    },
    ::testing::ExitedWithCode (0), "status=3 message=cannot write .*: File too large");
  EXPECT_EQ (ReadFile (aPath), "old");
  EXPECT_EQ (aScratch.Entries(), std::vector<std::string> ({GetParam().myName})) << "no temporary is left";
}

INSTANTIATE_TEST_SUITE_P (Formats,
                          ExchangeDocumentWrite,
                          ::testing::Values (WriteCase {"Step", "out.step", Exchange_Format_Unknown},
                                             WriteCase {"Xbf", "out.xbf", Exchange_Format_Unknown},
                                             WriteCase {"Xml", "out.xml", Exchange_Format_Unknown},
                                             WriteCase {"XbfGivenWithoutExtension", "out", Exchange_Format_XBF}),
                          CaseName());

struct RefusedCase
{
  friend void PrintTo (const RefusedCase& theCase, std::ostream* theStream) { *theStream << theCase.myWhat; }

  std::string                                     myWhat;
  std::function<std::string (const std::string&)> myPath; //!< the destination in the directory
  Exchange_Status                                 myStatus;
  std::string                                     myReason;
};

class ExchangeDocumentRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P (ExchangeDocumentRefused, FailsAndLeavesNothingBehind)
{
  ScratchDirectory  aScratch;
  Exchange_Document aSample;
  ASSERT_TRUE (Exchange_Reader::Read (THE_SAMPLE_XBF, aSample).IsDone());
  const std::string              aPath   = GetParam().myPath (aScratch.Path());
  const std::vector<std::string> aBefore = aScratch.Entries();
  const Exchange_Report          aReport = Exchange_DocumentWriter::Write (aSample.Document(), aPath);
  EXPECT_EQ (aReport.Status(), GetParam().myStatus);
  EXPECT_THAT (aReport.Message(), StartsWith ("cannot write " + aPath + ": "));
  EXPECT_THAT (aReport.Message(), HasSubstr (GetParam().myReason));
  EXPECT_EQ (aScratch.Entries(), aBefore);
}

INSTANTIATE_TEST_SUITE_P (
  Cases,
  ExchangeDocumentRefused,
  ::testing::Values (RefusedCase {"MeshFormat", [] (const std::string& theDir) { return theDir + "/out.glb"; },
                                  Exchange_Status_BadParameters, "glb is not a document format"},
                     RefusedCase {"UnknownFormat", [] (const std::string& theDir) { return theDir + "/out.txt"; },
                                  Exchange_Status_BadParameters, "unknown format"},
                     RefusedCase {"MissingDirectory", [] (const std::string& theDir) { return theDir + "/none/out.step"; },
                                  Exchange_Status_OutputFailed, ""},
                     RefusedCase {"BelowAFile",
                                  [] (const std::string& theDir) { return Written (theDir, "file", "x") + "/out.xbf"; },
                                  Exchange_Status_OutputFailed, ""},
                     RefusedCase {"Directory",
                                  [] (const std::string& theDir) {
                                    const std::string aPath = theDir + "/folder.xbf";
                                    ::mkdir (aPath.c_str(), 0700);
                                    return aPath;
                                  },
                                  Exchange_Status_OutputFailed, ""}),
  CaseName());

TEST (ExchangeDocumentRefused, DeviceIsRefusedUntouched)
{
  Exchange_Document aSample;
  ASSERT_TRUE (Exchange_Reader::Read (THE_SAMPLE_XBF, aSample).IsDone());
  Exchange_WriteParameters aParameters;
  aParameters.myFormat          = Exchange_Format_XBF;
  const Exchange_Report aReport = Exchange_DocumentWriter::Write (aSample.Document(), "/dev/full", aParameters);
  EXPECT_EQ (aReport.Status(), Exchange_Status_OutputFailed);
  EXPECT_THAT (aReport.Message(), StartsWith ("cannot write /dev/full: "));
  struct stat aStat;
  ASSERT_EQ (::stat ("/dev/full", &aStat), 0);
  EXPECT_TRUE (S_ISCHR (aStat.st_mode));
}

TEST (ExchangeDocumentRefused, NullDocumentIsABadParameter)
{
  const Exchange_Report aReport = Exchange_DocumentWriter::Write (opencascade::handle<TDocStd_Document>(), "/tmp/never.xbf");
  EXPECT_EQ (aReport.Status(), Exchange_Status_BadParameters);
  EXPECT_FALSE (PathExists ("/tmp/never.xbf"));
}

//! A progress indicator of a caller that breaks the work off from the start.
class BreakingProgress : public Message_ProgressIndicator
{
public:
  void             Show (const Message_ProgressScope&, const Standard_Boolean) override {}
  Standard_Boolean UserBreak() override { return Standard_True; }
};

TEST_P (ExchangeDocumentWrite, BreakingOffWritesNothing)
{
  ScratchDirectory  aScratch;
  Exchange_Document aSample;
  ASSERT_TRUE (Exchange_Reader::Read (THE_SAMPLE_XBF, aSample).IsDone());
  const std::string        aPath = aScratch.Path() + "/" + GetParam().myName;
  Exchange_WriteParameters aParameters;
  aParameters.myFormat                                  = GetParam().myFormat;
  const opencascade::handle<BreakingProgress> aProgress = new BreakingProgress();
  const Exchange_Report aReport = Exchange_DocumentWriter::Write (aSample.Document(), aPath, aParameters, aProgress->Start());
  EXPECT_EQ (aReport.Status(), Exchange_Status_OutputFailed);
  EXPECT_EQ (aReport.Message(), "cannot write " + aPath + ": broken off");
  EXPECT_EQ (aScratch.Entries(), std::vector<std::string>());
}

TEST (ExchangeDocumentWrite, StepHeaderNamesTheLibrary)
{
  ScratchDirectory  aScratch;
  Exchange_Document aSample;
  ASSERT_TRUE (Exchange_Reader::Read (THE_SAMPLE_XBF, aSample).IsDone());
  const std::string aPath = aScratch.Path() + "/out.step";
  ASSERT_TRUE (Exchange_DocumentWriter::Write (aSample.Document(), aPath).IsDone());
  EXPECT_THAT (ReadFile (aPath), HasSubstr ("'QuorinXDE "));
}

} // namespace
} // namespace test
} // namespace quorin
