// Copyright (c) QuorinXDE developers.

// The mesh outputs of `quorinxde convert`, run as a user runs it: glTF checked by the Khronos
// validator and for instancing against `tree --json`, OBJ and STL read back by Open
// CASCADE's readers.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_FileCases.hxx>
#include <QuorinTest_Corpus.hxx>
#include <QuorinTest_Process.hxx>

#include <ModelAlgo_BRepMesher.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelXDE_ConversionParameters.hxx>
#include <ModelXDE_Converter.hxx>

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <RWObj_CafReader.hxx>
#include <RWStl.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::test;

namespace {

const std::string THE_SAMPLE = std::string (QUORINXDE_SOURCE_DIR) + "/data/sample-assembly.step";

ProcessResult RunTool (const std::vector<std::string>& theArgs)
{
  return RunProcess (QUORINXDE_TOOL, theArgs, {{"PATH", "/usr/bin:/bin"}});
}

//! The Khronos validator's summary of the file; null when it cannot run.
nlohmann::json Validate (const std::string& theFile)
{
  const ProcessResult aRun =
    RunProcess (QUORINXDE_NODE, {QUORINXDE_SOURCE_DIR "/tests/web/validate_gltf.js", QUORINXDE_NODE_MODULES, theFile},
                {{"PATH", "/usr/bin:/bin"}});
  EXPECT_EQ (aRun.myExitCode, 0) << aRun.myError;
  return aRun.myExitCode == 0 ? nlohmann::json::parse (aRun.myOutput) : nlohmann::json();
}

uint32_t UInt32At (const std::string& theData, size_t theOffset)
{
  const unsigned char* aBytes = reinterpret_cast<const unsigned char*> (theData.data() + theOffset);
  return uint32_t (aBytes[0]) | (uint32_t (aBytes[1]) << 8) | (uint32_t (aBytes[2]) << 16) | (uint32_t (aBytes[3]) << 24);
}

//! The JSON of a .gltf file, or of a .glb file's first chunk.
nlohmann::json GltfJson (const std::string& theFile)
{
  const std::string aData = ReadFile (theFile);
  if (aData.compare (0, 4, "glTF") != 0)
  {
    return nlohmann::json::parse (aData);
  }
  return nlohmann::json::parse (aData.substr (20, UInt32At (aData, 12)));
}

//! What `tree --json` says the glTF must hold: the visible occurrences of parts with faces,
//! by path, and the meshes they need: one per part, and per colour an occurrence gets from
//! above when the part has none of its own.
//! Each node's place in the model: the extras' "index" of the node and of its ancestors, from
//! the root down, as `tree --json` numbers the roots and each assembly's instances.
std::map<size_t, std::vector<size_t>> NodePaths (const nlohmann::json& theGltf)
{
  std::map<size_t, std::vector<size_t>>               aPaths;
  const nlohmann::json&                               aNodes = theGltf.at ("nodes");
  std::vector<std::pair<size_t, std::vector<size_t>>> aPending;
  for (const nlohmann::json& aRoot : theGltf.at ("scenes").at (theGltf.value ("scene", size_t (0))).at ("nodes"))
  {
    aPending.emplace_back (aRoot.get<size_t>(), std::vector<size_t>());
  }
  while (!aPending.empty())
  {
    auto [aNode, aPath] = aPending.back();
    aPending.pop_back();
    const nlohmann::json& anExtras = aNodes.at (aNode).value ("extras", nlohmann::json::object());
    EXPECT_TRUE (anExtras.contains ("index")) << aNodes.at (aNode).dump();
    aPath.push_back (anExtras.value ("index", size_t (0)));
    for (const nlohmann::json& aChild : aNodes.at (aNode).value ("children", nlohmann::json::array()))
    {
      aPending.emplace_back (aChild.get<size_t>(), aPath);
    }
    aPaths[aNode] = aPath;
  }
  return aPaths;
}

struct Expected
{
  std::set<std::vector<size_t>>              myOccurrences;
  std::set<std::string>                      myMeshes;
  std::map<std::vector<size_t>, size_t>      myPartOf; //!< occurrence path to the part's id
  std::map<std::vector<size_t>, std::string> myColor;  //!< of the occurrences whose faces all show one colour
};

//! A styled occurrence on its way down: the indices left along its path, and its looks.
struct StyledWay
{
  std::vector<size_t> myRest;
  std::string         myColor;
  bool                myIsVisible = true;
};

class TreeWalk
{
public:
  explicit TreeWalk (const nlohmann::json& theTree)
  {
    const nlohmann::json& aRoots = theTree.at ("roots");
    for (size_t anIndex = 0; anIndex < aRoots.size(); ++anIndex)
    {
      Walk (aRoots[anIndex], {anIndex}, true, "", "", {});
    }
  }

