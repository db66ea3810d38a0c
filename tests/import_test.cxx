// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocumentVisitorApplier.hxx>
#include <ModelXDE_Converter.hxx>
#include <ModelXDE_DocumentConverter.hxx>
#include <ModelXDE_DocumentVisitorWithConverter.hxx>

#include <QuorinTest_BuilderJournal.hxx>
#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Document.hxx>
#include <QuorinTest_DocumentBuilder.hxx>
#include <QuorinTest_ModelDump.hxx>

#include <ModelData_Appearance.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_Transformation.hxx>

#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::test;
using quorin::internal::ModelXDE_DocumentConverter;
using quorin::internal::ModelXDE_DocumentConverterHelper;
using quorin::internal::ModelXDE_DocumentVisitorWithConverter;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

const float THE_COLOR_TOLERANCE = 1.0e-6f;

//! The import visitor, with each call of the walk and its answer noted in the journal
//! between the builder calls that it leads to.
class JournaledVisitor : public ModelXDE_DocumentVisitorWithConverter
{
public:
  JournaledVisitor (ModelXDE_DocumentConverter& theConverter, BuilderJournal& theJournal)
  : ModelXDE_DocumentVisitorWithConverter (theConverter),
    myJournal (theJournal)
  {
  }

  void VisitPart (const TDF_Label& theLabel) override
  {
    Note ("VisitPart", theLabel);
    ModelXDE_DocumentVisitorWithConverter::VisitPart (theLabel);
  }

  bool VisitEnterAssembly (const TDF_Label& theLabel) override
  {
    Note ("VisitEnterAssembly", theLabel);
    return Answer (ModelXDE_DocumentVisitorWithConverter::VisitEnterAssembly (theLabel));
  }

  void VisitLeaveAssembly (const TDF_Label& theLabel) override
  {
    Note ("VisitLeaveAssembly", theLabel);
    ModelXDE_DocumentVisitorWithConverter::VisitLeaveAssembly (theLabel);
  }

  bool VisitEnterComponent (const TDF_Label& theLabel) override
  {
    Note ("VisitEnterComponent", theLabel);
    return Answer (ModelXDE_DocumentVisitorWithConverter::VisitEnterComponent (theLabel));
  }

  void VisitLeaveComponent (const TDF_Label& theLabel) override
  {
    Note ("VisitLeaveComponent", theLabel);
    ModelXDE_DocumentVisitorWithConverter::VisitLeaveComponent (theLabel);
  }

  bool VisitEnterInstance (const TDF_Label& theLabel) override
  {
    Note ("VisitEnterInstance", theLabel);
    return Answer (ModelXDE_DocumentVisitorWithConverter::VisitEnterInstance (theLabel));
  }

  void VisitLeaveInstance (const TDF_Label& theLabel) override
  {
    Note ("VisitLeaveInstance", theLabel);
    ModelXDE_DocumentVisitorWithConverter::VisitLeaveInstance (theLabel);
  }

private:
  void Note (const char* theCall, const TDF_Label& theLabel)
  {
    myJournal.Note (std::string ("walk ") + theCall + " " + LabelName (theLabel));
  }

  bool Answer (bool theAnswer)
  {
    myJournal.Note (theAnswer ? "answer true" : "answer false");
    return theAnswer;
  }

  BuilderJournal& myJournal;
};

//! The walk of the whole document through a journaled import visitor.
std::vector<std::string> JournalOfImport (const opencascade::handle<TDocStd_Document>& theDoc, ModelData_Model& theModel)
{
  BuilderJournal             aJournal;
  ModelXDE_DocumentConverter aConverter (theDoc, theModel);
  JournaledVisitor           aVisitor (aConverter, aJournal);
  internal::BaseXDE_DocumentVisitorApplier::Accept (aVisitor, theDoc, false);
  return aJournal.Lines();
}

