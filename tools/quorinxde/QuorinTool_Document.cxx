// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Document.hxx>

#include <QuorinTool_BinaryCheck.hxx>
#include <QuorinTool_CodePage.hxx>
#include <QuorinTool_OutputFile.hxx>
#include <QuorinTool_Progress.hxx>
#include <QuorinTool_ReadResources.hxx>
#include <QuorinTool_StepSubshapeNames.hxx>
#include <QuorinTool_StepText.hxx>
#include <QuorinTool_Supervisor.hxx>
#include <Exchange_Failure.hxx>
#include <Exchange_TemporaryDirectory.hxx>
#include <QuorinTool_Text.hxx>
#include <QuorinTool_TreeCheck.hxx>
#include <QuorinTool_Warnings.hxx>

#include <BaseXDE_DocModelImpl.hxx>
#include <Base_LargeStack.hxx>
#include <BaseXDE_StepCompat.hxx>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinXCAFDrivers.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <NCollection_DataMap.hxx>
#include <NCollection_List.hxx>
#include <PCDM_Reader.hxx>
#include <PCDM_StorageDriver.hxx>
#include <Message_Messenger.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <STEPCAFControl_ExternFile.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XmlXCAFDrivers.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <mutex>
#include <vector>

namespace quorin {
namespace tool {

namespace {

const char THE_READABLE[] = "readable formats are .step/.stp/.p21, .iges/.igs, .xbf, .xml and .brep";
const char THE_WRITABLE[] = "writable formats are .step/.stp, .xbf, .xml, .glb, .gltf, .obj and .stl";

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
    case QuorinTool_Format_BREP:
      if (theEnds.myHead.find ("CASCADE Topology V") == std::string::npos)
      {
        throw InputError (thePath, "not an Open CASCADE BRep file");
      }
      break;
    default:
      break;
  }
}

//! The largest number written after each occurrence of the attribute's opening, such as
//! the N of tshape="+N"; 0 when there is none.
size_t LargestReference (const std::string& theText, const std::string& theAttribute)
{
  size_t aLargest = 0;
  for (size_t anAt = theText.find (theAttribute); anAt != std::string::npos; anAt = theText.find (theAttribute, anAt + 1))
  {
    const char* aDigits = theText.c_str() + anAt + theAttribute.size();
    aDigits += (*aDigits == '+' || *aDigits == '-') ? 1 : 0;
    aLargest = std::max (aLargest, static_cast<size_t> (std::strtoull (aDigits, nullptr, 10)));
  }
  return aLargest;
}

//! The count of the shape set's table "theTable N" in the section; 0 when it is missing.
size_t TableSize (const std::string& theSection, const std::string& theTable, size_t& theTableStart)
{
  theTableStart = theSection.find ("\n" + theTable + " ");
  if (theTableStart == std::string::npos)
  {
    return 0;
  }
  return static_cast<size_t> (std::strtoull (theSection.c_str() + theTableStart + theTable.size() + 2, nullptr, 10));
}

//! Refuses an XML document whose shapes section lacks locations or shapes its attributes
//! refer to, as when it was cut and its closing tags put back: Open CASCADE's XML reader
//! then throws from a destructor (a location without its table) or does not return.
//! Each shape of the section's table ends its list of sub-shapes with a '*' line end.
void CheckXmlShapes (const std::string& thePath)
{
  std::ifstream aFile (thePath, std::ios::binary);
  const std::string aText ((std::istreambuf_iterator<char> (aFile)), std::istreambuf_iterator<char>());
  const size_t aShapes   = LargestReference (aText, "tshape=\"");
  const size_t aLocation = LargestReference (aText, "locId=\"");
  if (aShapes == 0 && aLocation == 0)
  {
    return;
  }
  const size_t aStart = aText.find ("<shapes>");
  const size_t anEnd  = aText.rfind ("</shapes>");
  const std::string aSection = aStart == std::string::npos || anEnd == std::string::npos || anEnd < aStart
                             ? std::string()
                             : aText.substr (aStart, anEnd - aStart);
  size_t aTableStart = 0;
  const bool isLocated = TableSize (aSection, "Locations", aTableStart) >= aLocation;
  const size_t aTableSize = TableSize (aSection, "TShapes", aTableStart);
  size_t aComplete = 0;
  for (size_t anAt = aSection.find ('*', aTableStart); aTableSize != 0 && anAt != std::string::npos;
       anAt = aSection.find ('*', anAt + 1))
  {
    const size_t aNext = aSection.find_first_not_of (" \t\r", anAt + 1);
    aComplete += aNext == std::string::npos || aSection[aNext] == '\n' ? 1 : 0;
  }
  if (!isLocated || aTableSize < aShapes || aComplete < aTableSize)
  {
    throw InputError (thePath, "not a complete XML XCAF document: its shapes section is incomplete");
  }
}

//! Keeps the storage readers and writers of the application for the rest of the process,
//! never destroyed. A reader whose read failed, or a writer whose write was broken off (or is
//! still running when the program is ended), keeps in its relocation table the attributes it
//! had met, which point into a document that is dropped: destroying it with the application
//! at exit throws from a destructor and aborts.
void KeepStorageDrivers (const opencascade::handle<TDocStd_Application>& theApp)
{
  static NCollection_List<opencascade::handle<Standard_Transient>>* const aKept =
    new NCollection_List<opencascade::handle<Standard_Transient>>();
  for (const char* aFormat : {"BinXCAF", "XmlXCAF"})
  {
    aKept->Append (theApp->ReaderFromFormat (aFormat));
    aKept->Append (theApp->WriterFromFormat (aFormat));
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
    // The storage drivers report on standard output, in colour, through the application's
    // messenger; the program's output is its own, and its errors are reported as thrown.
    if (!anApp->MessageDriver().IsNull())
    {
      anApp->MessageDriver()->ChangePrinters().Clear();
    }
    KeepStorageDrivers (anApp);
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
    case PCDM_RS_WrongResource:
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

//! Runs a translator's transfer with a progress indicator, shown when wanted, that breaks it
//! off when the command is asked to stop.
template <typename Transfer>
bool TransferWithProgress (const std::string& thePath, bool theShowProgress, Transfer theTransfer)
{
  opencascade::handle<QuorinTool_Progress> aProgress = new QuorinTool_Progress ("reading " + thePath, theShowProgress);
  return theTransfer (aProgress->Start());
}

//! A progress indicator that is not shown, only broken off when the command is asked to stop.
opencascade::handle<QuorinTool_Progress> StopOnly()
{
  return new QuorinTool_Progress (std::string(), false);
}

//! Warns of the external files the STEP file refers to that could not be read: the parts
//! they hold are empty.
void WarnOfMissingExternalFiles (const std::string& thePath, const STEPCAFControl_Reader& theReader)
{
  std::vector<std::string> aMissing;
  for (NCollection_DataMap<TCollection_AsciiString, opencascade::handle<STEPCAFControl_ExternFile>>::Iterator anIt (
         theReader.ExternFiles());
       anIt.More(); anIt.Next())
  {
    if (anIt.Value().IsNull() || anIt.Value()->GetLoadStatus() != IFSelect_RetDone)
    {
      aMissing.push_back (anIt.Key().ToCString());
    }
  }
  if (aMissing.empty())
  {
    return;
  }
  std::sort (aMissing.begin(), aMissing.end());
  std::string aNames;
  for (const std::string& aName : aMissing)
  {
    aNames.append (aNames.empty() ? "" : ", ").append (QuorinTool_Text::Quoted (aName));
  }
  QuorinTool_Warnings::Warn (thePath + ": " + std::to_string (aMissing.size())
                             + (aMissing.size() == 1 ? " external file it refers to cannot be read, so its parts are empty: "
                                                     : " external files it refers to cannot be read, so their parts are empty: ")
                             + aNames);
}

//! The path from the root: Open CASCADE's STEP reader looks for the external files of a
//! file named by a relative path in the wrong directory.
std::string AbsolutePath (const std::string& thePath)
{
  if (!thePath.empty() && thePath[0] == '/')
  {
    return thePath;
  }
  std::vector<char> aDirectory (4096);
  while (::getcwd (aDirectory.data(), aDirectory.size()) == nullptr)
  {
    if (errno != ERANGE)
    {
      return thePath;
    }
    aDirectory.resize (aDirectory.size() * 2);
  }
  return std::string (aDirectory.data()).append ("/").append (thePath);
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
  QuorinTool_StepSubshapeNames::EnableReading();
  if (aReader.ReadFile (AbsolutePath (thePath).c_str()) != IFSelect_RetDone)
  {
    throw InputError (thePath, "not a readable STEP file");
  }
  const std::unique_ptr<QuorinTool_ReadResources> aResources (
    theOptions.myHealing ? nullptr : new QuorinTool_ReadResources ("STEP", thePath));
  const bool isDone = TransferWithProgress (thePath, theOptions.myShowProgress, [&] (const Message_ProgressRange& theRange) {
    return aReader.Transfer (theDoc, theRange) == Standard_True;
  });
  if (!isDone)
  {
    throw InputError (thePath, "the STEP file holds no shapes that can be translated");
  }
  WarnOfMissingExternalFiles (thePath, aReader);
}

void ReadIges (const std::string& thePath, const QuorinTool_ReadOptions& theOptions,
               opencascade::handle<TDocStd_Document> theDoc)
{
  IGESCAFControl_Reader aReader;
  aReader.SetNameMode (Standard_True);
  aReader.SetColorMode (Standard_True);
  aReader.SetLayerMode (Standard_True);
  if (aReader.ReadFile (thePath.c_str()) != IFSelect_RetDone)
  {
    throw InputError (thePath, "not a readable IGES file");
  }
  const std::unique_ptr<QuorinTool_ReadResources> aResources (
    theOptions.myHealing ? nullptr : new QuorinTool_ReadResources ("IGES", thePath));
  const bool isDone = TransferWithProgress (thePath, theOptions.myShowProgress, [&] (const Message_ProgressRange& theRange) {
    return aReader.Transfer (theDoc, theRange) == Standard_True;
  });
  if (!isDone)
  {
    throw InputError (thePath, "the IGES file holds no shapes that can be translated");
  }
}

//! Reads the file's shape into the document as one part: a BRep file holds no names or
//! colours.
void ReadBrep (const std::string& thePath, opencascade::handle<TDocStd_Document> theDoc)
{
  // Read from a stream opened here: Open CASCADE decodes a file name as UTF-8.
  std::ifstream aStream (thePath, std::ios::binary);
  if (!aStream)
  {
    throw InputError (thePath, std::strerror (errno));
  }
  TopoDS_Shape aShape;
  BRepTools::Read (aShape, aStream, BRep_Builder());
  if (aShape.IsNull())
  {
    throw InputError (thePath, "not a readable BRep file");
  }
  XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())->AddShape (aShape, Standard_False);
}

opencascade::handle<TDocStd_Document> OpenStored (const std::string& thePath, bool theShowProgress)
{
  opencascade::handle<TDocStd_Application> anApp = StorageApplication();
  opencascade::handle<TDocStd_Document>    aDoc;
  // Read from a stream opened here: Open CASCADE decodes a file name as UTF-8 and would not
  // find a file whose name holds other bytes.
  std::ifstream aStream (thePath, std::ios::binary);
  if (!aStream)
  {
    throw InputError (thePath, std::strerror (errno));
  }
  PCDM_ReaderStatus aStatus = PCDM_RS_OK;
  {
    const opencascade::handle<QuorinTool_Progress> aProgress = new QuorinTool_Progress ("reading " + thePath, theShowProgress);
    aStatus = anApp->Open (aStream, aDoc, aProgress->Start());
  }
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
  if (!QuorinTool_TreeCheck::CheckTrees (aDoc))
  {
    anApp->Close (aDoc);
    throw InputError (thePath, "not a consistent XCAF document: its trees of references, colours or layers link outside the document");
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

//! Reports the first failed write by its cause, which the writers' statuses do not tell.
void CheckWrites (const QuorinTool_OutputFile& theFile, const std::string& theDestination)
{
  if (theFile.Error() != 0)
  {
    throw OutputError (theDestination, std::strerror (theFile.Error()));
  }
}

//! The number of components of the document's assemblies.
size_t ComponentCount (const opencascade::handle<TDocStd_Document>& theDoc)
{
  const opencascade::handle<XCAFDoc_ShapeTool> aShapes = XCAFDoc_DocumentTool::ShapeTool (theDoc->Main());
  TDF_LabelSequence aLabels;
  aShapes->GetShapes (aLabels);
  size_t aCount = 0;
  for (const TDF_Label& aLabel : aLabels)
  {
    TDF_LabelSequence aComponents;
    if (XCAFDoc_ShapeTool::GetComponents (aLabel, aComponents, Standard_False))
    {
      aCount += static_cast<size_t> (aComponents.Length());
    }
  }
  return aCount;
}

//! The deepest an assembly of the document nests: 1 for a part alone, 2 for an assembly of
//! parts. Each shape is looked at once; a cycle of references counts as ending where it meets
//! itself.
size_t AssemblyDepth (const opencascade::handle<TDocStd_Document>& theDoc)
{
  const opencascade::handle<XCAFDoc_ShapeTool> aShapes = XCAFDoc_DocumentTool::ShapeTool (theDoc->Main());
  TDF_LabelSequence aLabels;
  aShapes->GetShapes (aLabels);
  NCollection_DataMap<TDF_Label, size_t, TDF_LabelMapHasher> aDepths; // 0 while open on the path
  size_t aDeepest = 0;
  struct Open
  {
    TDF_Label         myLabel;
    TDF_LabelSequence myBelow;
    int               myNext = 1;
    size_t            myDepth = 1;
  };
  for (const TDF_Label& aStart : aLabels)
  {
    if (aDepths.IsBound (aStart))
    {
      continue;
    }
    std::vector<Open> aPath (1);
    aPath.back().myLabel = aStart;
    aDepths.Bind (aStart, 0);
    XCAFDoc_ShapeTool::GetComponents (aStart, aPath.back().myBelow, Standard_False);
    while (!aPath.empty())
    {
      Open& aTop = aPath.back();
      if (aTop.myNext > aTop.myBelow.Length())
      {
        aDepths (aTop.myLabel) = aTop.myDepth;
        aDeepest = std::max (aDeepest, aTop.myDepth);
        const size_t aDepth = aTop.myDepth;
        aPath.pop_back();
        if (!aPath.empty())
        {
          aPath.back().myDepth = std::max (aPath.back().myDepth, aDepth + 1);
        }
        continue;
      }
      TDF_Label aReferred;
      if (!XCAFDoc_ShapeTool::GetReferredShape (aTop.myBelow.Value (aTop.myNext++), aReferred))
      {
        continue;
      }
      if (const size_t* aKnown = aDepths.Seek (aReferred))
      {
        aTop.myDepth = std::max (aTop.myDepth, *aKnown + 1);
        continue;
      }
      Open aNext;
      aNext.myLabel = aReferred;
      XCAFDoc_ShapeTool::GetComponents (aReferred, aNext.myBelow, Standard_False);
      aDepths.Bind (aReferred, 0);
      aPath.push_back (aNext);
    }
  }
  return aDeepest;
}

//! The deepest nesting Open CASCADE 7.6's STEP writer is given: its memory grows with the
//! square of the depth (about 0.8 GB at 1,000 levels, 3.2 GB at 2,000, and at 4,000 levels it
//! leaves the assemblies out).
const size_t THE_DEEPEST_STEP = 2001;

//! The number of assembly usages in the STEP model.
size_t UsageCount (const opencascade::handle<StepData_StepModel>& theModel)
{
  size_t aCount = 0;
  for (Standard_Integer anIndex = 1; !theModel.IsNull() && anIndex <= theModel->NbEntities(); ++anIndex)
  {
    aCount += theModel->Value (anIndex)->IsKind (STANDARD_TYPE (StepRepr_NextAssemblyUsageOccurrence)) ? 1 : 0;
  }
  return aCount;
}

void WriteStep (const opencascade::handle<TDocStd_Document>& theDoc, QuorinTool_OutputFile& theFile,
                const std::string& theDestination)
{
  const size_t aDepth = AssemblyDepth (theDoc);
  if (aDepth > THE_DEEPEST_STEP)
  {
    throw OutputError (theDestination, "the assembly nests " + std::to_string (aDepth - 1) + " levels deep, more than the "
                                         + std::to_string (THE_DEEPEST_STEP - 1) + " that Open CASCADE's STEP writer writes"
                                         " (its memory grows with the square of the depth); .xbf and .xml keep any depth");
  }
  // The STEP writer crashes on a hidden component without a colour (it is written visible),
  // and mixes up components of one shape at the identity (each gets a location of its own).
  internal::BaseXDE_StepCompat::ShowUnstyledHiddenReferences (theDoc);
  internal::BaseXDE_StepCompat::SeparateIdentityReferences (theDoc);
  STEPCAFControl_Writer aWriter;
  aWriter.SetNameMode (Standard_True);
  aWriter.SetColorMode (Standard_True);
  aWriter.SetLayerMode (Standard_True);
  aWriter.SetSHUOMode (Standard_True);
  if (!aWriter.Transfer (theDoc, STEPControl_AsIs, nullptr, StopOnly()->Start()))
  {
    throw OutputError (theDestination, "the document cannot be translated to STEP");
  }
  // Deep enough, Open CASCADE's translation leaves the assemblies out and reports success.
  if (UsageCount (aWriter.ChangeWriter().Model()) < ComponentCount (theDoc))
  {
    throw OutputError (theDestination, "Open CASCADE's STEP translation left out assembly components");
  }
  QuorinTool_StepSubshapeNames::Write (aWriter, theDoc);
  QuorinTool_StepText::Mark (aWriter.ChangeWriter().Model());
  const IFSelect_ReturnStatus aStatus = aWriter.Write (theFile.OpenCascadeName().c_str());
  CheckWrites (theFile, theDestination);
  if (aStatus != IFSelect_RetDone)
  {
    throw OutputError (theDestination, "the STEP file cannot be written");
  }
}

void WriteStored (const opencascade::handle<TDocStd_Document>& theDoc, const char* theFormat,
                  QuorinTool_OutputFile& theFile, const std::string& theDestination)
{
  opencascade::handle<TDocStd_Application> anApp = StorageApplication();
  theDoc->ChangeStorageFormat (theFormat);
  const PCDM_StoreStatus aStatus = anApp->SaveAs (theDoc, theFile.Stream(), StopOnly()->Start());
  CheckWrites (theFile, theDestination);
  if (aStatus != PCDM_SS_OK)
  {
    throw OutputError (theDestination, StoreStatusText (aStatus));
  }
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
  ActivityScope (const ActivityScope&) = delete;
  ActivityScope& operator= (const ActivityScope&) = delete;
};

//! Runs the action on the calling thread so that a fault inside Open CASCADE (SIGSEGV,
//! SIGBUS, SIGILL, SIGFPE, with the handlers QuorinTool_Supervisor installs) arrives as a
//! Standard_Failure.
template <typename Action>
void CatchSignals (const Action& theAction)
{
  OCC_CATCH_SIGNALS
  theAction();
}

//! Runs Open CASCADE's work on a large stack, since its readers and writers recurse once per
//! level of an assembly, with its faults contained on that thread too; what the work throws
//! is thrown again here.
template <typename Action>
void RunContained (const Action& theAction)
{
  internal::Base_LargeStack::Run (
    [] (void* theWork) {
      const QuorinTool_Supervisor::Worker aWorker;
      CatchSignals (*static_cast<const Action*> (theWork));
    },
    const_cast<Action*> (&theAction));
}

std::string FailureText (const Standard_Failure& theFailure)
{
  std::string aText = std::string ("Open CASCADE failed: ") + theFailure.DynamicType()->Name();
  const char* aMessage = theFailure.GetMessageString();
  if (aMessage != nullptr && *aMessage != '\0')
  {
    aText += std::string (": ") + aMessage;
  }
  return aText;
}

} // namespace

QuorinTool_Format FormatOf (const std::string& thePath)
{
  const std::string anExtension = Extension (thePath);
  if (anExtension == "step" || anExtension == "stp" || anExtension == "p21")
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
  if (anExtension == "brep")
  {
    return QuorinTool_Format_BREP;
  }
  return QuorinTool_Format_Unknown;
}

QuorinTool_Format FormatNamed (const std::string& theName)
{
  const std::string aName = Lower (theName);
  return aName == "iges" ? QuorinTool_Format_IGES : FormatOf ("." + aName);
}

QuorinTool_Format FormatOfContent (const std::string& theHead)
{
  if (theHead.compare (0, 12, "ISO-10303-21") == 0)
  {
    return QuorinTool_Format_STEP;
  }
  if (theHead.compare (0, 7, "BINFILE") == 0)
  {
    return QuorinTool_Format_XBF;
  }
  if (theHead.find ("<?xml") != std::string::npos)
  {
    return QuorinTool_Format_XML;
  }
  if (theHead.find ("CASCADE Topology V") != std::string::npos)
  {
    return QuorinTool_Format_BREP;
  }
  // An IGES file's lines are 80 columns, the first in its start section.
  const size_t aLineEnd = theHead.find_first_of ("\r\n");
  if (aLineEnd == 80 && theHead[72] == 'S')
  {
    return QuorinTool_Format_IGES;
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
  WritableFormat (thePath, QuorinTool_Format_Unknown);
}

QuorinTool_Format QuorinTool_Document::WritableFormat (const std::string& thePath, QuorinTool_Format theFormat)
{
  const QuorinTool_Format aFormat = theFormat != QuorinTool_Format_Unknown ? theFormat : FormatOf (thePath);
  if (aFormat == QuorinTool_Format_Unknown && thePath == "-")
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage, "cannot write standard output: name its format with --to");
  }
  if (aFormat == QuorinTool_Format_Unknown || aFormat == QuorinTool_Format_IGES || aFormat == QuorinTool_Format_BREP)
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage,
                            "cannot write " + thePath + ": unknown format; " + THE_WRITABLE);
  }
  return aFormat;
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
  if (thePath == "-")
  {
    Exchange_TemporaryDirectory aDirectory ("standard input", Exchange_Status_InputFailed);
    const std::string aCopy = aDirectory.File ("input");
    const int anError = aDirectory.CopyFrom (STDIN_FILENO, aCopy);
    if (anError != 0)
    {
      throw InputError ("standard input", std::string (anError < 0 ? "" : "cannot keep it in a temporary file: ")
                                            + std::strerror (std::abs (anError)));
    }
    QuorinTool_Format aFormat = theOptions.myFormat;
    if (aFormat == QuorinTool_Format_Unknown)
    {
      aFormat = FormatOfContent (ReadEnds (aCopy).myHead);
    }
    if (aFormat == QuorinTool_Format_Unknown)
    {
      throw QuorinTool_Error (QuorinTool_Status_InputFailed,
                              "cannot read standard input: its format is none of step, iges, xbf, xml and brep;"
                              " name it with --format");
    }
    return ReadNamed (aCopy, "standard input", aFormat, theOptions);
  }
  QuorinTool_Format aFormat = theOptions.myFormat != QuorinTool_Format_Unknown ? theOptions.myFormat : FormatOf (thePath);
  if (aFormat == QuorinTool_Format_Unknown)
  {
    // A file that cannot be read at all is reported as such, whatever its name.
    ReadEnds (thePath);
    CheckReadableFormat (thePath);
  }
  return ReadNamed (thePath, thePath, aFormat, theOptions);
}

