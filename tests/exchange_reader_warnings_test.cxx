// Copyright (c) QuorinXDE developers.

// The warnings of the library's reads, each in its own read's report, and the process-wide
// settings of Open CASCADE's STEP reader given back after a read.

#include <QuorinTest_DocumentBuilder.hxx>
#include <QuorinTest_Process.hxx>

#include <Exchange_DocumentWriter.hxx>
#include <Exchange_Reader.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace quorin {
namespace test {
namespace {

const std::string THE_SAMPLE_STEP = std::string (QUORINXDE_SOURCE_DIR) + "/data/sample-assembly.step";

std::string Written (const std::string& theDirectory, const std::string& theName, const std::string& theContent)
{
  const std::string aPath = theDirectory + "/" + theName;
  WriteFile (aPath, theContent);
  return aPath;
}

//! The text in another code page, by iconv.
std::string Recoded (const std::string& theText, const char* theCharset)
{
  const iconv_t aConverter = iconv_open (theCharset, "UTF-8");
  EXPECT_NE (aConverter, reinterpret_cast<iconv_t> (-1));
  std::string aResult (theText.size(), '\0');
  char*       anIn      = const_cast<char*> (theText.data());
  size_t      anInLeft  = theText.size();
  char*       anOut     = &aResult[0];
  size_t      anOutLeft = aResult.size();
  EXPECT_NE (iconv (aConverter, &anIn, &anInLeft, &anOut, &anOutLeft), static_cast<size_t> (-1));
  iconv_close (aConverter);
  aResult.resize (aResult.size() - anOutLeft);
  return aResult;
}

//! A STEP file of parts named in Cyrillic, written by another system in CP1251.
std::string WriteCyrillicStep (const std::string& theDirectory)
{
  DocumentBuilder aDoc;
  const TDF_Label aFrame = aDoc.Box ("Рама тележки");
  const TDF_Label aCart  = aDoc.Assembly ("Тележка");
  aDoc.Component (aCart, aFrame, TopLoc_Location(), "Основание");
  aDoc.Update();
  const std::string aUtf8 = theDirectory + "/utf8.step";
  EXPECT_TRUE (Exchange_DocumentWriter::Write (aDoc.Document(), aUtf8).IsDone());
  std::string  aText  = ReadFile (aUtf8);
  const size_t aStart = aText.find ("'QuorinXDE ");
  EXPECT_NE (aStart, std::string::npos) << "the writer names the library in the header";
  aText.replace (aStart, aText.find ('\'', aStart + 1) + 1 - aStart, "'Legacy CAD 7'");
  return Written (theDirectory, "cp1251.step", Recoded (aText, "CP1251"));
}

//! Writes the sample as an assembly whose parts are STEP files of their own, then removes
//! the tyre's.
std::string WriteExternalAssembly (const std::string& theDirectory)
{
  Exchange_Document aDocument;
  EXPECT_TRUE (Exchange_Reader::Read (THE_SAMPLE_STEP, aDocument).IsDone());
  Message::DefaultMessenger()->ChangePrinters().Clear();
  STEPCAFControl_Writer aWriter;
  aWriter.SetNameMode (Standard_True);
  EXPECT_TRUE (aWriter.Transfer (aDocument.Document(), STEPControl_AsIs, ""));
  const std::string aPath = theDirectory + "/assembly.step";
  EXPECT_EQ (aWriter.Write (aPath.c_str()), IFSelect_RetDone);
  EXPECT_EQ (std::remove ((theDirectory + "/Tyre.stp").c_str()), 0);
  return aPath;
}

TEST (ExchangeWarnings, DetectedCodePageIsWarnedOfInTheReport)
{
  ScratchDirectory      aScratch;
  const std::string     aPath = WriteCyrillicStep (aScratch.Path());
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aPath, aDocument);
  ASSERT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (aReport.Warnings(), std::vector<std::string> ({aPath + ": names read as CP1251"}));
}

TEST (ExchangeWarnings, CodePageGivenIsNotWarnedOf)
{
  ScratchDirectory        aScratch;
  const std::string       aPath = WriteCyrillicStep (aScratch.Path());
  Exchange_ReadParameters aParameters;
  aParameters.myCodePage = "CP1251";
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aPath, aDocument, aParameters);
  ASSERT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (aReport.Warnings(), std::vector<std::string>());
}

TEST (ExchangeWarnings, MissingExternalFileIsWarnedOfInTheReport)
{
  ScratchDirectory      aScratch;
  const std::string     aPath = WriteExternalAssembly (aScratch.Path());
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aPath, aDocument);
  ASSERT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (
    aReport.Warnings(),
    std::vector<std::string> ({aPath + ": 1 external file it refers to cannot be read, so its parts are empty: \"Tyre.stp\""}));
}