//! The builder calls of a whole import.
std::vector<std::string> BuilderCallsOfImport (const opencascade::handle<TDocStd_Document>& theDoc, ModelData_Model& theModel)
{
  BuilderJournal aJournal;
  EXPECT_TRUE (ModelXDE_Converter::Convert (theDoc, theModel));
  return aJournal.Lines();
}

std::vector<ModelData_Layer> Layers (const ModelData_Model& theModel)
{
  std::vector<ModelData_Layer> aLayers;
  for (ModelData_Model::LayerIterator anIter (theModel); anIter.HasNext();)
  {
    aLayers.push_back (anIter.Next());
  }
  return aLayers;
}

//! The names of the layer's elements, in order.
std::vector<std::string> ElementNames (const ModelData_Layer& theLayer)
{
  std::vector<std::string> aNames;
  for (ModelData_Layer::ElementIterator anIter (theLayer); anIter.HasNext();)
  {
    aNames.push_back (anIter.Next().Name().ToUTF8());
  }
  return aNames;
}

ModelData_Instance InstanceOf (const ModelData_Assembly& theAssembly, size_t theIndex)
{
  return theAssembly.Instance (theIndex);
}

//! The colour of the element's appearance; fails the test when it has none.
ModelData_Color ColorOf (const ModelData_Appearance& theAppearance)
{
  ModelData_Color aColor;
  EXPECT_TRUE (theAppearance.ToColor (aColor)) << "no colour";
  return aColor;
}

void ExpectColor (const ModelData_Color& theColor, float theRed, float theGreen, float theBlue)
{
  EXPECT_NEAR (theColor.Value (0), theRed, THE_COLOR_TOLERANCE);
  EXPECT_NEAR (theColor.Value (1), theGreen, THE_COLOR_TOLERANCE);
  EXPECT_NEAR (theColor.Value (2), theBlue, THE_COLOR_TOLERANCE);
  EXPECT_EQ (theColor.Value (3), 1.0f);
}

class ImportTest : public ::testing::Test
{
protected:
  //! Imports the document built so far into myModel.
  void Import()
  {
    myDoc.Update();
    ASSERT_TRUE (ModelXDE_Converter::Convert (myDoc.Document(), myModel));
  }

  //! The single root part of the model.
  ModelData_Part RootPart() const
  {
    EXPECT_EQ (myModel.NumberOfRoots(), 1u);
    return ModelData_Part::DownCast (myModel.Root (0));
  }

  DocumentBuilder myDoc;
  ModelData_Model myModel;
};

TEST_F (ImportTest, SharedPartIsMappedOnceAndGivenToTheBuilderAgainAsNotNew)
{
  const TDF_Label aPart = myDoc.Box ("P");
  const TDF_Label aRoot = myDoc.Assembly ("R");
  myDoc.Component (aRoot, aPart, TopLoc_Location(), "C1");
  myDoc.Component (aRoot, aPart, Translation (10, 0, 0), "C2");
  myDoc.Update();

  EXPECT_THAT (JournalOfImport (myDoc.Document(), myModel),
               ElementsAre ("walk VisitEnterAssembly R", "NewAssemblyTarget R", "VisitEnterAssembly R true", "answer true",
                            "walk VisitEnterComponent C1", "answer true", "walk VisitEnterInstance C1", "NewInstanceTarget C1",
                            "VisitEnterInstance C1 true", "answer true", "walk VisitPart P", "NewPartTarget P",
                            "VisitEnterPart P true", "VisitLeavePart", "walk VisitLeaveInstance C1", "VisitLeaveInstance",
                            "walk VisitLeaveComponent C1", "walk VisitEnterComponent C2", "answer true",
                            "walk VisitEnterInstance C2", "NewInstanceTarget C2", "VisitEnterInstance C2 true", "answer true",
                            "walk VisitPart P", "VisitEnterPart P false", "VisitLeavePart", "walk VisitLeaveInstance C2",
                            "VisitLeaveInstance", "walk VisitLeaveComponent C2", "walk VisitLeaveAssembly R",
                            "VisitLeaveAssembly"));

  EXPECT_EQ (DumpModel (myModel), "R[0] assembly #1 \"R\"\n"
                                  "R[0]/C1[0] instance #2 \"C1\"\n"
                                  "R[0]/C1[0]/P part #3 \"P\" bodies: SOLID(f6 e12 v8)\n"
                                  "R[0]/C2[1] instance #4 \"C2\" trsf=(1.000000 0.000000 0.000000 10.000000 "
                                  "0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000)\n"
                                  "R[0]/C2[1]/P -> #3\n");
}

