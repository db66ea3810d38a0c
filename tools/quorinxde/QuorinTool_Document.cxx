// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Document.hxx>

#include <QuorinTool_OutputFile.hxx>
#include <QuorinTool_Progress.hxx>
#include <QuorinTool_Supervisor.hxx>
#include <QuorinTool_Warnings.hxx>

#include <Exchange_DocumentWriter.hxx>
#include <Exchange_Failure.hxx>
#include <Exchange_FormatRegistry.hxx>
#include <Exchange_Reader.hxx>
#include <Exchange_Supervision.hxx>
#include <Exchange_TemporaryDirectory.hxx>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

namespace quorin {
namespace tool {

namespace {

const char THE_READABLE[] = "readable formats are .step/.stp/.p21, .iges/.igs, .xbf, .xml and .brep";
const char THE_WRITABLE[] = "writable formats are .step/.stp, .xbf, .xml, .glb, .gltf, .obj and .stl";

//! The program's formats, in the order of QuorinTool_Format, as the library names them.
const Exchange_Format THE_FORMATS[] = {Exchange_Format_Unknown, Exchange_Format_STEP, Exchange_Format_IGES,
                                       Exchange_Format_XBF,     Exchange_Format_XML,  Exchange_Format_BREP};

Exchange_Format ToExchange (QuorinTool_Format theFormat)
{
  return THE_FORMATS[theFormat];
}

QuorinTool_Format FromExchange (Exchange_Format theFormat)
{
  for (size_t anIndex = 0; anIndex < sizeof (THE_FORMATS) / sizeof (THE_FORMATS[0]); ++anIndex)
  {
    if (THE_FORMATS[anIndex] == theFormat)
    {
      return static_cast<QuorinTool_Format> (anIndex);
    }
  }
  return QuorinTool_Format_Unknown;
}

QuorinTool_Error InputError (const std::string& theName, const std::string& theReason)
{
  return QuorinTool_Error (QuorinTool_Status_InputFailed, "cannot read " + theName + ": " + theReason);
}

//! Names what the program does while the object lives, for the line printed when the
//! deadline ends it.
class ActivityScope
{
public:
  ActivityScope (const std::string& theActivity, QuorinTool_Status theFailure)
  {
    QuorinTool_Supervisor::SetActivity (theActivity, theFailure);
  }
  ~ActivityScope() { QuorinTool_Supervisor::SetActivity (std::string()); }
  ActivityScope (const ActivityScope&)            = delete;
  ActivityScope& operator= (const ActivityScope&) = delete;
};

//! Makes the thread that runs the library's work the program's worker while it runs, so that
//! its faults are contained on a stack of its own and an ending that cannot wait stops it.
class WorkerSupervision : public Exchange_Supervision
{
public:
  void WorkStarted() override { myWorker.reset (new QuorinTool_Supervisor::Worker()); }
  void WorkEnded() override { myWorker.reset(); }

private:
  std::unique_ptr<QuorinTool_Supervisor::Worker> myWorker;
};

//! The report's failure thrown with the program's status, once a stop is ruled out.
void CheckReport (const Exchange_Report& theReport)
{
  QuorinTool_Supervisor::CheckStopping();
  if (!theReport.IsDone())
  {
    throw QuorinTool_Error (QuorinTool_Error::StatusOf (theReport.Status()), theReport.Message());
  }
}

//! The warning as the program prints it: a code page that could not be detected can be
//! given on the command line.
std::string ProgramWarning (const std::string& theWarning)
{
  const std::string aReadAsUtf8  = "; read as UTF-8";
  const bool        isUndetected = theWarning.size() >= aReadAsUtf8.size()
                         && theWarning.compare (theWarning.size() - aReadAsUtf8.size(), aReadAsUtf8.size(), aReadAsUtf8) == 0;
  return isUndetected ? theWarning + " (--codepage gives the code page)" : theWarning;
}

//! The message with every occurrence of the temporary file's path replaced by the name the
//! user knows.
std::string Renamed (std::string theMessage, const std::string& thePath, const std::string& theName)
{
  for (size_t aPos = theMessage.find (thePath); aPos != std::string::npos; aPos = theMessage.find (thePath, aPos))
  {
    theMessage.replace (aPos, thePath.size(), theName);
    aPos += theName.size();
  }
  return theMessage;
}

} // namespace

QuorinTool_Format FormatOf (const std::string& thePath)
{
  const QuorinTool_Format aFormat = FromExchange (Exchange_FormatRegistry::FromPath (thePath));
  return aFormat;
}

QuorinTool_Format FormatNamed (const std::string& theName)
{
  return FromExchange (Exchange_FormatRegistry::FromName (theName));
}

QuorinTool_Format FormatOfContent (const std::string& theHead)
{
  return FromExchange (Exchange_FormatRegistry::FromContent (theHead));
}

void QuorinTool_Document::CheckReadableFormat (const std::string& thePath)
{
  if (FormatOf (thePath) == QuorinTool_Format_Unknown)
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage, "cannot read " + thePath + ": unknown format; " + THE_READABLE);
  }
}

void QuorinTool_Document::CheckWritableFormat (const std::string& thePath)
{
  WritableFormat (thePath, QuorinTool_Format_Unknown);
}

QuorinTool_Format QuorinTool_Document::WritableFormat (const std::string& thePath, QuorinTool_Format theFormat)
{
  const QuorinTool_Format aFormat = theFormat != QuorinTool_Format_Unknown ? theFormat : FormatOf (thePath);
  if (aFormat == QuorinTool_Format_Unknown && thePath == "-")
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage, "cannot write standard output: name its format with --to");
  }
  if (!Exchange_FormatRegistry::IsDocumentWritable (ToExchange (aFormat)))
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage, "cannot write " + thePath + ": unknown format; " + THE_WRITABLE);
  }
  return aFormat;
}