  const Expected& Result() const { return myExpected; }

private:
  const nlohmann::json& Resolve (const nlohmann::json& theElement)
  {
    if (theElement.contains ("ref"))
    {
      return *myById.at (theElement["ref"].get<size_t>());
    }
    myById[theElement.at ("id").get<size_t>()] = &theElement;
    return theElement;
  }

  //! theColor: the colour from above; theInstanceColor: that of the instance of the element,
  //! which comes before a part's own; theStyled: the styled occurrences of the instances above
  //! that lead below the element.
  void Walk (const nlohmann::json&         theElement,
             const std::vector<size_t>&    thePath,
             bool                          theIsVisible,
             const std::string&            theColor,
             const std::string&            theInstanceColor,
             const std::vector<StyledWay>& theStyled)
  {
    const nlohmann::json&  anElement = Resolve (theElement);
    bool                   isVisible = theIsVisible && anElement.at ("visible").get<bool>();
    std::string            anOwn     = anElement.at ("color").is_null() ? std::string() : anElement["color"].get<std::string>();
    const std::string      aKind     = anElement.at ("kind").get<std::string>();
    std::vector<StyledWay> aStyled;
    if (aKind == "instance")
    {
      for (const StyledWay& aWay : theStyled)
      {
        if (aWay.myRest.empty())
        {
          anOwn     = aWay.myColor.empty() ? anOwn : aWay.myColor;
          isVisible = isVisible && aWay.myIsVisible;
        }
        else
        {
          aStyled.push_back (aWay);
        }
      }
      for (const nlohmann::json& aStyle : anElement.at ("styled"))
      {
        aStyled.push_back ({aStyle.at ("path").get<std::vector<size_t>>(),
                            aStyle.at ("color").is_null() ? std::string() : aStyle["color"].get<std::string>(),
                            aStyle.at ("visible").get<bool>()});
      }
    }
    const std::string aColor = anOwn.empty() ? theColor : anOwn;
    if (aKind == "part")
    {
      if (isVisible && anElement.at ("faces").get<size_t>() > 0)
      {
        const size_t      anId      = anElement.at ("id").get<size_t>();
        const std::string aShown    = !theInstanceColor.empty() ? theInstanceColor : aColor;
        bool              isUniform = true;
        for (const nlohmann::json& aSub : anElement.at ("subshapes"))
        {
          isUniform = isUniform && aSub.at ("color").is_null();
        }
        myExpected.myOccurrences.insert (thePath);
        myExpected.myPartOf[thePath] = anId;
        myExpected.myMeshes.insert (std::to_string (anId) + aShown);
        if (isUniform && !aShown.empty())
        {
          myExpected.myColor[thePath] = aShown;
        }
      }
    }
    else if (aKind == "assembly")
    {
      const nlohmann::json& anInstances = anElement.at ("instances");
      for (size_t anIndex = 0; anIndex < anInstances.size(); ++anIndex)
      {
        std::vector<size_t> aPath = thePath;
        aPath.push_back (anIndex);
        std::vector<StyledWay> aBelow;
        for (const StyledWay& aWay : theStyled)
        {
          if (aWay.myRest.front() == anIndex)
          {
            aBelow.push_back ({std::vector<size_t> (aWay.myRest.begin() + 1, aWay.myRest.end()), aWay.myColor, aWay.myIsVisible});
          }
        }
        Walk (anInstances[anIndex], aPath, isVisible, aColor, "", aBelow);
      }
    }
    else if (!anElement.at ("reference").is_null())
    {
      Walk (anElement["reference"], thePath, isVisible, aColor, anOwn, aStyled);
    }
  }