TEST (ExchangeWarnings, ReadsInARowDoNotSeeEachOthersWarnings)
{
  ScratchDirectory      aScratch;
  const std::string     aCyrillic = WriteCyrillicStep (aScratch.Path());
  Exchange_Document     aDocument;
  const Exchange_Report aFirst  = Exchange_Reader::Read (aCyrillic, aDocument);
  const Exchange_Report aSecond = Exchange_Reader::Read (THE_SAMPLE_STEP, aDocument);
  const Exchange_Report aThird  = Exchange_Reader::Read (aCyrillic, aDocument);
  EXPECT_EQ (aFirst.Warnings().size(), 1u);
  EXPECT_EQ (aSecond.Warnings(), std::vector<std::string>());
  EXPECT_EQ (aThird.Warnings(), aFirst.Warnings());
}

TEST (ExchangeWarnings, ReadsOnSeveralThreadsEachGetTheirOwnWarningsAndCodePage)
{
  ScratchDirectory               aScratch;
  const std::string              aCyrillic = WriteCyrillicStep (aScratch.Path());
  const std::vector<std::string> anExpected {aCyrillic + ": names read as CP1251"};
  // Per thread and read: the warnings, then the root's name.
  std::vector<std::vector<std::vector<std::string>>> aWarnings (4);
  std::vector<std::thread>                           aThreads;
  for (size_t aThread = 0; aThread < aWarnings.size(); ++aThread)
  {
    aThreads.emplace_back ([&, aThread] {
      for (int aRead = 0; aRead < 4; ++aRead)
      {
        Exchange_Document        aDocument;
        const bool               isCyrillic = (aRead + aThread) % 2 == 0;
        std::vector<std::string> aSeen = Exchange_Reader::Read (isCyrillic ? aCyrillic : THE_SAMPLE_STEP, aDocument).Warnings();
        NCollection_Sequence<TDF_Label> aRoots;
        internal::BaseXDE_DocModelImpl::Roots (aDocument.Document(), aRoots, false);
        aSeen.push_back (aRoots.IsEmpty() ? std::string() : LabelName (aRoots.First()));
        aWarnings[aThread].push_back (aSeen);
      }
    });
  }
  for (std::thread& aThread : aThreads)
  {
    aThread.join();
  }
  Exchange_Document aSample;
  ASSERT_TRUE (Exchange_Reader::Read (THE_SAMPLE_STEP, aSample).IsDone());
  NCollection_Sequence<TDF_Label> aRoots;
  internal::BaseXDE_DocModelImpl::Roots (aSample.Document(), aRoots, false);
  ASSERT_FALSE (aRoots.IsEmpty());
  const std::string aSampleRoot = LabelName (aRoots.First());
  for (size_t aThread = 0; aThread < aWarnings.size(); ++aThread)
  {
    for (size_t aRead = 0; aRead < aWarnings[aThread].size(); ++aRead)
    {
      std::vector<std::string> aWanted = (aRead + aThread) % 2 == 0 ? anExpected : std::vector<std::string>();
      aWanted.push_back ((aRead + aThread) % 2 == 0 ? "Тележка" : aSampleRoot);
      EXPECT_EQ (aWarnings[aThread][aRead], aWanted) << "thread " << aThread << ", read " << aRead;
    }
  }
}

TEST (ExchangeSettings, ReadsGiveOpenCascadesSettingsBackTheirValues)
{
  // The settings are the process's: changed and read in a child only.
  ScratchDirectory  aScratch;
  const std::string aCyrillic = WriteCyrillicStep (aScratch.Path());
  EXPECT_EXIT (
    {
      STEPControl_Controller::Init();
      Interface_Static::SetCVal ("read.step.codepage", "CP1252");
      Interface_Static::SetIVal ("read.stepcaf.subshapes.name", 0);
      Exchange_Document       aDocument;
      Exchange_ReadParameters aParameters;
      aParameters.myHealing = false;
      const bool isDone     = Exchange_Reader::Read (aCyrillic, aDocument, aParameters).IsDone();
      std::fprintf (stderr, "done=%d codepage=%s subshapes=%d\n", isDone ? 1 : 0, Interface_Static::CVal ("read.step.codepage"),
                    Interface_Static::IVal ("read.stepcaf.subshapes.name"));
      std::exit (0);
    },
    ::testing::ExitedWithCode (0), "done=1 codepage=CP1252 subshapes=0");
}

TEST (ExchangeWarnings, StreamReadIsWarnedOfUnderItsName)
{
  ScratchDirectory        aScratch;
  std::ifstream           aStream (WriteCyrillicStep (aScratch.Path()), std::ios::binary);
  Exchange_ReadParameters aParameters;
  aParameters.myName = "upload";
  Exchange_Document     aDocument;
  const Exchange_Report aReport = Exchange_Reader::Read (aStream, aDocument, aParameters);
  ASSERT_TRUE (aReport.IsDone()) << aReport.Message();
  EXPECT_EQ (aReport.Warnings(), std::vector<std::string> ({"upload: names read as CP1251"}));
}

} // namespace
} // namespace test
} // namespace quorin