TEST_F (ImportTest, SharedSubAssemblyIsWalkedIntoOnce)
{
  const TDF_Label aPart = myDoc.Box ("P");
  const TDF_Label aSub  = myDoc.Assembly ("S");
  myDoc.Component (aSub, aPart, TopLoc_Location(), "CP");
  const TDF_Label aRoot = myDoc.Assembly ("R");
  myDoc.Component (aRoot, aSub, TopLoc_Location(), "C1");
  myDoc.Component (aRoot, aSub, Translation (0, 5, 0), "C2");
  myDoc.Update();

  const std::vector<std::string> aJournal = JournalOfImport (myDoc.Document(), myModel);
  const auto                     aFrom    = std::find (aJournal.begin(), aJournal.end(), "walk VisitEnterInstance C2");
  const std::vector<std::string> aSecondMeeting (aFrom, std::find (aFrom, aJournal.end(), "walk VisitLeaveAssembly R"));
  EXPECT_THAT (aSecondMeeting, ElementsAre ("walk VisitEnterInstance C2", "NewInstanceTarget C2", "VisitEnterInstance C2 true",
                                            "answer true", "walk VisitEnterAssembly S", "VisitEnterAssembly S false",
                                            "answer false", "walk VisitLeaveAssembly S", "VisitLeaveAssembly",
                                            "walk VisitLeaveInstance C2", "VisitLeaveInstance", "walk VisitLeaveComponent C2"));
  EXPECT_EQ (std::count (aJournal.begin(), aJournal.end(), "walk VisitEnterComponent CP"), 1);
  EXPECT_EQ (std::count (aJournal.begin(), aJournal.end(), "NewAssemblyTarget S"), 1);

  EXPECT_EQ (DumpModel (myModel), "R[0] assembly #1 \"R\"\n"
                                  "R[0]/C1[0] instance #2 \"C1\"\n"
                                  "R[0]/C1[0]/S assembly #3 \"S\"\n"
                                  "R[0]/C1[0]/S/CP[0] instance #4 \"CP\"\n"
                                  "R[0]/C1[0]/S/CP[0]/P part #5 \"P\" bodies: SOLID(f6 e12 v8)\n"
                                  "R[0]/C2[1] instance #6 \"C2\" trsf=(1.000000 0.000000 0.000000 0.000000 "
                                  "0.000000 1.000000 0.000000 5.000000 0.000000 0.000000 1.000000 0.000000)\n"
                                  "R[0]/C2[1]/S -> #3\n");
}

TEST_F (ImportTest, FreePartGivesOneRootPart)
{
  myDoc.Box ("P");
  myDoc.Update();
  EXPECT_THAT (BuilderCallsOfImport (myDoc.Document(), myModel),
               ElementsAre ("NewPartTarget P", "VisitEnterPart P true", "VisitLeavePart"));
  EXPECT_EQ (DumpModel (myModel), "P[0] part #1 \"P\" bodies: SOLID(f6 e12 v8)\n");
}

TEST_F (ImportTest, RootReferenceGivesAnInstanceAroundItsShape)
{
  const TDF_Label aPart = myDoc.Box ("P");
  myDoc.Reference (aPart, Translation (10, 0, 0), "ref");
  Import();
  EXPECT_EQ (DumpModel (myModel), "ref[0] instance #1 \"ref\" trsf=(1.000000 0.000000 0.000000 10.000000 "
                                  "0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000)\n"
                                  "ref[0]/P part #2 \"P\" bodies: SOLID(f6 e12 v8)\n");
}

