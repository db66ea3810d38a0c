// Copyright (c) QuorinXDE developers.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Model.hxx>
#include <QuorinTest_ModelDump.hxx>

#include <ModelData_Appearance.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Transformation.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace quorin;
using namespace quorin::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST (ModelDump, WritesSharedElementsOnceAndLayersByPath)
{
  SmallModel aModel;
  EXPECT_EQ (DumpModel (aModel.myModel),
             "R[0] assembly #1 \"R\"\n"
             "R[0]/first[0] instance #2 \"first\"\n"
             "R[0]/first[0]/P part #3 \"P\" colour=(1.0000 0.0000 0.0000 1.0000) bodies: SOLID(f6 e12 v8)\n"
             "R[0]/first[0]/P/FACE 3 sub-shape \"top\"\n"
             "R[0]/second[1] instance #4 \"second\" trsf=(1.000000 0.000000 0.000000 10.000000 "
             "0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000)\n"
             "R[0]/second[1]/P -> #3\n"
             "layer[0] \"L\" visible {R[0]/first[0]/P}\n"
             "layer[1] \"M\" visible\n");
}

TEST (ModelDump, WritesALayersMembersInTheirOrder)
{
  SmallModel aModel;
  aModel.myLayer.Add (ModelData_Part ("Q"));
  aModel.myLayer.Add (aModel.myAssembly.Instance (1));
  EXPECT_THAT (DumpModel (aModel.myModel),
               HasSubstr ("layer[0] \"L\" visible {R[0]/first[0]/P} {outside the graph: Q} {R[0]/second[1]}\n"));
}

TEST (ModelComparison, EqualModelsAgree)
{
  SmallModel            aFirst, aSecond;
  const ModelComparison aResult = CompareModels (aFirst.myModel, aSecond.myModel);
  EXPECT_TRUE (aResult.IsEqual()) << aResult.myFirstDifference;
  EXPECT_TRUE (aResult.myNormalised.empty());
}

struct DifferenceCase
{
  const char* myWhat;
  // A plain function pointer, so the lambdas in the cases must capture nothing and reach the model
  // through the argument.
  void (*myChange) (SmallModel& theModel);
  // Matched as a substring of the first difference, so it need not be the whole message.
  const char* myReported;
};

class ModelDifference : public ::testing::TestWithParam<DifferenceCase>
{
};

TEST_P (ModelDifference, IsReportedAtThePathOfTheFirstElementThatDiffers)
{
  SmallModel anExpected, anActual;
  GetParam().myChange (anActual);
  const ModelComparison aResult = CompareModels (anExpected.myModel, anActual.myModel);
  EXPECT_FALSE (aResult.IsEqual());
  EXPECT_THAT (aResult.myFirstDifference, HasSubstr (GetParam().myReported));
}

INSTANTIATE_TEST_SUITE_P (
  Changes,
  ModelDifference,
  ::testing::Values (
    DifferenceCase {"name", [] (SmallModel& theModel) { theModel.myPart.SetName ("Q"); },
                    "R[0]/first[0]/P: name: A=\"P\" B=\"Q\""},
    DifferenceCase {
      "colour",
      [] (SmallModel& theModel) { theModel.myPart.SetAppearance (ModelData_Appearance (ModelData_Color (1.0f, 0.5f, 0.0f))); },
      "R[0]/first[0]/P: color: A=(1 0 0 1) B=(1 0.5 0 1)"},
    DifferenceCase {"sub-shape name", [] (SmallModel& theModel) { theModel.myBRep.SetName (theModel.myFace, "bottom"); },
                    "R[0]/first[0]/P/FACE 3: name: A=\"top\" B=\"bottom\""},
    DifferenceCase {
      "sharing",
      [] (SmallModel& theModel) { theModel.myAssembly.Instance (1).SetReference (ModelData_Part (theModel.myBRep, "P")); },
      "R[0]/second[1]/P: sharing: A=the element at R[0]/first[0]/P B=an element of its own"},
    DifferenceCase {"transformation", [] (SmallModel& theModel) { theModel.myAssembly.Instance (1).ResetTransformation(); },
                    "R[0]/second[1]: placement: A=(1 0 0 10 0 1 0 0 0 0 1 0) B=none"},
    DifferenceCase {"layer visibility",
                    [] (SmallModel& theModel) {
                      ModelData_Model::LayerIterator aLayer (theModel.myModel);
                      aLayer.Next().IsVisible() = false;
                    },
                    "layer[0]: visibility: A=visible B=hidden"},
    DifferenceCase {"an extra root", [] (SmallModel& theModel) { theModel.myModel.AddRoot (ModelData_Part ("extra")); },
                    "extra[1]: structure: A=absent B=part \"extra\""}),
  CaseName());

