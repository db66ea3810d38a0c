// Copyright (c) QuorinXDE developers.

#include <QuorinTool_MeshOutput.hxx>

#include <QuorinTool_GltfWriter.hxx>
#include <QuorinTool_MeshScene.hxx>
#include <QuorinTool_OutputFile.hxx>
#include <QuorinTool_PlacedMeshWriter.hxx>
#include <QuorinTool_Progress.hxx>

#include <ModelAlgo_BRepMesher.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_ConversionParameters.hxx>
#include <ModelXDE_Converter.hxx>

#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

namespace quorin {
namespace tool {

namespace {

QuorinTool_Error OutputError (const std::string& thePath, const std::string& theWhy)
{
  return QuorinTool_Error (QuorinTool_Status_OutputFailed, "cannot write " + thePath + ": " + theWhy);
}

QuorinTool_Error UsageError (const std::string& theMessage)
{
  return QuorinTool_Error (QuorinTool_Status_Usage, theMessage + " (see quorinxde --help)");
}

//! A decimal number in (0, theMost] given for theOption.
double PositiveNumber (const std::string& theValue, const char* theOption, double theMost)
{
  char*        anEnd    = nullptr;
  const double aNumber  = theValue.empty() ? 0.0 : std::strtod (theValue.c_str(), &anEnd);
  if (theValue.empty() || *anEnd != '\0' || !std::isfinite (aNumber) || aNumber <= 0.0 || aNumber > theMost)
  {
    throw UsageError ("invalid number '" + theValue + "' for " + theOption);
  }
  return aNumber;
}

//! The file name without its directory and its extension.
std::string StemOf (const std::string& thePath)
{
  const size_t aSlash = thePath.find_last_of ('/');
  std::string  aName  = aSlash == std::string::npos ? thePath : thePath.substr (aSlash + 1);
  const size_t aDot   = aName.find_last_of ('.');
  return aDot == std::string::npos ? aName : aName.substr (0, aDot);
}

//! thePath with its extension replaced.
std::string WithExtension (const std::string& thePath, const char* theExtension)
{
  const size_t aSlash = thePath.find_last_of ('/');
  const size_t aDot   = thePath.find_last_of ('.');
  const size_t anEnd  = aDot == std::string::npos || (aSlash != std::string::npos && aDot < aSlash) ? thePath.size() : aDot;
  return thePath.substr (0, anEnd) + "." + theExtension;
}

std::string Lower (std::string theText)
{
  for (char& aChar : theText)
  {
    if (aChar >= 'A' && aChar <= 'Z')
    {
      aChar = static_cast<char> (aChar - 'A' + 'a');
    }
  }
  return theText;
}

void AppendUInt32 (std::string& theData, uint32_t theValue)
{
  for (int aShift = 0; aShift < 32; aShift += 8)
  {
    theData.push_back (static_cast<char> ((theValue >> aShift) & 0xFF));
  }
}

const uint32_t THE_GLB_MAGIC = 0x46546C67; // "glTF"
const uint32_t THE_GLB_JSON  = 0x4E4F534A; // "JSON"
const uint32_t THE_GLB_BIN   = 0x004E4942; // "BIN\0"

std::string JoinGlb (std::string theJson, const std::string& theBinary)
{
  while (theJson.size() % 4 != 0)
  {
    theJson.push_back (' ');
  }
  std::string aBinary = theBinary;
  while (aBinary.size() % 4 != 0)
  {
    aBinary.push_back ('\0');
  }
  const size_t aLength = 12 + 8 + theJson.size() + (aBinary.empty() ? 0 : 8 + aBinary.size());
  std::string  aFile;
  aFile.reserve (aLength);
  AppendUInt32 (aFile, THE_GLB_MAGIC);
  AppendUInt32 (aFile, 2);
  AppendUInt32 (aFile, static_cast<uint32_t> (aLength));
  AppendUInt32 (aFile, static_cast<uint32_t> (theJson.size()));
  AppendUInt32 (aFile, THE_GLB_JSON);
  aFile += theJson;
  if (!aBinary.empty())
  {
    AppendUInt32 (aFile, static_cast<uint32_t> (aBinary.size()));
    AppendUInt32 (aFile, THE_GLB_BIN);
    aFile += aBinary;
  }
  return aFile;
}

//! A relative URI naming a file beside the glTF file: every byte outside the unreserved
//! characters percent-encoded.
std::string UriOf (const std::string& theName)
{
  static const char THE_HEX[] = "0123456789ABCDEF";
  std::string aUri;
  for (const char aChar : theName)
  {
    const unsigned char aByte = static_cast<unsigned char> (aChar);
    if ((aByte >= 'A' && aByte <= 'Z') || (aByte >= 'a' && aByte <= 'z') || (aByte >= '0' && aByte <= '9') || aByte == '-'
        || aByte == '.' || aByte == '_' || aByte == '~')
    {
      aUri.push_back (aChar);
    }
    else
    {
      aUri.push_back ('%');
      aUri.push_back (THE_HEX[aByte >> 4]);
      aUri.push_back (THE_HEX[aByte & 0xF]);
    }
  }
  return aUri;
}

//! The files of one result, written and synced one by one, then put in place together.
class OutputFiles
{
public:
  void Add (const std::string& theDestination, const std::string& theContent)
  {
    Add (theDestination, [&theContent] (std::ostream& theOut) {
      theOut.write (theContent.data(), static_cast<std::streamsize> (theContent.size()));
    });
  }