TEST_F (ImportTest, ComponentsOfOneShapeKeepTheirOwnAttributes)
{
  const TDF_Label aPart  = myDoc.Box ("P");
  const TDF_Label aRoot  = myDoc.Assembly ("R");
  const TDF_Label aLayer = myDoc.Layer ("L");
  myDoc.Color (myDoc.Component (aRoot, aPart, TopLoc_Location(), "red"), Srgb (1, 0, 0));
  myDoc.OnLayer (myDoc.Component (aRoot, aPart, Translation (0, 0, 3), "layered"), aLayer);
  Import();

  const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (myModel.Root (0));
  ASSERT_EQ (anAssembly.NumberOfInstances(), 2u);
  const ModelData_Instance aRed     = InstanceOf (anAssembly, 0);
  const ModelData_Instance aLayered = InstanceOf (anAssembly, 1);
  EXPECT_FALSE (aRed == aLayered);
  EXPECT_TRUE (aRed.Reference() == aLayered.Reference());
  ExpectColor (ColorOf (aRed.Appearance()), 1, 0, 0);
  EXPECT_FALSE (aRed.HasTransformation());
  EXPECT_TRUE (aLayered.Appearance().IsNull());
  EXPECT_TRUE (aLayered.HasTransformation());
  EXPECT_THAT (ElementNames (Layers (myModel).at (0)), ElementsAre ("layered"));
}

TEST_F (ImportTest, ReferenceCycleEndsWithoutPuttingAnElementInsideItself)
{
  const TDF_Label aSub  = myDoc.Assembly ("S");
  const TDF_Label aLoop = myDoc.Component (aSub, myDoc.Box ("P"), TopLoc_Location(), "loop");
  myDoc.Component (myDoc.Assembly ("R"), aSub, TopLoc_Location(), "C");
  myDoc.Update();
  // After the update: the shape tool's own update does not end on a cycle.
  myDoc.Refer (aLoop, aSub);
  ASSERT_TRUE (ModelXDE_Converter::Convert (myDoc.Document(), myModel));
  EXPECT_EQ (DumpModel (myModel), "P[0] part #1 \"P\" bodies: SOLID(f6 e12 v8)\n"
                                  "R[1] assembly #2 \"R\"\n"
                                  "R[1]/C[0] instance #3 \"C\"\n"
                                  "R[1]/C[0]/S assembly #4 \"S\"\n"
                                  "R[1]/C[0]/S/loop[0] instance #5 \"loop\" refers to nothing\n");
}

//! A name given to the labels of every kind, and the name each element should get.
struct NameCase
{
  const char* myWhat;
  const char* myLabelName; //!< null: no name attribute
  const char* myElementName;
};

std::ostream& operator<< (std::ostream& theStream, const NameCase& theCase)
{
  return theStream << theCase.myWhat;
}

class ImportNames : public ImportTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P (ImportNames, AreFilteredOnElementsAndSubshapesButNotOnLayers)
{
  const NameCase& aCase = GetParam();
  const TDF_Label aPart = myDoc.Box (aCase.myLabelName);
  const TDF_Label aFace = myDoc.Face (aPart, 1, aCase.myLabelName);
  myDoc.Color (aFace, Srgb (0, 0, 1));
  const TDF_Label aRoot = myDoc.Assembly (aCase.myLabelName);
  myDoc.Component (aRoot, aPart, TopLoc_Location(), aCase.myLabelName);
  const TDF_Label aLayer = myDoc.Layer ("layer");
  if (aCase.myLabelName != nullptr)
  {
    myDoc.Name (aLayer, aCase.myLabelName);
  }
  Import();

