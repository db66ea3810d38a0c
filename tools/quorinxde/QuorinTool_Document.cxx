// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Document.hxx>

#include <QuorinTool_CodePage.hxx>
#include <QuorinTool_Progress.hxx>

#include <BaseXDE_DocModelImpl.hxx>
#include <Base_LargeStack.hxx>
#include <BaseXDE_StepCompat.hxx>

#include <BinXCAFDrivers.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XmlXCAFDrivers.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace quorin {
namespace tool {

namespace {

const char THE_READABLE[] = "readable formats are .step/.stp, .iges/.igs, .xbf and .xml";
const char THE_WRITABLE[] = "writable formats are .step/.stp, .xbf and .xml";

std::string Lower (std::string theText)
{
  std::transform (theText.begin(), theText.end(), theText.begin(),
                  [] (unsigned char theChar) { return static_cast<char> (std::tolower (theChar)); });
  return theText;
}

//! The extension of the file name, without its dot and in lower case; empty when none.
std::string Extension (const std::string& thePath)
{
  const size_t aSlash = thePath.find_last_of ('/');
  const size_t aDot   = thePath.find_last_of ('.');
  if (aDot == std::string::npos || (aSlash != std::string::npos && aDot < aSlash))
  {
    return std::string();
  }
  return Lower (thePath.substr (aDot + 1));
}

QuorinTool_Error InputError (const std::string& thePath, const std::string& theReason)
{
  return QuorinTool_Error (QuorinTool_Status_InputFailed, "cannot read " + thePath + ": " + theReason);
}

QuorinTool_Error OutputError (const std::string& thePath, const std::string& theReason)
{
  return QuorinTool_Error (QuorinTool_Status_OutputFailed, "cannot write " + thePath + ": " + theReason);
}

//! The first and last bytes of a file, enough to tell whether it is of the format its
//! extension names and whether it is complete.
struct FileEnds
{
  std::string myHead;
  std::string myTail;
};

const size_t THE_END_SIZE = 512;

//! Reads the ends of the file; refuses, with the reason, a path that is not a readable,
//! non-empty file.
FileEnds ReadEnds (const std::string& thePath)
{
  struct stat aStat;
  if (::stat (thePath.c_str(), &aStat) != 0)
  {
    throw InputError (thePath, std::strerror (errno));
  }
  if (S_ISDIR (aStat.st_mode))
  {
    throw InputError (thePath, "is a directory");
  }
  if (!S_ISREG (aStat.st_mode))
  {
    // Opening a pipe or a device could wait for ever, and the readers need to seek.
    throw InputError (thePath, "not a regular file");
  }
  const int aFile = ::open (thePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (aFile < 0)
  {
    throw InputError (thePath, std::strerror (errno));
  }
  FileEnds anEnds;
  char aBuffer[THE_END_SIZE];
  ssize_t aRead = ::pread (aFile, aBuffer, sizeof (aBuffer), 0);
  if (aRead > 0)
  {
    anEnds.myHead.assign (aBuffer, static_cast<size_t> (aRead));
    const off_t aTailStart = std::max<off_t> (0, aStat.st_size - static_cast<off_t> (THE_END_SIZE));
    aRead = ::pread (aFile, aBuffer, sizeof (aBuffer), aTailStart);
    anEnds.myTail.assign (aBuffer, static_cast<size_t> (std::max<ssize_t> (aRead, 0)));
  }
  const int anError = errno;
  ::close (aFile);
  if (aRead < 0)
  {
    throw InputError (thePath, std::strerror (anError));
  }
  if (anEnds.myHead.empty())
  {
    throw InputError (thePath, "the file is empty");
  }
  return anEnds;
}

std::string TrimEnd (const std::string& theText)
{
  const size_t aLast = theText.find_last_not_of (" \t\r\n");
  return aLast == std::string::npos ? std::string() : theText.substr (0, aLast + 1);
}

bool EndsWith (const std::string& theText, const std::string& theEnd)
{
  return theText.size() >= theEnd.size() && theText.compare (theText.size() - theEnd.size(), theEnd.size(), theEnd) == 0;
}

//! Refuses a file whose ends do not match its format. Open CASCADE's storage readers do not
//! check what they are given: a binary reader given text crashes, and the XML reader given a
//! few bytes of a header does not return. An IGES file cut short still reads, silently
//! losing what was cut, so its closing terminate record is required.
void CheckEnds (const std::string& thePath, QuorinTool_Format theFormat, const FileEnds& theEnds)
{
  const std::string aTail = TrimEnd (theEnds.myTail);
  switch (theFormat)
  {
    case QuorinTool_Format_XBF:
      if (theEnds.myHead.compare (0, 7, "BINFILE") != 0)
      {
        throw InputError (thePath, "not a binary XCAF document");
      }
      break;
    case QuorinTool_Format_XML:
      if (theEnds.myHead.find ("<?xml") == std::string::npos || !EndsWith (aTail, "</document>"))
      {
        throw InputError (thePath, "not a complete XML XCAF document");
      }
      break;
    case QuorinTool_Format_IGES:
    {
      const size_t aLineStart = aTail.find_last_of ('\n');
      const std::string aLastLine = aLineStart == std::string::npos ? aTail : aTail.substr (aLineStart + 1);
      if (aLastLine.size() < 73 || aLastLine[72] != 'T')
      {
        throw InputError (thePath, "not a complete IGES file: it does not end with its terminate section");
      }
      break;
    }
    default:
      break;
  }
}

//! The process-wide XCAF application, able to read and write both storage formats.
opencascade::handle<TDocStd_Application> StorageApplication()
{
  static std::once_flag aFormatsDefined;
  opencascade::handle<XCAFApp_Application> anApp = XCAFApp_Application::GetApplication();
  std::call_once (aFormatsDefined, [&anApp]() {
    BinXCAFDrivers::DefineFormat (anApp);
    XmlXCAFDrivers::DefineFormat (anApp);
  });
  return anApp;
}

std::string ReaderStatusText (PCDM_ReaderStatus theStatus)
{
  switch (theStatus)
  {
    case PCDM_RS_NoDriver:
    case PCDM_RS_UnknownFileDriver:
    case PCDM_RS_FormatFailure:
    case PCDM_RS_UnrecognizedFileFormat:
    case PCDM_RS_TypeFailure:
    case PCDM_RS_TypeNotFoundInSchema:
    case PCDM_RS_NoVersion:
      return "not an XCAF document of a known storage format";
    case PCDM_RS_OpenError:
    case PCDM_RS_PermissionDenied:
    case PCDM_RS_UnknownDocument:
      return "the file cannot be opened";
    case PCDM_RS_NoDocument:
    case PCDM_RS_MakeFailure:
    case PCDM_RS_ReaderException:
    case PCDM_RS_DriverFailure:
      return "the document is damaged or incomplete";
    default:
      return "Open CASCADE's document reader failed with status " + std::to_string (static_cast<int> (theStatus));
  }
}

std::string StoreStatusText (PCDM_StoreStatus theStatus)
{
  switch (theStatus)
  {
    case PCDM_SS_WriteFailure:
      return "the file cannot be written";
    case PCDM_SS_DriverFailure:
    case PCDM_SS_UnrecognizedFormat:
      return "no storage driver for the format";
    default:
      return "Open CASCADE's document writer failed with status " + std::to_string (static_cast<int> (theStatus));
  }
}

//! Runs a translator's transfer with a progress indicator when one is wanted.
template <typename Transfer>
bool TransferWithProgress (const std::string& thePath, bool theShowProgress, Transfer theTransfer)
{
  if (!theShowProgress)
  {
    return theTransfer (Message_ProgressRange());
  }
  opencascade::handle<QuorinTool_Progress> aProgress = new QuorinTool_Progress ("reading " + thePath);
  return theTransfer (aProgress->Start());
}

void ReadStep (const std::string& thePath, const QuorinTool_ReadOptions& theOptions,
               opencascade::handle<TDocStd_Document> theDoc)
{
  const QuorinTool_CodePage::Scope aCodePage (theOptions.myCodePage);
  STEPCAFControl_Reader aReader;
  aReader.SetNameMode (Standard_True);
  aReader.SetColorMode (Standard_True);
  aReader.SetLayerMode (Standard_True);
  aReader.SetSHUOMode (Standard_True);
  if (aReader.ReadFile (thePath.c_str()) != IFSelect_RetDone)
  {
    throw InputError (thePath, "not a readable STEP file");
  }
  const bool isDone = TransferWithProgress (thePath, theOptions.myShowProgress, [&] (const Message_ProgressRange& theRange) {
    return aReader.Transfer (theDoc, theRange) == Standard_True;
  });
  if (!isDone)
  {
    throw InputError (thePath, "the STEP file holds no shapes that can be translated");
  }
}

void ReadIges (const std::string& thePath, bool theShowProgress, opencascade::handle<TDocStd_Document> theDoc)
{
  IGESCAFControl_Reader aReader;
  aReader.SetNameMode (Standard_True);
  aReader.SetColorMode (Standard_True);
  aReader.SetLayerMode (Standard_True);
  if (aReader.ReadFile (thePath.c_str()) != IFSelect_RetDone)
  {
    throw InputError (thePath, "not a readable IGES file");
  }
  const bool isDone = TransferWithProgress (thePath, theShowProgress, [&] (const Message_ProgressRange& theRange) {
    return aReader.Transfer (theDoc, theRange) == Standard_True;
  });
  if (!isDone)
  {
    throw InputError (thePath, "the IGES file holds no shapes that can be translated");
  }
}

opencascade::handle<TDocStd_Document> OpenStored (const std::string& thePath)
{
  opencascade::handle<TDocStd_Application> anApp = StorageApplication();
  opencascade::handle<TDocStd_Document>    aDoc;
  const PCDM_ReaderStatus aStatus = anApp->Open (TCollection_ExtendedString (thePath.c_str(), Standard_True), aDoc);
  if (aStatus != PCDM_RS_OK || aDoc.IsNull())
  {
    if (!aDoc.IsNull() && aDoc->IsOpened())
    {
      anApp->Close (aDoc);
    }
    throw InputError (thePath, ReaderStatusText (aStatus));
  }
  if (!XCAFDoc_DocumentTool::IsXCAFDocument (aDoc))
  {
    anApp->Close (aDoc);
    throw InputError (thePath, "the document is not an XCAF document");
  }
  return aDoc;
}

void CheckHasShapes (const std::string& thePath, const opencascade::handle<TDocStd_Document>& theDoc)
{
  NCollection_Sequence<TDF_Label> aRoots;
  if (internal::BaseXDE_DocModelImpl::Roots (theDoc, aRoots, false) == 0)
  {
    throw InputError (thePath, "the document holds no shapes");
  }
}

//! A file under a fresh name next to its destination that is removed unless it is renamed
//! into place.
class TemporaryFile
{
public:
  explicit TemporaryFile (const std::string& theDestination)
  : myDestination (theDestination)
  {
    const size_t aSlash = theDestination.find_last_of ('/');
    const std::string aDirectory = aSlash == std::string::npos ? std::string() : theDestination.substr (0, aSlash + 1);
    const std::string aName = aSlash == std::string::npos ? theDestination : theDestination.substr (aSlash + 1);
    const std::string aSuffix = "." + Extension (theDestination);
    std::string aTemplate = aDirectory + "." + aName + ".XXXXXX" + aSuffix;
    std::vector<char> aBuffer (aTemplate.begin(), aTemplate.end());
    aBuffer.push_back ('\0');
    const int aFile = ::mkstemps (aBuffer.data(), static_cast<int> (aSuffix.size()));
    if (aFile < 0)
    {
      throw OutputError (theDestination, std::strerror (errno));
    }
    // mkstemps makes the file private; a finished output gets the modes of a new file.
    const mode_t aMask = ::umask (0);
    ::umask (aMask);
    ::fchmod (aFile, 0666 & ~aMask);
    ::close (aFile);
    myPath = aBuffer.data();
  }

  ~TemporaryFile()
  {
    if (!myPath.empty())
    {
      ::unlink (myPath.c_str());
    }
  }

  TemporaryFile (const TemporaryFile&) = delete;
  TemporaryFile& operator= (const TemporaryFile&) = delete;

  const std::string& Path() const { return myPath; }

  //! Puts the written file in place of its destination.
  void Commit()
  {
    if (::rename (myPath.c_str(), myDestination.c_str()) != 0)
    {
      throw OutputError (myDestination, std::strerror (errno));
    }
    myPath.clear();
  }

private:
  std::string myDestination;
  std::string myPath;
};

void WriteStep (const opencascade::handle<TDocStd_Document>& theDoc, const std::string& theTemporary,
                const std::string& theDestination)
{
  // The STEP writer crashes on a hidden component without a colour; it is written visible.
  internal::BaseXDE_StepCompat::ShowUnstyledHiddenReferences (theDoc);
  STEPCAFControl_Writer aWriter;
  aWriter.SetNameMode (Standard_True);
  aWriter.SetColorMode (Standard_True);
  aWriter.SetLayerMode (Standard_True);
  aWriter.SetSHUOMode (Standard_True);
  if (!aWriter.Transfer (theDoc, STEPControl_AsIs))
  {
    throw OutputError (theDestination, "the document cannot be translated to STEP");
  }
  if (aWriter.Write (theTemporary.c_str()) != IFSelect_RetDone)
  {
    throw OutputError (theDestination, "the STEP file cannot be written");
  }
}

void WriteStored (const opencascade::handle<TDocStd_Document>& theDoc, const char* theFormat,
                  const std::string& theTemporary, const std::string& theDestination)
{
  opencascade::handle<TDocStd_Application> anApp = StorageApplication();
  theDoc->ChangeStorageFormat (theFormat);
  const PCDM_StoreStatus aStatus = anApp->SaveAs (theDoc, TCollection_ExtendedString (theTemporary.c_str(), Standard_True));
  if (aStatus != PCDM_SS_OK)
  {
    throw OutputError (theDestination, StoreStatusText (aStatus));
  }
}

} // namespace

QuorinTool_Format FormatOf (const std::string& thePath)
{
  const std::string anExtension = Extension (thePath);
  if (anExtension == "step" || anExtension == "stp")
  {
    return QuorinTool_Format_STEP;
  }
  if (anExtension == "iges" || anExtension == "igs")
  {
    return QuorinTool_Format_IGES;
  }
  if (anExtension == "xbf")
  {
    return QuorinTool_Format_XBF;
  }
  if (anExtension == "xml")
  {
    return QuorinTool_Format_XML;
  }
  return QuorinTool_Format_Unknown;
}

void QuorinTool_Document::CheckReadableFormat (const std::string& thePath)
{
  if (FormatOf (thePath) == QuorinTool_Format_Unknown)
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage,
                            "cannot read " + thePath + ": unknown format; " + THE_READABLE);
  }
}