QuorinTool_Document QuorinTool_Document::ReadNamed (const std::string& thePath, const std::string& theName,
                                                    QuorinTool_Format theFormat, const QuorinTool_ReadOptions& theOptions)
{
  const ActivityScope anActivity ("cannot read " + theName, QuorinTool_Status_InputFailed);
  QuorinTool_Supervisor::CheckStopping();
  const QuorinTool_CodePage::Choice aCodePage = theFormat == QuorinTool_Format_STEP
                                                ? QuorinTool_CodePage::ForStep (thePath, theOptions.myCodePage)
                                                : QuorinTool_CodePage::Choice {theOptions.myCodePage, std::string()};
  QuorinTool_ReadOptions anOptions = theOptions;
  anOptions.myCodePage = aCodePage.myName;
  std::unique_ptr<QuorinTool_Document> aDocument;
  try
  {
    RunContained ([&] { aDocument.reset (new QuorinTool_Document (ReadChecked (thePath, theFormat, anOptions))); });
  }
  catch (const Standard_Failure& theFailure)
  {
    QuorinTool_Supervisor::CheckStopping();
    throw InputError (theName, FailureText (theFailure));
  }
  catch (const QuorinTool_Error& theError)
  {
    // A reader broken off by the stop fails; the stop is what to report.
    QuorinTool_Supervisor::CheckStopping();
    if (thePath == theName)
    {
      throw;
    }
    // The messages name the temporary file that stands in for the input.
    std::string aMessage = theError.what();
    for (size_t aPos = aMessage.find (thePath); aPos != std::string::npos; aPos = aMessage.find (thePath, aPos))
    {
      aMessage.replace (aPos, thePath.size(), theName);
      aPos += theName.size();
    }
    throw QuorinTool_Error (theError.Status(), aMessage);
  }
  QuorinTool_Supervisor::CheckStopping();
  if (!aCodePage.myWarning.empty())
  {
    QuorinTool_Warnings::Warn (theName + ": " + aCodePage.myWarning);
  }
  return std::move (*aDocument);
}

