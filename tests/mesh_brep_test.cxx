// Copyright (c) QuorinXDE developers.

// Meshing a model's B-reps: the deflections asked for, each distinct B-rep once, failures
// reported and skipped, cancellation.

#include <QuorinTest_CaseName.hxx>

#include <ModelAlgo_BRepMesher.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace quorin;

namespace {

TopoDS_Shape Cylinder()
{
  return BRepPrimAPI_MakeCylinder (10.0, 40.0).Shape();
}

//! A face on an unbounded plane: Open CASCADE's mesher gives it no triangle.
TopoDS_Shape UnboundedFace()
{
  return BRepBuilderAPI_MakeFace (gp_Pln()).Face();
}

ModelData_Part MakePart (const TopoDS_Shape& theShape, const char* theName)
{
  return ModelData_Part (ModelData_BRepRepresentation (theShape), Base_UTF16String (theName));
}

ModelData_Model ModelOf (const std::vector<ModelData_Part>& theParts)
{
  ModelData_Model aModel;
  for (const ModelData_Part& aPart : theParts)
  {
    aModel.AddRoot (aPart);
  }
  return aModel;
}

//! One part placed theCount times in one assembly.
ModelData_Model Shared (const TopoDS_Shape& theShape, size_t theCount)
{
  const ModelData_Part aPart = MakePart (theShape, "Bolt");
  ModelData_Assembly   anAssembly (Base_UTF16String ("Rack"));
  for (size_t anIndex = 0; anIndex < theCount; ++anIndex)
  {
    anAssembly.AddInstance (ModelData_Instance (aPart));
  }
  ModelData_Model aModel;
  aModel.AddRoot (anAssembly);
  return aModel;
}

double Size (const TopoDS_Shape& theShape)
{
  Bnd_Box aBox;
  BRepBndLib::Add (theShape, aBox, false);
  return std::sqrt (aBox.SquareExtent());
}

//! The triangulations of the faces, null where a face has none.
std::vector<opencascade::handle<Poly_Triangulation>> Meshes (const TopoDS_Shape& theShape)
{
  std::vector<opencascade::handle<Poly_Triangulation>> aResult;
  for (TopExp_Explorer anExp (theShape, TopAbs_FACE); anExp.More(); anExp.Next())
  {
    TopLoc_Location aLocation;
    aResult.push_back (BRep_Tool::Triangulation (TopoDS::Face (anExp.Current()), aLocation));
  }
  return aResult;
}

int Triangles (const TopoDS_Shape& theShape)
{
  int aCount = 0;
  for (const opencascade::handle<Poly_Triangulation>& aMesh : Meshes (theShape))
  {
    aCount += aMesh.IsNull() ? 0 : aMesh->NbTriangles();
  }
  return aCount;
}

//! Every face meshed, none less finely than theDeflection.
void ExpectMeshedWithin (const TopoDS_Shape& theShape, double theDeflection)
{
  for (const opencascade::handle<Poly_Triangulation>& aMesh : Meshes (theShape))
  {
    ASSERT_FALSE (aMesh.IsNull());
    EXPECT_GT (aMesh->NbTriangles(), 0);
    EXPECT_LE (aMesh->Deflection(), theDeflection * (1.0 + 1e-9));
  }
}

//! Asks to stop from the first step on.
class BreakingProgress : public Message_ProgressIndicator
{
public:
  Standard_Boolean UserBreak() override { return Standard_True; }
  void             Show (const Message_ProgressScope&, const Standard_Boolean) override {}
};

ModelAlgo_BRepMesherParameters Explicit (double theLinear, double theAngular)
{
  ModelAlgo_BRepMesherParameters aParameters;
  aParameters.SetDeflections (theLinear, theAngular);
  return aParameters;
}

struct MeshCase
{
  std::string                    myWhat;
  ModelAlgo_BRepMesherParameters myParameters;
  bool                           myToCancel = false;
  //! Builds the model over fresh shapes, meshes it and checks the outcome.
  std::function<void (const ModelAlgo_BRepMesher& theMesher, bool theToCancel)> myCheck;
};

void PrintTo (const MeshCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

ModelAlgo_BRepMesherResult Run (const ModelAlgo_BRepMesher& theMesher, const ModelData_Model& theModel, bool theToCancel)
{
  if (!theToCancel)
  {
    return theMesher.Compute (theModel);
  }
  opencascade::handle<BreakingProgress> aProgress = new BreakingProgress();
  return theMesher.Compute (theModel, aProgress->Start());
}

//! A preset: within its relative deflection, and finer than the next coarser preset.
MeshCase Preset (const char* theWhat, ModelAlgo_BRepMesherParameters::Granularity theGranularity)
{
  return MeshCase {
    theWhat, ModelAlgo_BRepMesherParameters (theGranularity), false,
    [theGranularity] (const ModelAlgo_BRepMesher& theMesher, bool theToCancel) {
      const TopoDS_Shape               aShape  = Cylinder();
      const ModelAlgo_BRepMesherResult aResult = Run (theMesher, ModelOf ({MakePart (aShape, "Pin")}), theToCancel);
      EXPECT_EQ (aResult.NumberOfMeshed(), 1u);
      EXPECT_EQ (aResult.NumberOfFailed(), 0u);
      ExpectMeshedWithin (aShape, ModelAlgo_BRepMesherParameters::RelativeLinearDeflection (theGranularity) * Size (aShape));
      if (theGranularity != ModelAlgo_BRepMesherParameters::VeryCoarse)
      {
        const TopoDS_Shape         aCoarser = Cylinder();
        const ModelAlgo_BRepMesher aCoarserMesher (
          ModelAlgo_BRepMesherParameters (static_cast<ModelAlgo_BRepMesherParameters::Granularity> (theGranularity - 1)));
        aCoarserMesher.Compute (ModelOf ({MakePart (aCoarser, "Pin")}));
        EXPECT_GT (Triangles (aShape), Triangles (aCoarser));
      }
    }};
}

std::vector<MeshCase> Cases()
{
  return {
    Preset ("VeryCoarse", ModelAlgo_BRepMesherParameters::VeryCoarse),
    Preset ("Coarse", ModelAlgo_BRepMesherParameters::Coarse),
    Preset ("Medium", ModelAlgo_BRepMesherParameters::Medium),
    Preset ("Fine", ModelAlgo_BRepMesherParameters::Fine),
    Preset ("VeryFine", ModelAlgo_BRepMesherParameters::VeryFine),
    {"ExplicitDeflections", Explicit (0.05, 0.2), false,
     [] (const ModelAlgo_BRepMesher& theMesher, bool theToCancel) {
       const TopoDS_Shape aShape = Cylinder();
       EXPECT_EQ (Run (theMesher, ModelOf ({MakePart (aShape, "Pin")}), theToCancel).NumberOfMeshed(), 1u);
       ExpectMeshedWithin (aShape, 0.05);
     }},
    {"SharedThousandTimesMeshedOnce", ModelAlgo_BRepMesherParameters(), false,
     [] (const ModelAlgo_BRepMesher& theMesher, bool theToCancel) {
       const TopoDS_Shape               aShape = Cylinder();
       const ModelData_Model            aModel = Shared (aShape, 1000);
       const ModelAlgo_BRepMesherResult aFirst = Run (theMesher, aModel, theToCancel);
       EXPECT_EQ (aFirst.NumberOfMeshed(), 1u);
       EXPECT_EQ (aFirst.NumberOfUpToDate(), 0u);
       const std::vector<opencascade::handle<Poly_Triangulation>> aMeshes = Meshes (aShape);
       // Again with the same parameters: nothing to do, the same triangulations kept.
       const ModelAlgo_BRepMesherResult aSecond = Run (theMesher, aModel, theToCancel);
       EXPECT_EQ (aSecond.NumberOfMeshed(), 0u);
       EXPECT_EQ (aSecond.NumberOfUpToDate(), 1u);
       EXPECT_EQ (Meshes (aShape), aMeshes);
     }},
    {"RepresentationsSharingFacesMeshedTogether", ModelAlgo_BRepMesherParameters(), false,
     [] (const ModelAlgo_BRepMesher& theMesher, bool theToCancel) {
       // Two representations of one solid (two parts made apart from one shape): both
       // mesh, neither fails, and the faces they share hold one mesh.
       const TopoDS_Shape               aShape = Cylinder();
       const ModelAlgo_BRepMesherResult aResult =
         Run (theMesher, ModelOf ({MakePart (aShape, "A"), MakePart (aShape.Reversed(), "B")}), theToCancel);
       EXPECT_EQ (aResult.NumberOfMeshed() + aResult.NumberOfUpToDate(), 2u);
       EXPECT_EQ (aResult.NumberOfFailed(), 0u);
       ExpectMeshedWithin (aShape,
                           ModelAlgo_BRepMesherParameters::RelativeLinearDeflection (ModelAlgo_BRepMesherParameters::Medium)
                             * Size (aShape));
     }},
    {"PartThatCannotBeMeshedReportedAndSkipped", ModelAlgo_BRepMesherParameters(), false,
     [] (const ModelAlgo_BRepMesher& theMesher, bool theToCancel) {
       const TopoDS_Shape               aGood = Cylinder();
       const ModelAlgo_BRepMesherResult aResult =
         Run (theMesher, ModelOf ({MakePart (UnboundedFace(), "Endless"), MakePart (aGood, "Pin")}), theToCancel);
       EXPECT_EQ (aResult.NumberOfMeshed(), 1u);
       ASSERT_EQ (aResult.NumberOfFailed(), 1u);
       EXPECT_EQ (aResult.FailedNames()[0].ToUTF8(), "Endless");
       EXPECT_FALSE (aResult.IsCancelled());
       EXPECT_GT (Triangles (aGood), 0);
     }},
    {"DamagedTriangulationMeshedAnew", ModelAlgo_BRepMesherParameters(), false,
     [] (const ModelAlgo_BRepMesher& theMesher, bool theToCancel) {
       // A meshed shape, one of whose triangles then names a node its triangulation does not
       // have, as a damaged file that carries its meshes gives.
       const TopoDS_Shape aShape = Cylinder();
       ModelAlgo_BRepMesher (ModelAlgo_BRepMesherParameters()).Compute (ModelOf ({MakePart (aShape, "Pin")}));
       const opencascade::handle<Poly_Triangulation> aDamaged = Meshes (aShape).front();
       ASSERT_FALSE (aDamaged.IsNull());
       aDamaged->SetTriangle (1, Poly_Triangle (1, 2, aDamaged->NbNodes() + 7));
       const ModelAlgo_BRepMesherResult aResult = Run (theMesher, Shared (aShape, 2), theToCancel);
       EXPECT_EQ (aResult.NumberOfMeshed(), 1u);
       for (const opencascade::handle<Poly_Triangulation>& aMesh : Meshes (aShape))
       {
         ASSERT_FALSE (aMesh.IsNull());
         for (int aTriangle = 1; aTriangle <= aMesh->NbTriangles(); ++aTriangle)
         {
           int aNodes[3];
           aMesh->Triangle (aTriangle).Get (aNodes[0], aNodes[1], aNodes[2]);
           for (const int aNode : aNodes)
           {
             EXPECT_TRUE (aNode >= 1 && aNode <= aMesh->NbNodes()) << "triangle " << aTriangle << " names node " << aNode;
           }
         }
       }
       EXPECT_GT (Triangles (aShape), 3);
     }},
    {"Cancelled", ModelAlgo_BRepMesherParameters(), true,
     [] (const ModelAlgo_BRepMesher& theMesher, bool theToCancel) {
       const TopoDS_Shape               aShape  = Cylinder();
       const ModelAlgo_BRepMesherResult aResult = Run (theMesher, Shared (aShape, 10), theToCancel);
       EXPECT_TRUE (aResult.IsCancelled());
       EXPECT_EQ (aResult.NumberOfFailed(), 0u);
       EXPECT_EQ (aResult.NumberOfMeshed(), 0u);
       EXPECT_EQ (Triangles (aShape), 0);
     }},
  };
}

class MeshBRep : public ::testing::TestWithParam<MeshCase>
{
};

TEST_P (MeshBRep, Meshes)
{
  const MeshCase& aCase = GetParam();
  aCase.myCheck (ModelAlgo_BRepMesher (aCase.myParameters), aCase.myToCancel);
}

INSTANTIATE_TEST_SUITE_P (Cases, MeshBRep, ::testing::ValuesIn (Cases()), test::CaseName());

} // namespace