TEST (ModelComparison, NamesEachNormalisationWhereItApplies)
{
  ModelData_Model anExpected;
  ModelData_Part  aPart ("");
  aPart.SetAppearance (ModelData_Appearance (ModelData_Color (0.0f, 0.0f, 1.0f, 0.5f)));
  anExpected.AddRoot (ModelData_Instance (aPart, "placed"));
  ModelData_Layer aLayer ("L");
  aLayer.IsVisible() = false;
  aLayer.Add (aPart);
  anExpected.AddLayer (aLayer);

  ModelData_Model anActual;
  ModelData_Part  aWritten ("unnamed");
  aWritten.SetAppearance (ModelData_Appearance (ModelData_Color (0.0f, 0.0f, 1.0f)));
  anActual.AddRoot (aWritten);
  anActual.AddLayer (ModelData_Layer ("L"));

  EXPECT_FALSE (CompareModels (anExpected, anActual).IsEqual());
  const ModelComparison aResult = CompareModels (anExpected, anActual,
                                                 {ModelNormalisation::EmptyNameUnnamed, ModelNormalisation::LayerContentsDropped,
                                                  ModelNormalisation::RootInstanceDropped, ModelNormalisation::AlphaDropped});
  EXPECT_TRUE (aResult.IsEqual()) << aResult.myFirstDifference;
  EXPECT_THAT (aResult.myNormalised,
               ElementsAre ("placed[0]: root instance dropped", "unnamed[0]: empty name written as \"unnamed\"",
                            "unnamed[0]: alpha 0.5000 dropped", "layer[0]: visibility and 1 elements dropped"));
}

//! Assembly "A" holding part "P", a box whose first face is coloured, through instance "i".
ModelData_Model PlacedBoxModel (const TopoDS_Shape& theBox, bool theIsPlaced, const char* theFaceName)
{
  // Indices in this map start at 1, so aFaces (1) is the first face, which the reports call FACE
  // 1.
  TopTools_IndexedMapOfShape aFaces;
  TopExp::MapShapes (theBox, TopAbs_FACE, aFaces);
  ModelData_BRepRepresentation aBRep (theBox);
  aBRep.SetAppearance (aFaces (1), ModelData_Appearance (ModelData_Color (1.0f, 0.0f, 0.0f)));
  aBRep.SetName (aFaces (1), theFaceName);
  ModelData_Instance anInstance (ModelData_Part (aBRep, "P"), "i");
  if (theIsPlaced)
  {
    // A default gp_Trsf is the identity: the placement is set explicitly but moves nothing, unlike
    // an instance with no transformation.
    anInstance.SetTransformation (ModelData_Transformation (gp_Trsf()));
  }
  ModelData_Assembly anAssembly ("A");
  anAssembly.AddInstance (anInstance);
  ModelData_Model aModel;
  aModel.AddRoot (anAssembly);
  return aModel;
}

TEST (ModelComparison, NamesDroppedIdentitiesAndUnnamedSubshapes)
{
  const TopoDS_Shape    aBox       = BRepPrimAPI_MakeBox (1.0, 2.0, 3.0).Shape();
  const ModelData_Model anExpected = PlacedBoxModel (aBox, true, "");
  const ModelData_Model anActual   = PlacedBoxModel (aBox, false, "unnamed");

  EXPECT_FALSE (CompareModels (anExpected, anActual).IsEqual());
  const ModelComparison aResult = CompareModels (
    anExpected, anActual, {ModelNormalisation::IdentityTransformationDropped, ModelNormalisation::EmptySubshapeNameUnnamed});
  EXPECT_TRUE (aResult.IsEqual()) << aResult.myFirstDifference;
  EXPECT_THAT (aResult.myNormalised, ElementsAre ("A[0]/i[0]: identity transformation dropped",
                                                  "A[0]/i[0]/P/FACE 1: empty sub-shape name written as \"unnamed\""));
}

} // namespace