QuorinTool_Document QuorinTool_Document::ReadChecked (const std::string& thePath, QuorinTool_Format theFormat,
                                                      const QuorinTool_ReadOptions& theOptions)
{
  const QuorinTool_Format aFormat = theFormat;
  CheckEnds (thePath, aFormat, ReadEnds (thePath));
  if (aFormat == QuorinTool_Format_XML)
  {
    CheckXmlShapes (thePath);
  }
  if (aFormat == QuorinTool_Format_XBF)
  {
    const std::string aDamage = QuorinTool_BinaryCheck::CheckSections (thePath);
    if (!aDamage.empty())
    {
      throw InputError (thePath, "not a readable binary XCAF document: " + aDamage);
    }
  }
  if (aFormat == QuorinTool_Format_XBF || aFormat == QuorinTool_Format_XML)
  {
    QuorinTool_Document aDocument (OpenStored (thePath, theOptions.myShowProgress));
    CheckHasShapes (thePath, aDocument.Document());
    return aDocument;
  }
  QuorinTool_Document aDocument;
  if (aFormat == QuorinTool_Format_STEP)
  {
    ReadStep (thePath, theOptions, aDocument.Document());
  }
  else if (aFormat == QuorinTool_Format_BREP)
  {
    ReadBrep (thePath, aDocument.Document());
  }
  else
  {
    ReadIges (thePath, theOptions, aDocument.Document());
  }
  CheckHasShapes (thePath, aDocument.Document());
  return aDocument;
}