  //! Adds the file that theWrite writes, streamed through the output file.
  void Add (const std::string& theDestination, const std::function<void (std::ostream&)>& theWrite)
  {
    myFiles.emplace_back (new QuorinTool_OutputFile (theDestination));
    theWrite (myFiles.back()->Stream());
    myFiles.back()->Sync();
  }

  //! Commits the files in the reverse order they were added: the file that refers to the
  //! others, added first, lands last.
  void Commit()
  {
    for (auto aFile = myFiles.rbegin(); aFile != myFiles.rend(); ++aFile)
    {
      (*aFile)->Commit();
    }
  }

private:
  std::vector<std::unique_ptr<QuorinTool_OutputFile>> myFiles;
};

void WriteGltf (const QuorinTool_MeshScene& theScene, const std::string& thePath, bool theIsBinary)
{
  std::string aJson;
  std::string aBinary;
  QuorinTool_GltfWriter::Write (theScene, theIsBinary ? std::string() : UriOf (StemOf (thePath) + ".bin"), aJson, aBinary);
  OutputFiles aFiles;
  if (theIsBinary)
  {
    aFiles.Add (thePath, JoinGlb (std::move (aJson), aBinary));
  }
  else
  {
    aFiles.Add (thePath, aJson);
    aFiles.Add (WithExtension (thePath, "bin"), aBinary);
  }
  aFiles.Commit();
}

void WriteObj (const QuorinTool_MeshScene& theScene, const std::string& thePath)
{
  std::string aLibrary;
  OutputFiles aFiles;
  aFiles.Add (thePath, [&] (std::ostream& theOut) {
    QuorinTool_PlacedMeshWriter::WriteObj (theScene, StemOf (thePath) + ".mtl", theOut, aLibrary);
  });
  aFiles.Add (WithExtension (thePath, "mtl"), aLibrary);
  aFiles.Commit();
}

void WriteStl (const QuorinTool_MeshScene& theScene, const std::string& thePath)
{
  OutputFiles aFiles;
  aFiles.Add (thePath, [&] (std::ostream& theOut) { QuorinTool_PlacedMeshWriter::WriteStl (theScene, theOut); });
  aFiles.Commit();
}

void Report (const ModelAlgo_BRepMesherResult& theResult)
{
  if (theResult.NumberOfFailed() == 0)
  {
    return;
  }
  std::cerr << "quorinxde: note: " << theResult.NumberOfFailed()
            << (theResult.NumberOfFailed() == 1 ? " part" : " parts") << " could not be meshed and are left out:";
  const char* aSeparator = " ";
  for (const Base_UTF16String& aName : theResult.FailedNames())
  {
    std::cerr << aSeparator << '"' << aName.ToUTF8() << '"';
    aSeparator = ", ";
  }
  std::cerr << "\n";
}

ModelAlgo_BRepMesherResult Mesh (const ModelData_Model& theModel, const QuorinTool_MeshOptions& theOptions)
{
  const ModelAlgo_BRepMesher aMesher (theOptions.myParameters);
  if (!theOptions.myShowProgress)
  {
    return aMesher.Compute (theModel);
  }
  opencascade::handle<QuorinTool_Progress> aProgress = new QuorinTool_Progress ("meshing");
  return aMesher.Compute (theModel, aProgress->Start());
}

//! The XCAF document the writers write, closed when the object goes.
class ExportedDocument
{
public:
  explicit ExportedDocument (const ModelData_Model& theModel)
  {
    XCAFApp_Application::GetApplication()->NewDocument ("BinXCAF", myDoc);
    ModelXDE_Converter::Convert (theModel, myDoc, ModelXDE_ConversionParameters());
  }