void QuorinTool_Document::CheckWritableFormat (const std::string& thePath)
{
  const QuorinTool_Format aFormat = FormatOf (thePath);
  if (aFormat == QuorinTool_Format_Unknown || aFormat == QuorinTool_Format_IGES)
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage,
                            "cannot write " + thePath + ": unknown format; " + THE_WRITABLE);
  }
}

QuorinTool_Document::QuorinTool_Document()
: myHolder (new internal::BaseXDE_DocModelImpl())
{
}

QuorinTool_Document::QuorinTool_Document (const opencascade::handle<TDocStd_Document>& theOpened)
: myHolder (new internal::BaseXDE_DocModelImpl (theOpened)),
  myOpened (theOpened)
{
}

QuorinTool_Document::QuorinTool_Document (QuorinTool_Document&& theOther) noexcept
: myHolder (std::move (theOther.myHolder)),
  myOpened (std::move (theOther.myOpened))
{
}

QuorinTool_Document::~QuorinTool_Document()
{
  myHolder.reset();
  if (!myOpened.IsNull() && myOpened->IsOpened())
  {
    opencascade::handle<TDocStd_Application> anApp =
      opencascade::handle<TDocStd_Application>::DownCast (myOpened->Application());
    if (!anApp.IsNull())
    {
      anApp->Close (myOpened);
    }
  }
  // Freeing a deep assembly's nested compounds recurses once per level inside Open CASCADE.
  internal::Base_LargeStack::Run (
    [] (void* theDoc) { static_cast<opencascade::handle<TDocStd_Document>*> (theDoc)->Nullify(); }, &myOpened);
}