  std::map<size_t, const nlohmann::json*> myById;
  Expected                                myExpected;
};

std::vector<RealFileCase> InputCases()
{
  return WithCorpusCases ({{"Sample", THE_SAMPLE, THE_SAMPLE + " is missing", {}}}, std::string());
}

bool HasValidator()
{
  return PathExists (QUORINXDE_NODE) && PathExists (QUORINXDE_NODE_MODULES "/gltf-validator");
}

//! Every primitive of the mesh in the material of the colour, compared as tree --json
//! prints colours, 8-bit sRGB, within one step: glTF's factors are linear and single
//! precision.
void ExpectShownIn (const nlohmann::json& theGltf, const nlohmann::json& theMesh, const std::string& theColor)
{
  Quantity_ColorRGBA anExpected;
  ASSERT_TRUE (Quantity_ColorRGBA::ColorFromHex (theColor.c_str(), anExpected)) << theColor;
  const NCollection_Vec4<float> anExpectedSrgb = Quantity_ColorRGBA::Convert_LinearRGB_To_sRGB (anExpected);
  for (const nlohmann::json& aPrimitive : theMesh.at ("primitives"))
  {
    ASSERT_TRUE (aPrimitive.contains ("material")) << theMesh.dump();
    const nlohmann::json aFactor =
      theGltf.at ("materials").at (aPrimitive["material"].get<size_t>()).at ("pbrMetallicRoughness").at ("baseColorFactor");
    const Quantity_ColorRGBA aShown (
      Quantity_Color (aFactor[0].get<double>(), aFactor[1].get<double>(), aFactor[2].get<double>(), Quantity_TOC_RGB),
      aFactor[3].get<float>());
    const NCollection_Vec4<float> aShownSrgb = Quantity_ColorRGBA::Convert_LinearRGB_To_sRGB (aShown);
    for (int anIndex = 0; anIndex < 4; ++anIndex)
    {
      EXPECT_NEAR (aShownSrgb[anIndex], anExpectedSrgb[anIndex], 1.0 / 255.0 + 1.0e-6) << theColor << " " << theMesh.dump();
    }
  }
}

class GltfOutput : public ::testing::TestWithParam<std::tuple<RealFileCase, std::string>>
{
};

//! Converts the file to glTF and checks the output against the validator and the tree.
void ExpectValidAndAsTheTree (const std::string& thePath, const std::string& theExtension)
{
  const ScratchDirectory aDir;
  const std::string      anOutput = aDir.Path() + "/out." + theExtension;
  const ProcessResult    aConvert = RunTool ({"convert", thePath, anOutput, "-q"});
  // A file whose external files are missing has empty parts: it warns, and may have
  // nothing to mesh at all.
  if (aConvert.myError.find ("parts are empty") != std::string::npos && aConvert.myExitCode != 0)
  {
    EXPECT_NE (aConvert.myError.find ("external file"), std::string::npos) << aConvert.myError;
    return;
  }
  ASSERT_EQ (aConvert.myExitCode, 0) << aConvert.myError;
  const std::vector<std::string> anExpectedEntries =
    theExtension == "gltf" ? std::vector<std::string> {"out.bin", "out.gltf"} : std::vector<std::string> {"out.glb"};
  EXPECT_EQ (aDir.Entries(), anExpectedEntries);

  const nlohmann::json aReport = Validate (anOutput);
  ASSERT_FALSE (aReport.is_null());
  EXPECT_EQ (aReport["numErrors"], 0) << aReport["errors"].dump (1);

  const ProcessResult aTree = RunTool ({"tree", thePath, "--json", "-q"});
  ASSERT_EQ (aTree.myExitCode, 0) << aTree.myError;
  const Expected anExpected = TreeWalk (nlohmann::json::parse (aTree.myOutput)).Result();

  const nlohmann::json aGltf = GltfJson (anOutput);
  EXPECT_EQ (aGltf.at ("meshes").size(), anExpected.myMeshes.size());
  std::set<std::vector<size_t>>               aMeshed;
  std::map<size_t, size_t>                    aMeshOfPart;
  const std::map<size_t, std::vector<size_t>> aPaths = NodePaths (aGltf);
  ASSERT_EQ (aPaths.size(), aGltf.at ("nodes").size()) << "nodes outside the scene";
  for (const auto& [anIndex, aPath] : aPaths)
  {
    const nlohmann::json& aNode = aGltf.at ("nodes").at (anIndex);
    if (aNode.contains ("mesh"))
    {
      EXPECT_TRUE (aMeshed.insert (aPath).second) << "two nodes for one occurrence: " << aNode.dump();
      ASSERT_EQ (anExpected.myPartOf.count (aPath), 1u) << "not a visible part occurrence: " << aNode.dump();
      const auto aColor = anExpected.myColor.find (aPath);
      if (aColor != anExpected.myColor.end())
      {
        ExpectShownIn (aGltf, aGltf.at ("meshes").at (aNode["mesh"].get<size_t>()), aColor->second);
      }
    }
  }
  EXPECT_EQ (aMeshed, anExpected.myOccurrences);
}

TEST_P (GltfOutput, ValidSharedAndPlacedAsTheTree)
{
  if (!HasValidator())
  {
    GTEST_SKIP() << "the glTF validator is not installed in " QUORINXDE_NODE_MODULES "; run make deps BUILD=<build directory>";
  }
  const std::string anExtension = std::get<1> (GetParam());
  ForEachFile (std::get<0> (GetParam()),
               [&anExtension] (const std::string& thePath) { ExpectValidAndAsTheTree (thePath, anExtension); });
}

INSTANTIATE_TEST_SUITE_P (Inputs,
                          GltfOutput,
                          ::testing::Combine (::testing::ValuesIn (InputCases()), ::testing::Values ("glb", "gltf")),
                          [] (const ::testing::TestParamInfo<std::tuple<RealFileCase, std::string>>& theInfo) {
                            std::string aName = std::get<0> (theInfo.param).myWhat + "_" + std::get<1> (theInfo.param);
                            for (char& aChar : aName)
                            {
                              aChar = std::isalnum (static_cast<unsigned char> (aChar)) ? aChar : '_';
                            }
                            return aName;
                          });

//! The triangles the tool must write for the file: each visible part occurrence's, meshed
//! here with the library's own mesher and the tool's default parameters.
size_t ExpectedTriangles (const std::string& theFile)
{
  const opencascade::handle<TDocStd_Document> aDoc = ReadStep (theFile);
  EXPECT_FALSE (aDoc.IsNull());
  ModelData_Model aModel;
  ModelXDE_Converter::Convert (aDoc, aModel, ModelXDE_ConversionParameters());
  ModelAlgo_BRepMesher().Compute (aModel);

  class Counter : public ModelData_Model::VoidElementVisitor
  {
  public:
    void operator() (const ModelData_Part& thePart) override
    {
      if (myHidden > 0 || !thePart.IsVisible() || thePart.BRepRepresentation().IsNull())
      {
        return;
      }
      const ModelData_BodyList aBodies = thePart.BRepRepresentation().Get();
      for (size_t anIndex = 0; anIndex < aBodies.Size(); ++anIndex)
      {
        for (TopExp_Explorer anExp (aBodies.Element (anIndex).ToOCC(), TopAbs_FACE); anExp.More(); anExp.Next())
        {
          TopLoc_Location                               aLocation;
          const opencascade::handle<Poly_Triangulation> aMesh =
            BRep_Tool::Triangulation (TopoDS::Face (anExp.Current()), aLocation);
          myTriangles += aMesh.IsNull() ? 0 : static_cast<size_t> (aMesh->NbTriangles());
        }
      }
    }
    bool VisitEnter (const ModelData_Instance& theInstance) override { return Enter (theInstance); }
    bool VisitEnter (const ModelData_Assembly& theAssembly) override { return Enter (theAssembly); }
    void VisitLeave (const ModelData_Instance& theInstance) override { Leave (theInstance); }
    void VisitLeave (const ModelData_Assembly& theAssembly) override { Leave (theAssembly); }

    size_t myTriangles = 0;

  private:
    bool Enter (const ModelData_SceneGraphElement& theElement)
    {
      myHidden += theElement.IsVisible() ? 0 : 1;
      return true;
    }
    void Leave (const ModelData_SceneGraphElement& theElement) { myHidden -= theElement.IsVisible() ? 0 : 1; }

    size_t myHidden = 0;
  } aCounter;
  aModel.Accept (aCounter);
  return aCounter.myTriangles;
}

size_t ObjTriangles (const std::string& theFile)
{
  opencascade::handle<TDocStd_Document> aDoc;
  XCAFApp_Application::GetApplication()->NewDocument ("BinXCAF", aDoc);
  RWObj_CafReader aReader;
  aReader.SetDocument (aDoc);
  EXPECT_TRUE (aReader.Perform (theFile.c_str(), Message_ProgressRange()));
  TDF_LabelSequence aRoots;
  XCAFDoc_DocumentTool::ShapeTool (aDoc->Main())->GetFreeShapes (aRoots);
  size_t aCount = 0;
  for (const TDF_Label& aRoot : aRoots)
  {
    for (TopExp_Explorer anExp (XCAFDoc_ShapeTool::GetShape (aRoot), TopAbs_FACE); anExp.More(); anExp.Next())
    {
      TopLoc_Location                               aLocation;
      const opencascade::handle<Poly_Triangulation> aMesh = BRep_Tool::Triangulation (TopoDS::Face (anExp.Current()), aLocation);
      aCount += aMesh.IsNull() ? 0 : static_cast<size_t> (aMesh->NbTriangles());
    }
  }
  XCAFApp_Application::GetApplication()->Close (aDoc);
  return aCount;
}

size_t StlTriangles (const std::string& theFile)
{
  const opencascade::handle<Poly_Triangulation> aMesh = RWStl::ReadFile (theFile.c_str());
  return aMesh.IsNull() ? 0 : static_cast<size_t> (aMesh->NbTriangles());
}

struct ReadBackCase
{
  std::string              myWhat;
  std::string              myExtension;
  std::vector<std::string> myEntries; //!< the files the conversion leaves
  size_t (*myRead) (const std::string& theFile);
};

void PrintTo (const ReadBackCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class MeshReadBack : public ::testing::TestWithParam<ReadBackCase>
{
};

TEST_P (MeshReadBack, HoldsEveryVisibleOccurrencesTriangles)
{
  const ReadBackCase&    aCase = GetParam();
  const ScratchDirectory aDir;
  const std::string      anOutput = aDir.Path() + "/out." + aCase.myExtension;
  const ProcessResult    aConvert = RunTool ({"convert", THE_SAMPLE, anOutput, "-q"});
  ASSERT_EQ (aConvert.myExitCode, 0) << aConvert.myError;
  EXPECT_EQ (aDir.Entries(), aCase.myEntries);
  const size_t anExpected = ExpectedTriangles (THE_SAMPLE);
  ASSERT_GT (anExpected, 0u);
  EXPECT_EQ (aCase.myRead (anOutput), anExpected);
}

INSTANTIATE_TEST_SUITE_P (Formats,
                          MeshReadBack,
                          ::testing::Values (ReadBackCase {"Obj", "obj", {"out.mtl", "out.obj"}, &ObjTriangles},
                                             ReadBackCase {"Stl", "stl", {"out.stl"}, &StlTriangles}),
                          CaseName());

} // namespace

namespace {

//! The triangles of every mesh of a glTF file, each counted once.
size_t GltfTriangles (const std::string& theFile)
{
  const nlohmann::json aGltf  = GltfJson (theFile);
  size_t               aCount = 0;
  for (const nlohmann::json& aMesh : aGltf.at ("meshes"))
  {
    for (const nlohmann::json& aPrimitive : aMesh.at ("primitives"))
    {
      aCount += aGltf.at ("accessors").at (aPrimitive.at ("indices").get<size_t>()).at ("count").get<size_t>() / 3;
    }
  }
  return aCount;
}

TEST (MeshGranularity, FinerPresetsAndSmallerDeflectionsWriteMoreTriangles)
{
  const ScratchDirectory                      aDir;
  std::vector<size_t>                         aCounts;
  const std::vector<std::vector<std::string>> anOptions {
    {"--mesh", "coarse"}, {}, {"--mesh", "fine"}, {"--deflection", "0.05", "--angle", "10"}};
  for (size_t anIndex = 0; anIndex < anOptions.size(); ++anIndex)
  {
    const std::string        anOutput = aDir.Path() + "/out" + std::to_string (anIndex) + ".glb";
    std::vector<std::string> anArgs {"convert", THE_SAMPLE, anOutput, "-q"};
    anArgs.insert (anArgs.end(), anOptions[anIndex].begin(), anOptions[anIndex].end());
    const ProcessResult aConvert = RunTool (anArgs);
    ASSERT_EQ (aConvert.myExitCode, 0) << aConvert.myError;
    aCounts.push_back (GltfTriangles (anOutput));
  }
  for (size_t anIndex = 1; anIndex < aCounts.size(); ++anIndex)
  {
    EXPECT_LT (aCounts[anIndex - 1], aCounts[anIndex]) << "options " << anIndex;
  }
}

struct RefusalCase
{
  std::string              myWhat;
  std::vector<std::string> myOptions;
  std::string              myOutput; //!< relative to the scratch directory
  int                      myStatus;
  std::string              myMessage;
};

void PrintTo (const RefusalCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class MeshRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

//! Each refusal is one line on standard error with its status, and leaves the directory as
//! it was.
TEST_P (MeshRefusal, OneLineAndNothingWritten)
{
  const RefusalCase&       aCase = GetParam();
  const ScratchDirectory   aDir;
  std::vector<std::string> anArgs {"convert", THE_SAMPLE, aDir.Path() + "/" + aCase.myOutput, "-q"};
  anArgs.insert (anArgs.end(), aCase.myOptions.begin(), aCase.myOptions.end());
  const ProcessResult aConvert = RunTool (anArgs);
  EXPECT_EQ (aConvert.myExitCode, aCase.myStatus);
  EXPECT_NE (aConvert.myError.find (aCase.myMessage), std::string::npos) << aConvert.myError;
  EXPECT_EQ (std::count (aConvert.myError.begin(), aConvert.myError.end(), '\n'), 1) << aConvert.myError;
  EXPECT_TRUE (aDir.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P (
  Cases,
  MeshRefusal,
  ::testing::Values (
    RefusalCase {"UnknownGranularity", {"--mesh", "finest"}, "out.glb", 1, "unknown mesh granularity 'finest'"},
    RefusalCase {"NegativeDeflection", {"--deflection", "-1"}, "out.glb", 1, "invalid number '-1' for --deflection"},
    RefusalCase {"ZeroDeflection", {"--deflection", "0"}, "out.obj", 1, "invalid number '0' for --deflection"},
    RefusalCase {"AngleOverARightAngle", {"--angle", "100"}, "out.stl", 1, "invalid number '100' for --angle"},
    RefusalCase {"AngleNotANumber", {"--angle", "10deg"}, "out.gltf", 1, "invalid number '10deg' for --angle"},
    RefusalCase {"MissingValue", {"--mesh"}, "out.glb", 1, "option --mesh needs a granularity"},
    RefusalCase {"MeshOptionForStep", {"--mesh", "fine"}, "out.step", 1, "apply to .glb, .gltf, .obj and .stl outputs only"},
    RefusalCase {"MissingDirectory", {}, "missing/out.gltf", 3, "cannot write"}),
  CaseName());

} // namespace

namespace {

//! A .gltf whose .bin cannot be put in place is not put in place either.
TEST (GltfFiles, LandTogetherOrNotAtAll)
{
  const ScratchDirectory aDir;
  ASSERT_EQ (::mkdir ((aDir.Path() + "/out.bin").c_str(), 0700), 0);
  const ProcessResult aConvert = RunTool ({"convert", THE_SAMPLE, aDir.Path() + "/out.gltf", "-q"});
  EXPECT_EQ (aConvert.myExitCode, 3) << aConvert.myError;
  EXPECT_NE (aConvert.myError.find ("out.bin"), std::string::npos) << aConvert.myError;
  EXPECT_EQ (aDir.Entries(), std::vector<std::string> {"out.bin"});
}

} // namespace