void QuorinTool_Document::Write (const std::string& thePath, QuorinTool_Format theFormat) const
{
  const QuorinTool_Format aFormat = WritableFormat (thePath, theFormat);
  if (thePath != "-")
  {
    WriteFile (thePath, aFormat);
    return;
  }
  // The writers need a file; standard output gets it once it is complete.
  Exchange_TemporaryDirectory aDirectory ("standard output", Exchange_Status_OutputFailed);
  const std::string aFile = aDirectory.File ("output");
  try
  {
    try
    {
      WriteFile (aFile, aFormat);
    }
    catch (const Exchange_Failure& theFailure)
    {
      throw QuorinTool_Error (theFailure);
    }
  }
  catch (const QuorinTool_Error& theError)
  {
    std::string aMessage = theError.what();
    const size_t aPos = aMessage.find (aFile);
    if (aPos != std::string::npos)
    {
      aMessage.replace (aPos, aFile.size(), "standard output");
    }
    throw QuorinTool_Error (theError.Status(), aMessage);
  }
  std::ifstream aStream (aFile, std::ios::binary);
  std::cout << aStream.rdbuf();
  std::cout.flush();
}

void QuorinTool_Document::WriteFile (const std::string& thePath, QuorinTool_Format theFormat) const
{
  const ActivityScope anActivity ("cannot write " + thePath, QuorinTool_Status_OutputFailed);
  QuorinTool_Supervisor::CheckStopping();
  QuorinTool_OutputFile aFile (thePath);
  try
  {
    RunContained ([&] {
      switch (theFormat)
      {
        case QuorinTool_Format_STEP:
          WriteStep (Document(), aFile, thePath);
          break;
        case QuorinTool_Format_XBF:
          WriteStored (Document(), "BinXCAF", aFile, thePath);
          break;
        default:
          WriteStored (Document(), "XmlXCAF", aFile, thePath);
          break;
      }
    });
  }
  catch (const Standard_Failure& theFailure)
  {
    QuorinTool_Supervisor::CheckStopping();
    throw OutputError (thePath, FailureText (theFailure));
  }
  catch (const QuorinTool_Error&)
  {
    QuorinTool_Supervisor::CheckStopping();
    throw;
  }
  catch (const Exchange_Failure&)
  {
    QuorinTool_Supervisor::CheckStopping();
    throw;
  }
  QuorinTool_Supervisor::CheckStopping();
  aFile.Commit();
}

} // namespace tool
} // namespace quorin