  ~ExportedDocument()
  {
    if (!myDoc.IsNull() && myDoc->IsOpened())
    {
      XCAFApp_Application::GetApplication()->Close (myDoc);
    }
  }

  ExportedDocument (const ExportedDocument&) = delete;
  ExportedDocument& operator= (const ExportedDocument&) = delete;

  const opencascade::handle<TDocStd_Document>& Document() const { return myDoc; }

private:
  opencascade::handle<TDocStd_Document> myDoc;
};

void WriteChecked (const ModelData_Model& theModel, const std::string& thePath, QuorinTool_MeshFormat theFormat,
                   const QuorinTool_MeshOptions& theOptions)
{
  Report (Mesh (theModel, theOptions));
  const ExportedDocument     anExported (theModel);
  const QuorinTool_MeshScene aScene (anExported.Document());
  if (aScene.IsEmpty())
  {
    throw OutputError (thePath, "the model holds no visible part that can be meshed");
  }
  switch (theFormat)
  {
    case QuorinTool_MeshFormat_Glb:
      WriteGltf (aScene, thePath, true);
      break;
    case QuorinTool_MeshFormat_Gltf:
      WriteGltf (aScene, thePath, false);
      break;
    case QuorinTool_MeshFormat_Obj:
      WriteObj (aScene, thePath);
      break;
    case QuorinTool_MeshFormat_Stl:
      WriteStl (aScene, thePath);
      break;
  }
}

//! Runs Open CASCADE's work so that a fault inside it arrives as a Standard_Failure.
template <typename Action>
void CatchSignals (const Action& theAction)
{
  OCC_CATCH_SIGNALS
  theAction();
}

} // namespace

void QuorinTool_MeshOptions::SetGranularity (const std::string& theValue)
{
  static const std::pair<const char*, ModelAlgo_BRepMesherParameters::Granularity> THE_NAMES[] = {
    {"coarse", ModelAlgo_BRepMesherParameters::Coarse},
    {"medium", ModelAlgo_BRepMesherParameters::Medium},
    {"fine", ModelAlgo_BRepMesherParameters::Fine}};
  for (const auto& aName : THE_NAMES)
  {
    if (Lower (theValue) == aName.first)
    {
      myParameters.SetGranularity (aName.second);
      myIsGiven = true;
      return;
    }
  }
  throw UsageError ("unknown mesh granularity '" + theValue + "' for --mesh; use coarse, medium or fine");
}

void QuorinTool_MeshOptions::SetLinearDeflection (const std::string& theValue)
{
  const double aLinear = PositiveNumber (theValue, "--deflection", std::numeric_limits<double>::max());
  myParameters.SetDeflections (aLinear, myParameters.AngularDeflection());
  myIsGiven = true;
}

void QuorinTool_MeshOptions::SetAngularDeflection (const std::string& theValue)
{
  const double anAngle = PositiveNumber (theValue, "--angle", 90.0) * M_PI / 180.0;
  myParameters.SetDeflections (myParameters.LinearDeflection(), anAngle);
  myIsGiven = true;
}

bool QuorinTool_MeshOutput::FormatOf (const std::string& thePath, QuorinTool_MeshFormat& theFormat)
{
  const size_t aSlash = thePath.find_last_of ('/');
  const size_t aDot   = thePath.find_last_of ('.');
  if (aDot == std::string::npos || (aSlash != std::string::npos && aDot < aSlash))
  {
    return false;
  }
  const std::string anExtension = Lower (thePath.substr (aDot + 1));
  static const std::pair<const char*, QuorinTool_MeshFormat> THE_FORMATS[] = {
    {"glb", QuorinTool_MeshFormat_Glb}, {"gltf", QuorinTool_MeshFormat_Gltf},
    {"obj", QuorinTool_MeshFormat_Obj}, {"stl", QuorinTool_MeshFormat_Stl}};
  for (const auto& aFormat : THE_FORMATS)
  {
    if (anExtension == aFormat.first)
    {
      theFormat = aFormat.second;
      return true;
    }
  }
  return false;
}

void QuorinTool_MeshOutput::Write (const ModelData_Model& theModel, const std::string& thePath,
                                   QuorinTool_MeshFormat theFormat, const QuorinTool_MeshOptions& theOptions)
{
  try
  {
    CatchSignals ([&] { WriteChecked (theModel, thePath, theFormat, theOptions); });
  }
  catch (const Standard_Failure& theFailure)
  {
    throw OutputError (thePath, std::string ("Open CASCADE failed: ") + theFailure.DynamicType()->Name());
  }
  catch (const Exchange_Failure& theFailure)
  {
    throw QuorinTool_Error (theFailure);
  }
}

} // namespace tool
} // namespace quorin