  const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (myModel.Root (0));
  const ModelData_Instance anInstance = InstanceOf (anAssembly, 0);
  const ModelData_Part     aModelPart = ModelData_Part::DownCast (anInstance.Reference());
  EXPECT_EQ (anAssembly.Name().ToUTF8(), aCase.myElementName);
  EXPECT_EQ (anInstance.Name().ToUTF8(), aCase.myElementName);
  EXPECT_EQ (aModelPart.Name().ToUTF8(), aCase.myElementName);

  const ModelData_BRepRepresentation aRep       = aModelPart.BRepRepresentation();
  const TopoDS_Shape                 aFaceShape = XCAFDoc_ShapeTool::GetShape (aFace);
  EXPECT_EQ (aRep.Name (aFaceShape).ToUTF8(), aCase.myElementName);
  EXPECT_FALSE (aRep.Appearance (aFaceShape).IsNull()) << "a dropped name keeps the colour";

  const std::string aLayerName = aCase.myLabelName == nullptr ? "layer" : aCase.myLabelName;
  EXPECT_EQ (Layers (myModel).at (0).Name().ToUTF8(), aLayerName);
}

INSTANTIATE_TEST_SUITE_P (Import,
                          ImportNames,
                          ::testing::Values (NameCase {"Missing", nullptr, ""},
                                             NameCase {"Empty", "", ""},
                                             NameCase {"Blank", "   ", ""},
                                             NameCase {"EntryPrefix", "=>[0:1:1:2]", ""},
                                             NameCase {"EntryPrefixAlone", "=>[0:1:1:", ""},
                                             NameCase {"EntryTextFurtherOn", "bolt =>[0:1:1:2]", "bolt =>[0:1:1:2]"},
                                             NameCase {"LeadingAndTrailingBlanks", "  bolt  ", "  bolt  "},
                                             NameCase {"NonAscii", "Schraube \xC3\x9F\xE2\x82\xAC",
                                                       "Schraube \xC3\x9F\xE2\x82\xAC"}),
                          CaseName());

//! Colours of the three kinds on a part, and the one that should reach it.
struct ColorKindCase
{
  const char* myWhat;
  bool        myGeneric;
  bool        mySurface;
  bool        myCurve;
  float       myExpected[3]; //!< {-1, ...}: no appearance
};

std::ostream& operator<< (std::ostream& theStream, const ColorKindCase& theCase)
{
  return theStream << theCase.myWhat;
}

class ImportColorKinds : public ImportTest, public ::testing::WithParamInterface<ColorKindCase>
{
};

TEST_P (ImportColorKinds, GenericWinsOverSurfaceOverCurve)
{
  const ColorKindCase& aCase = GetParam();
  const TDF_Label      aPart = myDoc.Box ("P");
  if (aCase.myGeneric)
  {
    myDoc.Color (aPart, Srgb (1, 0, 0), XCAFDoc_ColorGen);
  }
  if (aCase.mySurface)
  {
    myDoc.Color (aPart, Srgb (0, 1, 0), XCAFDoc_ColorSurf);
  }
  if (aCase.myCurve)
  {
    myDoc.Color (aPart, Srgb (0, 0, 1), XCAFDoc_ColorCurv);
  }
  Import();
  const ModelData_Appearance anAppearance = RootPart().Appearance();
  if (aCase.myExpected[0] < 0.0f)
  {
    EXPECT_TRUE (anAppearance.IsNull());
    return;
  }
  ExpectColor (ColorOf (anAppearance), aCase.myExpected[0], aCase.myExpected[1], aCase.myExpected[2]);
}

INSTANTIATE_TEST_SUITE_P (Import,
                          ImportColorKinds,
                          ::testing::Values (ColorKindCase {"None", false, false, false, {-1, 0, 0}},
                                             ColorKindCase {"AllThree", true, true, true, {1, 0, 0}},
                                             ColorKindCase {"GenericAndSurface", true, true, false, {1, 0, 0}},
                                             ColorKindCase {"SurfaceAndCurve", false, true, true, {0, 1, 0}},
                                             ColorKindCase {"CurveOnly", false, false, true, {0, 0, 1}}),
                          CaseName());