QuorinTool_Document::QuorinTool_Document() = default;

QuorinTool_Document::QuorinTool_Document (Exchange_Document&& theDocument) : myDocument (std::move (theDocument)) {}

QuorinTool_Document::QuorinTool_Document (QuorinTool_Document&& theOther) noexcept = default;

QuorinTool_Document::~QuorinTool_Document() = default;

const opencascade::handle<TDocStd_Document>& QuorinTool_Document::Document() const
{
  return myDocument.Document();
}

QuorinTool_Document QuorinTool_Document::Read (const std::string& thePath, const QuorinTool_ReadOptions& theOptions)
{
  if (thePath != "-")
  {
    return ReadNamed (thePath, thePath, theOptions.myFormat, theOptions);
  }
  // Kept in a file of its own, as the readers of IGES need one and the copy is removed on
  // an early end.
  Exchange_TemporaryDirectory aDirectory ("standard input", Exchange_Status_InputFailed);
  const std::string           aCopy   = aDirectory.File ("input");
  const int                   anError = aDirectory.CopyFrom (STDIN_FILENO, aCopy);
  if (anError != 0)
  {
    throw InputError ("standard input", std::string (anError < 0 ? "" : "cannot keep it in a temporary file: ")
                                          + std::strerror (std::abs (anError)));
  }
  QuorinTool_Format aFormat = theOptions.myFormat;
  if (aFormat == QuorinTool_Format_Unknown)
  {
    std::ifstream aFile (aCopy, std::ios::binary);
    std::string   aHead (512, '\0');
    aFile.read (&aHead[0], static_cast<std::streamsize> (aHead.size()));
    aHead.resize (static_cast<size_t> (aFile.gcount()));
    if (aHead.empty())
    {
      throw InputError ("standard input", "the file is empty");
    }
    aFormat = FormatOfContent (aHead);
  }
  if (aFormat == QuorinTool_Format_Unknown)
  {
    throw QuorinTool_Error (QuorinTool_Status_InputFailed,
                            "cannot read standard input: its format is none of step, iges, xbf, xml and brep;"
                            " name it with --format");
  }
  return ReadNamed (aCopy, "standard input", aFormat, theOptions);
}

QuorinTool_Document QuorinTool_Document::ReadNamed (const std::string&            thePath,
                                                    const std::string&            theName,
                                                    QuorinTool_Format             theFormat,
                                                    const QuorinTool_ReadOptions& theOptions)
{
  const ActivityScope anActivity ("cannot read " + theName, QuorinTool_Status_InputFailed);
  QuorinTool_Supervisor::CheckStopping();
  WorkerSupervision       aSupervision;
  Exchange_ReadParameters aParameters;
  aParameters.myFormat      = ToExchange (theFormat);
  aParameters.myCodePage    = theOptions.myCodePage;
  aParameters.myHealing     = theOptions.myHealing;
  aParameters.myName        = theName;
  aParameters.mySupervision = &aSupervision;
  Exchange_Document aDocument;
  Exchange_Report   aReport;
  {
    const opencascade::handle<QuorinTool_Progress> aProgress =
      new QuorinTool_Progress ("reading " + theName, theOptions.myShowProgress);
    aReport = Exchange_Reader::Read (thePath, aDocument, aParameters, aProgress->Start());
  }
  QuorinTool_Supervisor::CheckStopping();
  for (const std::string& aWarning : aReport.Warnings())
  {
    QuorinTool_Warnings::Warn (ProgramWarning (aWarning));
  }
  CheckReport (aReport);
  return QuorinTool_Document (std::move (aDocument));
}

void QuorinTool_Document::Write (const std::string& thePath, QuorinTool_Format theFormat) const
{
  const QuorinTool_Format aFormat = WritableFormat (thePath, theFormat);
  if (thePath != "-")
  {
    WriteFile (thePath, thePath, aFormat);
    return;
  }
  // The writers need a file; standard output gets it once it is complete.
  Exchange_TemporaryDirectory aDirectory ("standard output", Exchange_Status_OutputFailed);
  const std::string           aFile = aDirectory.File ("output");
  try
  {
    WriteFile (aFile, "standard output", aFormat);
  }
  catch (const QuorinTool_Error& theError)
  {
    throw QuorinTool_Error (theError.Status(), Renamed (theError.what(), aFile, "standard output"));
  }
  std::ifstream aStream (aFile, std::ios::binary);
  std::cout << aStream.rdbuf();
  std::cout.flush();
}

void QuorinTool_Document::WriteFile (const std::string& thePath, const std::string& theName, QuorinTool_Format theFormat) const
{
  const ActivityScope anActivity ("cannot write " + theName, QuorinTool_Status_OutputFailed);
  QuorinTool_Supervisor::CheckStopping();
  WorkerSupervision        aSupervision;
  Exchange_WriteParameters aParameters;
  aParameters.myFormat      = ToExchange (theFormat);
  aParameters.myIsForced    = QuorinTool_OutputFile::IsForced();
  aParameters.mySupervision = &aSupervision;
  aParameters.myName        = theName;
  Exchange_Report aReport;
  {
    // Not shown, only broken off when the command is asked to stop.
    const opencascade::handle<QuorinTool_Progress> aProgress = new QuorinTool_Progress (std::string(), false);
    aReport = Exchange_DocumentWriter::Write (Document(), thePath, aParameters, aProgress->Start());
  }
  CheckReport (aReport);
}

} // namespace tool
} // namespace quorin
