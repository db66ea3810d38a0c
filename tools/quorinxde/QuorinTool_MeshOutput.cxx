// Copyright (c) QuorinXDE developers.

#include <QuorinTool_MeshOutput.hxx>

#include <QuorinTool_OutputFile.hxx>
#include <QuorinTool_Progress.hxx>
#include <QuorinTool_Supervisor.hxx>

#include <ModelAlgo_BRepMesher.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_ConversionParameters.hxx>
#include <ModelXDE_Converter.hxx>

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_DataMap.hxx>
#include <TDF_LabelMapHasher.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWObj_CafWriter.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TColStd_MapOfAsciiString.hxx>
#include <TDocStd_Application.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs_DocumentExplorer.hxx>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace quorin {
namespace tool {

namespace {

//! The name the writers get for their main file inside the scratch directory: plain ASCII,
//! whatever the user's name holds; the files that refer to each other are renamed after.
const char THE_BASE[] = "model";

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

std::string DirectoryOf (const std::string& thePath)
{
  const size_t aSlash = thePath.find_last_of ('/');
  return aSlash == std::string::npos ? std::string() : thePath.substr (0, aSlash + 1);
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

//! A private directory beside the destination where Open CASCADE's writers, which open
//! their files by name, write; the files are read back from it and written through
//! QuorinTool_OutputFile. It goes, with everything in it, when the object goes and when the
//! program is ended early.
class ScratchDirectory
{
public:
  explicit ScratchDirectory (const std::string& theDestination)
  {
    std::string aTemplate = DirectoryOf (theDestination) + ".quorinxde-mesh-XXXXXX";
    if (::mkdtemp (&aTemplate[0]) == nullptr)
    {
      throw OutputError (theDestination, std::strerror (errno));
    }
    QuorinTool_Supervisor::Exclusive ([&] {
      myDirectory = aTemplate;
      QuorinTool_Supervisor::AddTemporary (myDirectory);
      // Registered after the directory, so removed before it.
      for (const char* anExtension : {"glb", "gltf", "bin", "bin.tmp", "obj", "mtl", "stl"})
      {
        myFiles.push_back (Path (anExtension));
        QuorinTool_Supervisor::AddTemporary (myFiles.back());
      }
    });
  }

  ~ScratchDirectory()
  {
    QuorinTool_Supervisor::Exclusive ([this] {
      for (const std::string& aFile : myFiles)
      {
        ::unlink (aFile.c_str());
        QuorinTool_Supervisor::RemoveTemporary (aFile);
      }
      ::rmdir (myDirectory.c_str());
      QuorinTool_Supervisor::RemoveTemporary (myDirectory);
    });
  }

  ScratchDirectory (const ScratchDirectory&) = delete;
  ScratchDirectory& operator= (const ScratchDirectory&) = delete;

  //! The writers' file with the extension.
  std::string Path (const char* theExtension) const { return myDirectory + "/" + THE_BASE + "." + theExtension; }

private:
  std::string              myDirectory;
  std::vector<std::string> myFiles;
};

//! The whole content of a file the writer made; empty when it made none.
std::string ReadBack (const std::string& thePath)
{
  std::ifstream aFile (thePath, std::ios::binary);
  return std::string (std::istreambuf_iterator<char> (aFile), std::istreambuf_iterator<char>());
}

//! An occurrence of the exported document, as the writers' document explorer sees it.
struct Node
{
  TCollection_AsciiString myId;
  TDF_Label               myRefLabel;
  TopLoc_Location         myLocation;
  size_t                  myParent = 0;     //!< a root is its own parent
  size_t                  myIndex  = 0;     //!< among the roots, or among the parent's components
  std::vector<size_t>     myChildren;       //!< the included children, in order
  bool                    myIsLeaf     = false;
  bool                    myIsIncluded = false;
  bool                    myIsRecoloured = false; //!< a leaf shown in myColor instead of its part's myPartColor
  Quantity_ColorRGBA      myColor;
  Quantity_ColorRGBA      myPartColor;
};

//! The colour set on the label itself, a surface colour before a generic one.
bool OwnColor (const opencascade::handle<XCAFDoc_ColorTool>& theTool, const TDF_Label& theLabel, Quantity_ColorRGBA& theColor)
{
  return theTool->GetColor (theLabel, XCAFDoc_ColorSurf, theColor) || theTool->GetColor (theLabel, XCAFDoc_ColorGen, theColor);
}

//! The occurrences to write: the visible ones with a mesh, and the assemblies above them.
//! The order is the writers' (their document explorer's), so that the glTF nodes can be
//! told which occurrence they are.
class Occurrences
{
public:
  explicit Occurrences (const opencascade::handle<TDocStd_Document>& theDoc)
  {
    XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())->GetFreeShapes (myRoots);
    const opencascade::handle<XCAFDoc_ColorTool> aColors = XCAFDoc_DocumentTool::ColorTool (theDoc->Main());
    std::vector<size_t>          anOpen;   // the nodes on the current path, by depth
    std::vector<bool>            aVisible; // the same nodes' visibility
    std::vector<size_t>          aCounts;  // the children met so far, by node
    NCollection_DataMap<TDF_Label, bool, TDF_LabelMapHasher> aMeshed; // by part label
    size_t                       aRoots = 0;
    for (XCAFPrs_DocumentExplorer anExp (theDoc, myRoots, XCAFPrs_DocumentExplorerFlags_None); anExp.More(); anExp.Next())
    {
      const XCAFPrs_DocumentNode& aCurrent = anExp.Current();
      const size_t aDepth = static_cast<size_t> (anExp.CurrentDepth());
      anOpen.resize (aDepth);
      aVisible.resize (aDepth);
      const size_t anIndex = myNodes.size();
      Node aNode;
      aNode.myId       = aCurrent.Id;
      aNode.myRefLabel = aCurrent.RefLabel;
      aNode.myLocation = aCurrent.Location;
      aNode.myIsLeaf   = !aCurrent.IsAssembly;
      aNode.myParent   = aDepth == 0 ? anIndex : anOpen.back();
      aNode.myIndex    = aDepth == 0 ? aRoots++ : aCounts[anOpen.back()]++;
      const bool isShown = (aDepth == 0 || aVisible.back()) && aColors->IsVisible (aCurrent.Label)
                        && aColors->IsVisible (aCurrent.RefLabel);
      if (isShown && aNode.myIsLeaf)
      {
        if (!aMeshed.IsBound (aCurrent.RefLabel))
        {
          aMeshed.Bind (aCurrent.RefLabel, ModelAlgo_BRepMesher::HasTriangles (XCAFDoc_ShapeTool::GetShape (aCurrent.RefLabel)));
        }
        aNode.myIsIncluded = aMeshed.Find (aCurrent.RefLabel);
        // The writers take the colours of the part's own label before those of the
        // occurrence, which the document explorer gives the other way round: an instance's
        // colour over its part's.
        aNode.myIsRecoloured = aCurrent.Style.IsSetColorSurf() && OwnColor (aColors, aCurrent.RefLabel, aNode.myPartColor)
                            && !(aCurrent.Style.GetColorSurfRGBA() == aNode.myPartColor);
        aNode.myColor = aCurrent.Style.GetColorSurfRGBA();
      }
      if (aDepth == 0)
      {
        myRootNodes.push_back (anIndex);
      }
      myNodes.push_back (aNode);
      aCounts.push_back (0);
      anOpen.push_back (anIndex);
      aVisible.push_back (isShown);
    }
    // A node's children come after it: going backwards includes every assembly above an
    // included node, and lists each node's children backwards.
    for (size_t anIndex = myNodes.size(); anIndex > 0; --anIndex)
    {
      const Node& aNode = myNodes[anIndex - 1];
      if (aNode.myParent != anIndex - 1 && aNode.myIsIncluded)
      {
        myNodes[aNode.myParent].myIsIncluded = true;
        myNodes[aNode.myParent].myChildren.push_back (anIndex - 1);
      }
    }
    for (Node& aNode : myNodes)
    {
      std::reverse (aNode.myChildren.begin(), aNode.myChildren.end());
      if (aNode.myIsIncluded)
      {
        myFilter.Add (aNode.myId);
      }
    }
  }

  //! The occurrence's place in the model: the root's index, then the instance's index in
  //! each assembly, as `tree --json` numbers them.
  std::vector<size_t> Path (size_t theNode) const
  {
    std::vector<size_t> aPath;
    for (size_t aNode = theNode;; aNode = myNodes[aNode].myParent)
    {
      aPath.push_back (myNodes[aNode].myIndex);
      if (myNodes[aNode].myParent == aNode)
      {
        break;
      }
    }
    std::reverse (aPath.begin(), aPath.end());
    return aPath;
  }

  const TDF_LabelSequence&        Roots() const { return myRoots; }
  const TColStd_MapOfAsciiString& Filter() const { return myFilter; }
  const std::vector<Node>&        Nodes() const { return myNodes; }

  //! The included roots, in order.
  std::vector<size_t> IncludedRoots() const
  {
    std::vector<size_t> aResult;
    for (const size_t aRoot : myRootNodes)
    {
      if (myNodes[aRoot].myIsIncluded)
      {
        aResult.push_back (aRoot);
      }
    }
    return aResult;
  }

  bool IsEmpty() const { return myFilter.IsEmpty(); }

  //! Every included leaf's shape where it is placed, in one compound.
  TopoDS_Compound Placed() const
  {
    BRep_Builder    aBuilder;
    TopoDS_Compound aCompound;
    aBuilder.MakeCompound (aCompound);
    for (const Node& aNode : myNodes)
    {
      if (aNode.myIsIncluded && aNode.myIsLeaf)
      {
        aBuilder.Add (aCompound, XCAFDoc_ShapeTool::GetShape (aNode.myRefLabel).Moved (aNode.myLocation));
      }
    }
    return aCompound;
  }

private:
  TDF_LabelSequence        myRoots;
  TColStd_MapOfAsciiString myFilter;
  std::vector<Node>        myNodes;
  std::vector<size_t>      myRootNodes;
};

//! A GLB file's parts: its JSON and its binary chunk.
struct GlbParts
{
  std::string myJson;
  std::string myBinary;
};

uint32_t ReadUInt32 (const std::string& theData, size_t theOffset)
{
  const unsigned char* aBytes = reinterpret_cast<const unsigned char*> (theData.data() + theOffset);
  return uint32_t (aBytes[0]) | (uint32_t (aBytes[1]) << 8) | (uint32_t (aBytes[2]) << 16) | (uint32_t (aBytes[3]) << 24);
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

bool SplitGlb (const std::string& theFile, GlbParts& theParts)
{
  if (theFile.size() < 20 || ReadUInt32 (theFile, 0) != THE_GLB_MAGIC)
  {
    return false;
  }
  for (size_t anOffset = 12; anOffset + 8 <= theFile.size();)
  {
    const size_t aLength = ReadUInt32 (theFile, anOffset);
    const uint32_t aType = ReadUInt32 (theFile, anOffset + 4);
    if (anOffset + 8 + aLength > theFile.size())
    {
      return false;
    }
    const std::string aChunk = theFile.substr (anOffset + 8, aLength);
    if (aType == THE_GLB_JSON)
    {
      theParts.myJson = aChunk;
    }
    else if (aType == THE_GLB_BIN)
    {
      theParts.myBinary = aChunk;
    }
    anOffset += 8 + aLength;
  }
  return !theParts.myJson.empty();
}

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

//! Makes the nodes that place the same part in the same colours refer to one mesh. Open
//! CASCADE 7.6's writer shares the binary data (the accessors) of a part between its
//! occurrences but writes a mesh object for each of them; those objects are then the same
//! JSON, and one of them is kept.
void ShareMeshes (nlohmann::json& theGltf)
{
  if (!theGltf.contains ("meshes") || !theGltf.contains ("nodes"))
  {
    return;
  }
  nlohmann::json                aShared = nlohmann::json::array();
  std::map<std::string, size_t> aFirst;
  std::vector<size_t>           aNewIndex;
  for (const nlohmann::json& aMesh : theGltf["meshes"])
  {
    const auto anEntry = aFirst.emplace (aMesh.dump(), aShared.size());
    if (anEntry.second)
    {
      aShared.push_back (aMesh);
    }
    aNewIndex.push_back (anEntry.first->second);
  }
  for (nlohmann::json& aNode : theGltf["nodes"])
  {
    if (aNode.contains ("mesh"))
    {
      aNode["mesh"] = aNewIndex.at (aNode["mesh"].get<size_t>());
    }
  }
  theGltf["meshes"] = aShared;
}

nlohmann::json LinearRgba (const Quantity_ColorRGBA& theColor)
{
  const Quantity_Color& aRgb = theColor.GetRGB();
  return nlohmann::json::array ({aRgb.Red(), aRgb.Green(), aRgb.Blue(), theColor.Alpha()});
}

bool IsSameColor (const nlohmann::json& theFactor, const nlohmann::json& theColor)
{
  for (size_t anIndex = 0; anIndex < 4; ++anIndex)
  {
    if (std::abs (theFactor.at (anIndex).get<double>() - theColor.at (anIndex).get<double>()) > 1.0e-4)
    {
      return false;
    }
  }
  return true;
}

//! Meshes and materials for the occurrences shown in another colour than their part's: a
//! copy of the part's mesh, sharing its data, whose primitives in the part's colour take a
//! material of the occurrence's colour. One per part mesh and colour.
class Recolouring
{
public:
  explicit Recolouring (nlohmann::json& theGltf) : myGltf (theGltf) {}

  size_t Mesh (size_t theMesh, const Quantity_ColorRGBA& thePartColor, const Quantity_ColorRGBA& theColor)
  {
    const nlohmann::json aColor = LinearRgba (theColor);
    const std::string    aKey   = std::to_string (theMesh) + aColor.dump();
    const auto           aFound = myMeshes.find (aKey);
    if (aFound != myMeshes.end())
    {
      return aFound->second;
    }
    const nlohmann::json aPartColor = LinearRgba (thePartColor);
    nlohmann::json       aMesh      = myGltf["meshes"].at (theMesh);
    for (nlohmann::json& aPrimitive : aMesh["primitives"])
    {
      if (aPrimitive.contains ("material") && IsSameColor (BaseColor (aPrimitive["material"].get<size_t>()), aPartColor))
      {
        aPrimitive["material"] = Material (aColor);
      }
    }
    myGltf["meshes"].push_back (aMesh);
    return myMeshes[aKey] = myGltf["meshes"].size() - 1;
  }

private:
  nlohmann::json BaseColor (size_t theMaterial) const
  {
    const nlohmann::json& aPbr = myGltf["materials"].at (theMaterial).value ("pbrMetallicRoughness", nlohmann::json::object());
    return aPbr.value ("baseColorFactor", nlohmann::json::array ({1.0, 1.0, 1.0, 1.0}));
  }

  size_t Material (const nlohmann::json& theColor)
  {
    const auto aFound = myMaterials.find (theColor.dump());
    if (aFound != myMaterials.end())
    {
      return aFound->second;
    }
    nlohmann::json aMaterial = {{"pbrMetallicRoughness", {{"baseColorFactor", theColor}}}, {"doubleSided", true}};
    if (theColor[3].get<double>() < 1.0)
    {
      aMaterial["alphaMode"] = "BLEND";
    }
    myGltf["materials"].push_back (aMaterial);
    return myMaterials[theColor.dump()] = myGltf["materials"].size() - 1;
  }

  nlohmann::json&               myGltf;
  std::map<std::string, size_t> myMeshes;
  std::map<std::string, size_t> myMaterials;
};

//! Gives each glTF node the model path of its occurrence, and a recoloured occurrence its
//! colour, walking the glTF scene and the included occurrences side by side: the writer
//! keeps the document's order.
void MatchOccurrences (nlohmann::json& theGltf, const Occurrences& theOccurrences, const std::string& theDestination)
{
  Recolouring aRecolouring (theGltf);
  const nlohmann::json& aScenes = theGltf.value ("scenes", nlohmann::json::array());
  const size_t aScene = theGltf.value ("scene", size_t (0));
  if (aScenes.size() <= aScene)
  {
    return;
  }
  std::vector<std::pair<size_t, size_t>> aPending; // glTF node, occurrence
  const nlohmann::json& aRootNodes = aScenes[aScene].value ("nodes", nlohmann::json::array());
  const std::vector<size_t> aRoots = theOccurrences.IncludedRoots();
  if (aRootNodes.size() != aRoots.size())
  {
    throw OutputError (theDestination, "the glTF writer's scene does not follow the document");
  }
  for (size_t anIndex = 0; anIndex < aRoots.size(); ++anIndex)
  {
    aPending.emplace_back (aRootNodes[anIndex].get<size_t>(), aRoots[anIndex]);
  }
  nlohmann::json& aNodes = theGltf["nodes"];
  while (!aPending.empty())
  {
    const std::pair<size_t, size_t> aPair = aPending.back();
    aPending.pop_back();
    nlohmann::json& aNode = aNodes.at (aPair.first);
    const Node&     anOccurrence = theOccurrences.Nodes()[aPair.second];
    aNode["extras"]["path"] = theOccurrences.Path (aPair.second);
    if (anOccurrence.myIsRecoloured && aNode.contains ("mesh"))
    {
      aNode["mesh"] = aRecolouring.Mesh (aNode["mesh"].get<size_t>(), anOccurrence.myPartColor, anOccurrence.myColor);
    }
    const nlohmann::json aChildren = aNode.value ("children", nlohmann::json::array());
    if (aChildren.size() != anOccurrence.myChildren.size())
    {
      throw OutputError (theDestination, "the glTF writer's nodes do not follow the document");
    }
    for (size_t anIndex = 0; anIndex < aChildren.size(); ++anIndex)
    {
      aPending.emplace_back (aChildren[anIndex].get<size_t>(), anOccurrence.myChildren[anIndex]);
    }
  }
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
    myFiles.emplace_back (new QuorinTool_OutputFile (theDestination));
    myFiles.back()->Stream().write (theContent.data(), static_cast<std::streamsize> (theContent.size()));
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

void ConfigureGltf (RWGltf_CafWriter& theWriter)
{
  // Open CASCADE's readers give shapes in millimetres with Z up; glTF wants metres, Y up.
  RWMesh_CoordinateSystemConverter& aConverter = theWriter.ChangeCoordinateSystemConverter();
  aConverter.SetInputLengthUnit (0.001);
  aConverter.SetInputCoordinateSystem (RWMesh_CoordinateSystem_Zup);
  theWriter.SetNodeNameFormat (RWMesh_NameFormat_InstanceOrProduct);
  theWriter.SetMeshNameFormat (RWMesh_NameFormat_Product);
  // One primitive per face: merged faces are keyed by the occurrence's colour, which would
  // copy a coloured part's data for each coloured instance of it.
  theWriter.SetMergeFaces (false);
}

void WriteGltf (const opencascade::handle<TDocStd_Document>& theDoc, const Occurrences& theOccurrences,
                const std::string& thePath, bool theIsBinary, const ScratchDirectory& theScratch)
{
  const std::string aWritten = theScratch.Path (theIsBinary ? "glb" : "gltf");
  RWGltf_CafWriter  aWriter (aWritten.c_str(), theIsBinary);
  ConfigureGltf (aWriter);
  const TColStd_IndexedDataMapOfStringString anInfo;
  if (!aWriter.Perform (theDoc, theOccurrences.Roots(), &theOccurrences.Filter(), anInfo, Message_ProgressRange()))
  {
    throw OutputError (thePath, "Open CASCADE's glTF writer failed");
  }
  GlbParts aParts;
  const std::string aFile = ReadBack (aWritten);
  if (theIsBinary ? !SplitGlb (aFile, aParts) : aFile.empty())
  {
    throw OutputError (thePath, "Open CASCADE's glTF writer wrote no glTF");
  }
  nlohmann::json aGltf = nlohmann::json::parse (theIsBinary ? aParts.myJson : aFile);
  ShareMeshes (aGltf);
  MatchOccurrences (aGltf, theOccurrences, thePath);
  OutputFiles aFiles;
  if (theIsBinary)
  {
    aFiles.Add (thePath, JoinGlb (aGltf.dump(), aParts.myBinary));
  }
  else
  {
    const std::string aBinPath = WithExtension (thePath, "bin");
    if (aGltf.contains ("buffers") && !aGltf["buffers"].empty())
    {
      aGltf["buffers"][0]["uri"] = UriOf (StemOf (thePath) + ".bin");
    }
    aFiles.Add (thePath, aGltf.dump (1));
    aFiles.Add (aBinPath, ReadBack (theScratch.Path ("bin")));
  }
  aFiles.Commit();
}

void WriteObj (const opencascade::handle<TDocStd_Document>& theDoc, const Occurrences& theOccurrences,
               const std::string& thePath, const ScratchDirectory& theScratch)
{
  const std::string aWritten = theScratch.Path ("obj");
  RWObj_CafWriter   aWriter (aWritten.c_str());
  const TColStd_IndexedDataMapOfStringString anInfo;
  if (!aWriter.Perform (theDoc, theOccurrences.Roots(), &theOccurrences.Filter(), anInfo, Message_ProgressRange()))
  {
    throw OutputError (thePath, "Open CASCADE's OBJ writer failed");
  }
  std::string       anObj = ReadBack (aWritten);
  const std::string aMtl  = ReadBack (theScratch.Path ("mtl"));
  OutputFiles       aFiles;
  if (!aMtl.empty())
  {
    // The writer names the material file after its own name for the OBJ file.
    const std::string aLine = std::string ("mtllib ") + THE_BASE + ".mtl";
    const size_t      aFound = anObj.find (aLine);
    if (aFound != std::string::npos)
    {
      anObj.replace (aFound, aLine.size(), "mtllib " + StemOf (thePath) + ".mtl");
    }
    aFiles.Add (thePath, anObj);
    aFiles.Add (WithExtension (thePath, "mtl"), aMtl);
  }
  else
  {
    aFiles.Add (thePath, anObj);
  }
  aFiles.Commit();
}

void WriteStl (const Occurrences& theOccurrences, const std::string& thePath, const ScratchDirectory& theScratch)
{
  const std::string aWritten = theScratch.Path ("stl");
  StlAPI_Writer     aWriter;
  aWriter.ASCIIMode() = Standard_False;
  if (!aWriter.Write (theOccurrences.Placed(), aWritten.c_str()))
  {
    throw OutputError (thePath, "Open CASCADE's STL writer failed");
  }
  OutputFiles aFiles;
  aFiles.Add (thePath, ReadBack (aWritten));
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
  const ExportedDocument anExported (theModel);
  const Occurrences      anOccurrences (anExported.Document());
  if (anOccurrences.IsEmpty())
  {
    throw OutputError (thePath, "the model holds no visible part that can be meshed");
  }
  const ScratchDirectory aScratch (thePath);
  switch (theFormat)
  {
    case QuorinTool_MeshFormat_Glb:
      WriteGltf (anExported.Document(), anOccurrences, thePath, true, aScratch);
      break;
    case QuorinTool_MeshFormat_Gltf:
      WriteGltf (anExported.Document(), anOccurrences, thePath, false, aScratch);
      break;
    case QuorinTool_MeshFormat_Obj:
      WriteObj (anExported.Document(), anOccurrences, thePath, aScratch);
      break;
    case QuorinTool_MeshFormat_Stl:
      WriteStl (anOccurrences, thePath, aScratch);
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
  catch (const nlohmann::json::exception& theFailure)
  {
    throw OutputError (thePath, std::string ("the glTF writer's JSON cannot be read: ") + theFailure.what());
  }
}

} // namespace tool
} // namespace quorin