TEST_F (ImportTest, ColoursCrossInSRGB)
{
  myDoc.Color (myDoc.Box ("P"), Srgb (0.2, 0.4, 0.6));
  Import();
  ExpectColor (ColorOf (RootPart().Appearance()), 0.2f, 0.4f, 0.6f);
}

TEST_F (ImportTest, ColoursStayWhereTheyAreSet)
{
  const TDF_Label aPart = myDoc.Color (myDoc.Box ("P"), Srgb (0, 1, 0));
  const TDF_Label aRoot = myDoc.Color (myDoc.Assembly ("R"), Srgb (1, 1, 0));
  myDoc.Color (myDoc.Component (aRoot, aPart, TopLoc_Location(), "red"), Srgb (1, 0, 0));
  myDoc.Component (aRoot, aPart, TopLoc_Location(), "plain");
  Import();

  const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (myModel.Root (0));
  EXPECT_TRUE (anAssembly.Appearance().IsNull()) << "assemblies take no colour";
  ExpectColor (ColorOf (InstanceOf (anAssembly, 0).Appearance()), 1, 0, 0);
  EXPECT_TRUE (InstanceOf (anAssembly, 1).Appearance().IsNull()) << "the part's colour stays on the part";
  ExpectColor (ColorOf (InstanceOf (anAssembly, 0).Reference().Appearance()), 0, 1, 0);
}

TEST_F (ImportTest, ElementsOfOneColourShareOneAppearance)
{
  myDoc.Color (myDoc.Box ("first"), Srgb (0.5, 0.5, 0.5));
  myDoc.Color (myDoc.Box ("second"), Srgb (0.5, 0.5, 0.5));
  Import();
  EXPECT_TRUE (myModel.Root (0).Appearance() == myModel.Root (1).Appearance());
}

//! A component location and whether the instance should carry it.
struct PlacementCase
{
  const char*     myWhat;
  TopLoc_Location myLocation;
  bool            myHasTransformation;
};

std::ostream& operator<< (std::ostream& theStream, const PlacementCase& theCase)
{
  return theStream << theCase.myWhat;
}

class ImportPlacements : public ImportTest, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P (ImportPlacements, SetTheTransformationUnlessItIsTheIdentity)
{
  const PlacementCase& aCase = GetParam();
  myDoc.Component (myDoc.Assembly ("R"), myDoc.Box ("P"), aCase.myLocation, "C");
  Import();
  const ModelData_Instance anInstance = InstanceOf (ModelData_Assembly::DownCast (myModel.Root (0)), 0);
  ASSERT_EQ (anInstance.HasTransformation(), aCase.myHasTransformation);
  if (aCase.myHasTransformation)
  {
    const gp_Trsf anExpected = aCase.myLocation.Transformation();
    const gp_Trsf anActual   = anInstance.Transformation().ToOCC();
    for (int aRow = 1; aRow <= 3; ++aRow)
    {
      for (int aColumn = 1; aColumn <= 4; ++aColumn)
      {
        EXPECT_DOUBLE_EQ (anActual.Value (aRow, aColumn), anExpected.Value (aRow, aColumn));
      }
    }
  }
}

TopLoc_Location QuarterTurnAndShift()
{
  gp_Trsf aTrsf;
  aTrsf.SetRotation (gp_Ax1 (gp_Pnt (0, 0, 0), gp_Dir (0, 0, 1)), M_PI / 2.0);
  aTrsf.SetTranslationPart (gp_Vec (1, 2, 3));
  return TopLoc_Location (aTrsf);
}

TopLoc_Location ShiftAndBack()
{
  return Translation (10, 0, 0) * Translation (-10, 0, 0);
}