const opencascade::handle<TDocStd_Document>& QuorinTool_Document::Document() const
{
  return myHolder->Document();
}

QuorinTool_Document QuorinTool_Document::Read (const std::string& thePath, const QuorinTool_ReadOptions& theOptions)
{
  CheckReadableFormat (thePath);
  const QuorinTool_Format aFormat = FormatOf (thePath);
  CheckEnds (thePath, aFormat, ReadEnds (thePath));
  if (aFormat == QuorinTool_Format_XBF || aFormat == QuorinTool_Format_XML)
  {
    QuorinTool_Document aDocument (OpenStored (thePath));
    CheckHasShapes (thePath, aDocument.Document());
    return aDocument;
  }
  QuorinTool_Document aDocument;
  if (aFormat == QuorinTool_Format_STEP)
  {
    ReadStep (thePath, theOptions, aDocument.Document());
  }
  else
  {
    ReadIges (thePath, theOptions.myShowProgress, aDocument.Document());
  }
  CheckHasShapes (thePath, aDocument.Document());
  return aDocument;
}

void QuorinTool_Document::Write (const std::string& thePath) const
{
  CheckWritableFormat (thePath);
  TemporaryFile aFile (thePath);
  switch (FormatOf (thePath))
  {
    case QuorinTool_Format_STEP:
      WriteStep (Document(), aFile.Path(), thePath);
      break;
    case QuorinTool_Format_XBF:
      WriteStored (Document(), "BinXCAF", aFile.Path(), thePath);
      break;
    default:
      WriteStored (Document(), "XmlXCAF", aFile.Path(), thePath);
      break;
  }
  aFile.Commit();
}

} // namespace tool
} // namespace quorin