INSTANTIATE_TEST_SUITE_P (Import,
                          ImportPlacements,
                          ::testing::Values (PlacementCase {"Translation", Translation (10, 0, 0), true},
                                             PlacementCase {"RotationAndTranslation", QuarterTurnAndShift(), true},
                                             PlacementCase {"Identity", TopLoc_Location(), false},
                                             PlacementCase {"ComposedToIdentity", ShiftAndBack(), false}),
                          CaseName());

TEST_F (ImportTest, LayersComeInTableOrderWithTheirVisibilityAndElements)
{
  const TDF_Label aFirst  = myDoc.Layer ("first");
  const TDF_Label aHidden = myDoc.Layer ("hidden", false);
  myDoc.Layer ("unused");
  const TDF_Label aPart = myDoc.OnLayer (myDoc.OnLayer (myDoc.Box ("P"), aHidden), aFirst);
  const TDF_Label aRoot = myDoc.OnLayer (myDoc.Assembly ("R"), aFirst);
  myDoc.Component (aRoot, aPart, TopLoc_Location(), "C");
  Import();

  const std::vector<ModelData_Layer> aLayers = Layers (myModel);
  ASSERT_EQ (aLayers.size(), 3u);
  EXPECT_EQ (aLayers[0].Name().ToUTF8(), "first");
  EXPECT_EQ (aLayers[1].Name().ToUTF8(), "hidden");
  EXPECT_EQ (aLayers[2].Name().ToUTF8(), "unused");
  EXPECT_TRUE (aLayers[0].IsVisible());
  EXPECT_FALSE (aLayers[1].IsVisible());
  EXPECT_TRUE (aLayers[2].IsVisible());
  EXPECT_THAT (ElementNames (aLayers[0]), ElementsAre ("R", "P"));
  EXPECT_THAT (ElementNames (aLayers[1]), ElementsAre ("P"));
  EXPECT_THAT (ElementNames (aLayers[2]), ElementsAre());
}

TEST_F (ImportTest, LayerOfAPartIsNotPassedToItsInstances)
{
  const TDF_Label aLayer = myDoc.Layer ("L");
  const TDF_Label aPart  = myDoc.OnLayer (myDoc.Box ("P"), aLayer);
  myDoc.Component (myDoc.Assembly ("R"), aPart, TopLoc_Location(), "C");
  Import();
  EXPECT_THAT (ElementNames (Layers (myModel).at (0)), ElementsAre ("P"));
}

TEST_F (ImportTest, DocumentWithLayersAndNoShapesGivesOnlyTheLayers)
{
  myDoc.Layer ("one");
  myDoc.Layer ("two", false);
  Import();
  EXPECT_EQ (DumpModel (myModel), "layer[0] \"one\" visible\n"
                                  "layer[1] \"two\" hidden\n");
}

TEST_F (ImportTest, SubshapesGetTheirNamesAndColoursOnThePartsRepresentation)
{
  const TDF_Label aPart = myDoc.Box ("P");
  myDoc.Face (aPart, 1, "named");
  myDoc.Color (myDoc.Face (aPart, 2), Srgb (0, 0, 1));
  myDoc.Face (aPart, 3);
  myDoc.Color (myDoc.Face (aPart, 4, "both"), Srgb (1, 0, 0), XCAFDoc_ColorSurf);
  Import();
  EXPECT_EQ (DumpModel (myModel), "P[0] part #1 \"P\" bodies: SOLID(f6 e12 v8)\n"
                                  "P[0]/FACE 1 sub-shape \"named\"\n"
                                  "P[0]/FACE 2 sub-shape colour=(0.0000 0.0000 1.0000 1.0000)\n"
                                  "P[0]/FACE 4 sub-shape \"both\" colour=(1.0000 0.0000 0.0000 1.0000)\n");
}

TEST_F (ImportTest, PartLabelWithoutAShapeGivesAPartWithoutRepresentation)
{
  const TDF_Label                                    aBare = myDoc.Name (myDoc.Shapes()->Label().NewChild(), "bare");
  internal::ModelXDE_DocumentConverter               aConverter (myDoc.Document(), myModel);
  const opencascade::handle<ModelData_ElementTarget> aTarget = aConverter.Map (ModelXDE_DocumentConverterHelper::Part {aBare});
  ASSERT_FALSE (aTarget.IsNull());
  const ModelData_Part aPart = ModelData_Part::DownCast (aTarget->Element());
  EXPECT_EQ (aPart.Name().ToUTF8(), "bare");
  EXPECT_TRUE (aPart.BRepRepresentation().IsNull());
}

TEST_F (ImportTest, ConverterMakesANewElementAtEveryMapping)
{
  const TDF_Label                                    aPart = myDoc.Box ("P");
  internal::ModelXDE_DocumentConverter               aConverter (myDoc.Document(), myModel);
  const ModelXDE_DocumentConverterHelper::Part       aRecord {aPart};
  const opencascade::handle<ModelData_ElementTarget> aFirst  = aConverter.Map (aRecord);
  const opencascade::handle<ModelData_ElementTarget> aSecond = aConverter.Map (aRecord);
  ASSERT_FALSE (aFirst.IsNull());
  ASSERT_FALSE (aSecond.IsNull());
  EXPECT_FALSE (aFirst->Element() == aSecond->Element());
  EXPECT_EQ (myModel.NumberOfRoots(), 0u) << "mapping alone places nothing";
}

TEST_F (ImportTest, ImportAddsToWhatTheModelHeld)
{
  myModel.AddLayer (ModelData_Layer ("before"));
  myDoc.Box ("P");
  myDoc.Layer ("after");
  Import();
  EXPECT_EQ (DumpModel (myModel), "P[0] part #1 \"P\" bodies: SOLID(f6 e12 v8)\n"
                                  "layer[0] \"before\" visible\n"
                                  "layer[1] \"after\" visible\n");
}

TEST (ImportWithoutDocument, NullDocumentIsRefusedAndChangesNothing)
{
  ModelData_Model aModel;
  aModel.AddLayer (ModelData_Layer ("kept"));
  const std::string aBefore = DumpModel (aModel);
  EXPECT_FALSE (ModelXDE_Converter::Convert (opencascade::handle<TDocStd_Document>(), aModel));
  EXPECT_EQ (DumpModel (aModel), aBefore);
}

TEST (ImportWithoutDocument, ConverterOverNullDocumentMapsNothing)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart      = aDoc.Box ("P");
  const TDF_Label aRoot      = aDoc.Assembly ("R");
  const TDF_Label aComponent = aDoc.Component (aRoot, aPart, Translation (1, 0, 0), "C");
  aDoc.Update();

  ModelData_Model                                    aModel;
  internal::ModelXDE_DocumentConverter               aConverter (opencascade::handle<TDocStd_Document>(), aModel);
  const opencascade::handle<ModelData_ElementTarget> anAssembly =
    aConverter.Map (ModelXDE_DocumentConverterHelper::Assembly {aRoot});
  const opencascade::handle<ModelData_ElementTarget> anInstance =
    aConverter.Map (ModelXDE_DocumentConverterHelper::Instance {aComponent});
  const opencascade::handle<ModelData_ElementTarget> aModelPart = aConverter.Map (ModelXDE_DocumentConverterHelper::Part {aPart});
  EXPECT_TRUE (anAssembly.IsNull());
  EXPECT_TRUE (anInstance.IsNull());
  EXPECT_TRUE (aModelPart.IsNull());
  aConverter.VisitEnter (ModelXDE_DocumentConverterHelper::Assembly {aRoot}, anAssembly, true);
  aConverter (ModelXDE_DocumentConverterHelper::Part {aPart}, aModelPart, true);
  aConverter.VisitLeave (ModelXDE_DocumentConverterHelper::Assembly {aRoot}, anAssembly);
  EXPECT_TRUE (aModel.IsEmpty());
}

} // namespace
