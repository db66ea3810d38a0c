// Copyright (c) QuorinXDE developers.

#include <ModelXDE_Converter.hxx>

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Document.hxx>
#include <QuorinTest_DocumentBuilder.hxx>
#include <QuorinTest_Model.hxx>

#include <ModelData_Appearance.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>

#include <Quantity_Color.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDataStd_UAttribute.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_Location.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_XYZ.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::test;

namespace {

const Standard_Real THE_COLOR_TOLERANCE = 1.0e-5;

std::vector<TDF_Label> Children (const TDF_Label& theLabel)
{
  std::vector<TDF_Label> aChildren;
  for (TDF_ChildIterator anIt (theLabel); anIt.More(); anIt.Next())
  {
    aChildren.push_back (anIt.Value());
  }
  return aChildren;
}

//! The reference tree node of the label; null when it has none.
opencascade::handle<TDataStd_TreeNode> RefNode (const TDF_Label& theLabel)
{
  opencascade::handle<TDataStd_TreeNode> aNode;
  theLabel.FindAttribute (XCAFDoc::ShapeRefGUID(), aNode);
  return aNode;
}

gp_XYZ TranslationOf (const TDF_Label& theComponent)
{
  return XCAFDoc_ShapeTool::GetLocation (theComponent).Transformation().TranslationPart();
}

size_t NbSubshapes (const TopoDS_Shape& theShape)
{
  size_t aCount = 0;
  for (TopoDS_Iterator anIt (theShape); anIt.More(); anIt.Next())
  {
    ++aCount;
  }
  return aCount;
}

//! A new export target and the model to write into it.
class ExportTest : public ::testing::Test
{
protected:
  ExportTest()
  : myDoc (myTarget.Document()),
    myShapeTool (myTarget.Shapes()),
    myColorTool (myTarget.Colors()),
    myLayerTool (myTarget.Layers())
  {
  }

  void Export() { ASSERT_TRUE (ModelXDE_Converter::Convert (myModel, myDoc)); }

  //! The part and assembly labels, in tag order.
  std::vector<TDF_Label> TopLabels() const { return Children (myShapeTool->Label()); }

  bool HasAnyColor (const TDF_Label& theLabel) const
  {
    return myColorTool->IsSet (theLabel, XCAFDoc_ColorGen) || myColorTool->IsSet (theLabel, XCAFDoc_ColorSurf)
        || myColorTool->IsSet (theLabel, XCAFDoc_ColorCurv);
  }

  //! Expects the label to carry exactly a generic colour with these sRGB components.
  void ExpectGenericColor (const TDF_Label& theLabel, Standard_Real theR, Standard_Real theG, Standard_Real theB)
  {
    Quantity_ColorRGBA aColor;
    ASSERT_TRUE (myColorTool->GetColor (theLabel, XCAFDoc_ColorGen, aColor)) << LabelName (theLabel);
    Standard_Real aR = 0.0, aG = 0.0, aB = 0.0;
    aColor.GetRGB().Values (aR, aG, aB, Quantity_TOC_sRGB);
    EXPECT_NEAR (aR, theR, THE_COLOR_TOLERANCE) << LabelName (theLabel);
    EXPECT_NEAR (aG, theG, THE_COLOR_TOLERANCE) << LabelName (theLabel);
    EXPECT_NEAR (aB, theB, THE_COLOR_TOLERANCE) << LabelName (theLabel);
    EXPECT_EQ (aColor.Alpha(), 1.0f) << LabelName (theLabel);
    EXPECT_FALSE (myColorTool->IsSet (theLabel, XCAFDoc_ColorSurf)) << LabelName (theLabel);
    EXPECT_FALSE (myColorTool->IsSet (theLabel, XCAFDoc_ColorCurv)) << LabelName (theLabel);
  }

  DocumentBuilder                        myTarget;
  ModelData_Model                        myModel;
  opencascade::handle<TDocStd_Document>  myDoc;
  opencascade::handle<XCAFDoc_ShapeTool> myShapeTool;
  opencascade::handle<XCAFDoc_ColorTool> myColorTool;
  opencascade::handle<XCAFDoc_LayerTool> myLayerTool;
};

// Structure: labels, tags, references and locations.

TEST_F (ExportTest, AssemblyOfSharedPartAndSubAssemblyGivesLabelsInVisitingOrder)
{
  ModelData_Part     aP = NewBoxPart ("P");
  ModelData_Part     aQ = NewBoxPart ("Q");
  ModelData_Assembly aB ("B");
  AddInstance (aB, aQ, "I4");
  ModelData_Assembly anA ("A");
  AddInstance (anA, aP, Translation (1.0, 2.0, 3.0), "I1");
  AddInstance (anA, aP, "I2");
  AddInstance (anA, aB, "I3");
  myModel.AddRoot (anA);
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 4u);
  const TDF_Label aLA = aTop[0], aLP = aTop[1], aLB = aTop[2], aLQ = aTop[3];
  for (int anI = 0; anI < 4; ++anI)
  {
    EXPECT_EQ (aTop[anI].Tag(), anI + 1);
  }
  EXPECT_EQ (LabelName (aLA), "A");
  EXPECT_EQ (LabelName (aLP), "P");
  EXPECT_EQ (LabelName (aLB), "B");
  EXPECT_EQ (LabelName (aLQ), "Q");
  EXPECT_TRUE (XCAFDoc_ShapeTool::IsAssembly (aLA));
  EXPECT_TRUE (XCAFDoc_ShapeTool::IsAssembly (aLB));
  EXPECT_TRUE (XCAFDoc_ShapeTool::IsSimpleShape (aLP));
  EXPECT_TRUE (XCAFDoc_ShapeTool::IsSimpleShape (aLQ));
  EXPECT_TRUE (XCAFDoc_ShapeTool::GetShape (aLP).IsSame (aP.BRepRepresentation().Get().ToOCC()));

  const std::vector<TDF_Label> aComponentsA = Children (aLA);
  ASSERT_EQ (aComponentsA.size(), 3u);
  EXPECT_EQ (LabelName (aComponentsA[0]), "I1");
  EXPECT_EQ (LabelName (aComponentsA[1]), "I2");
  EXPECT_EQ (LabelName (aComponentsA[2]), "I3");
  EXPECT_EQ (Referred (aComponentsA[0]), aLP);
  EXPECT_EQ (Referred (aComponentsA[1]), aLP);
  EXPECT_EQ (Referred (aComponentsA[2]), aLB);
  EXPECT_TRUE (TranslationOf (aComponentsA[0]).IsEqual (gp_XYZ (1.0, 2.0, 3.0), 0.0));
  EXPECT_TRUE (aComponentsA[1].IsAttribute (XCAFDoc_Location::GetID()));
  EXPECT_TRUE (XCAFDoc_ShapeTool::GetLocation (aComponentsA[1]).IsIdentity());

  const std::vector<TDF_Label> aComponentsB = Children (aLB);
  ASSERT_EQ (aComponentsB.size(), 1u);
  EXPECT_EQ (LabelName (aComponentsB[0]), "I4");
  EXPECT_EQ (Referred (aComponentsB[0]), aLQ);

  TDF_LabelSequence aFree;
  myShapeTool->GetFreeShapes (aFree);
  ASSERT_EQ (aFree.Length(), 1);
  EXPECT_EQ (aFree.First(), aLA);
  EXPECT_EQ (NbSubshapes (XCAFDoc_ShapeTool::GetShape (aLA)), 3u) << "the assemblies were updated";
  EXPECT_EQ (NbSubshapes (XCAFDoc_ShapeTool::GetShape (aLB)), 1u);
}

TEST_F (ExportTest, PartInstancedThreeTimesIsWrittenOnceAndReferredThreeTimes)
{
  ModelData_Part aPart = NewBoxPart ("Bolt");
  SetColor (aPart, ModelData_Color (1.0f, 0.0f, 0.0f));
  aPart.BRepRepresentation().SetName (FirstFace (aPart), "Head");
  ModelData_Assembly anAssembly ("Rack");
  for (int anI = 0; anI < 3; ++anI)
  {
    AddInstance (anAssembly, aPart, Translation (20.0 * anI, 0.0, 0.0));
  }
  myModel.AddRoot (anAssembly);
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 2u);
  const TDF_Label aPartLabel = aTop[1];
  EXPECT_EQ (LabelName (aPartLabel), "Bolt");
  ExpectGenericColor (aPartLabel, 1.0, 0.0, 0.0);
  EXPECT_EQ (Children (aPartLabel).size(), 1u) << "the sub-shape is written once";

  const opencascade::handle<TDataStd_TreeNode> aFather = RefNode (aPartLabel);
  ASSERT_FALSE (aFather.IsNull());
  EXPECT_EQ (aFather->NbChildren(), 3);
  const std::vector<TDF_Label> aComponents = Children (aTop[0]);
  ASSERT_EQ (aComponents.size(), 3u);
  for (size_t anI = 0; anI < aComponents.size(); ++anI)
  {
    const opencascade::handle<TDataStd_TreeNode> aChild = RefNode (aComponents[anI]);
    ASSERT_FALSE (aChild.IsNull());
    EXPECT_EQ (aChild->Father(), aFather);
    EXPECT_TRUE (TranslationOf (aComponents[anI]).IsEqual (gp_XYZ (20.0 * anI, 0.0, 0.0), 0.0));
  }
}

TEST_F (ExportTest, SharedSubAssemblyGetsOneSetOfComponents)
{
  ModelData_Part     aPart = NewBoxPart ("Pin");
  ModelData_Assembly aSub ("Hinge");
  AddInstance (aSub, aPart);
  ModelData_Assembly aRoot ("Door");
  AddInstance (aRoot, aSub, Translation (0.0, 0.0, 10.0), "Upper");
  AddInstance (aRoot, aSub, Translation (0.0, 0.0, 90.0), "Lower");
  AddInstance (aRoot, aPart, "Latch");
  myModel.AddRoot (aRoot);
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 3u);
  const TDF_Label aSubLabel = aTop[1], aPartLabel = aTop[2];
  EXPECT_EQ (LabelName (aSubLabel), "Hinge");
  EXPECT_EQ (Children (aSubLabel).size(), 1u);
  const std::vector<TDF_Label> aComponents = Children (aTop[0]);
  ASSERT_EQ (aComponents.size(), 3u) << "the door stays open after the second, skipped visit";
  EXPECT_EQ (Referred (aComponents[0]), aSubLabel);
  EXPECT_EQ (Referred (aComponents[1]), aSubLabel);
  EXPECT_EQ (Referred (aComponents[2]), aPartLabel);
  EXPECT_EQ (RefNode (aSubLabel)->NbChildren(), 2);
  EXPECT_EQ (RefNode (aPartLabel)->NbChildren(), 2);
}

TEST_F (ExportTest, ElementsAreToldApartByIdentityNotByContent)
{
  ModelData_Assembly anAssembly ("Pair");
  AddInstance (anAssembly, NewBoxPart ("Twin"));
  AddInstance (anAssembly, NewBoxPart ("Twin"));
  myModel.AddRoot (anAssembly);
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 3u);
  const std::vector<TDF_Label> aComponents = Children (aTop[0]);
  ASSERT_EQ (aComponents.size(), 2u);
  EXPECT_EQ (Referred (aComponents[0]), aTop[1]);
  EXPECT_EQ (Referred (aComponents[1]), aTop[2]);
}

TEST_F (ExportTest, RootPartIsAFreeTopLevelPart)
{
  myModel.AddRoot (NewBoxPart ("Loose"));
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 1u);
  EXPECT_EQ (LabelName (aTop[0]), "Loose");
  EXPECT_TRUE (XCAFDoc_ShapeTool::IsSimpleShape (aTop[0]));
  EXPECT_TRUE (XCAFDoc_ShapeTool::IsFree (aTop[0]));
  EXPECT_TRUE (RefNode (aTop[0]).IsNull());
}

TEST_F (ExportTest, AssemblyWithoutInstancesKeepsItsEmptyCompound)
{
  myModel.AddRoot (ModelData_Assembly ("Empty"));
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 1u);
  EXPECT_TRUE (aTop[0].IsAttribute (XCAFDoc::AssemblyGUID()));
  const TopoDS_Shape aShape = XCAFDoc_ShapeTool::GetShape (aTop[0]);
  ASSERT_FALSE (aShape.IsNull());
  EXPECT_EQ (aShape.ShapeType(), TopAbs_COMPOUND);
  EXPECT_EQ (NbSubshapes (aShape), 0u);
  EXPECT_TRUE (Children (aTop[0]).empty());
}

TEST_F (ExportTest, RootInstanceGetsNoLabelButWhatItRefersToIsWritten)
{
  ModelData_Part     aFirst  = NewBoxPart ("Unplaced");
  ModelData_Part     aSecond = NewBoxPart ("Loose");
  ModelData_Assembly anAssembly ("Frame");
  AddInstance (anAssembly, aSecond, "Use");
  myModel.AddRoot (ModelData_Instance (aFirst, Base_UTF16String ("Orphan")));
  myModel.AddRoot (aSecond);
  myModel.AddRoot (anAssembly);
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 3u);
  EXPECT_EQ (LabelName (aTop[0]), "Unplaced");
  EXPECT_FALSE (XCAFDoc_ShapeTool::IsReference (aTop[0]));
  EXPECT_EQ (LabelName (aTop[1]), "Loose");
  EXPECT_EQ (LabelName (aTop[2]), "Frame");
  const std::vector<TDF_Label> aComponents = Children (aTop[2]);
  ASSERT_EQ (aComponents.size(), 1u);
  EXPECT_EQ (Referred (aComponents[0]), aTop[1]);

  TDF_LabelSequence aFree;
  myShapeTool->GetFreeShapes (aFree);
  ASSERT_EQ (aFree.Length(), 2);
  EXPECT_EQ (aFree (1), aTop[0]);
  EXPECT_EQ (aFree (2), aTop[2]);
}

// Parts without geometry.

struct BRepLessCase
{
  const char* myWhat;
  ModelData_Part (*myMake)();
};

void PrintTo (const BRepLessCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ExportWithoutBRep : public ExportTest, public ::testing::WithParamInterface<BRepLessCase>
{
};

TEST_P (ExportWithoutBRep, ComponentsKeepLocationAndNameButReferToNothing)
{
  ModelData_Part aPart = GetParam().myMake();
  SetColor (aPart, ModelData_Color (0.0f, 1.0f, 0.0f));
  ModelData_Assembly anAssembly ("Holder");
  AddInstance (anAssembly, aPart, Translation (5.0, 0.0, 0.0), "First");
  AddInstance (anAssembly, aPart, "Second");
  myModel.AddRoot (anAssembly);
  Export();

  const std::vector<TDF_Label> aTop = TopLabels();
  ASSERT_EQ (aTop.size(), 1u) << "the part gets no label";
  const std::vector<TDF_Label> aComponents = Children (aTop[0]);
  ASSERT_EQ (aComponents.size(), 2u);
  EXPECT_EQ (LabelName (aComponents[0]), "First");
  EXPECT_EQ (LabelName (aComponents[1]), "Second");
  for (const TDF_Label& aComponent : aComponents)
  {
    EXPECT_TRUE (aComponent.IsAttribute (XCAFDoc_Location::GetID()));
    EXPECT_TRUE (RefNode (aComponent).IsNull());
    EXPECT_FALSE (HasAnyColor (aComponent));
  }
  EXPECT_TRUE (TranslationOf (aComponents[0]).IsEqual (gp_XYZ (5.0, 0.0, 0.0), 0.0));
}

INSTANTIATE_TEST_SUITE_P (
  Export,
  ExportWithoutBRep,
  ::testing::Values (BRepLessCase {"NoRepresentation", [] { return ModelData_Part (Base_UTF16String ("Ghost")); }},
                     BRepLessCase {"NoBodies",
                                   [] {
                                     return ModelData_Part (ModelData_BRepRepresentation (ModelData_BaseObject::initialized),
                                                            "Ghost");
                                   }}),
  CaseName());

// Names and colours on every kind of label.

//! A model with one element of each kind that gets a label: an assembly with one instance
//! of a part, which has one listed face. All four, and a layer, take the given name.
class EveryKindTest : public ExportTest
{
protected:
  void Build (const Base_UTF16String& theName)
  {
    myPart = NewBoxPart (theName);
    myFace = FirstFace (myPart);
    myPart.BRepRepresentation().SetName (myFace, theName);
    ModelData_Assembly anAssembly (theName);
    myInstance = AddInstance (anAssembly, myPart, theName);
    myAssembly = anAssembly;
    myModel.AddRoot (anAssembly);
    myModel.AddLayer (ModelData_Layer (theName));
  }

  //! Gives every element and the face the same appearance.
  void SetAppearance (const ModelData_Appearance& theAppearance)
  {
    myAssembly.SetAppearance (theAppearance);
    myInstance.SetAppearance (theAppearance);
    myPart.SetAppearance (theAppearance);
    myPart.BRepRepresentation().SetAppearance (myFace, theAppearance);
  }

  //! The assembly, component, part and face labels after the export.
  std::vector<TDF_Label> ElementLabels() const
  {
    const std::vector<TDF_Label> aTop = TopLabels();
    if (aTop.size() != 2 || Children (aTop[0]).size() != 1 || Children (aTop[1]).size() != 1)
    {
      ADD_FAILURE() << "unexpected label tree";
      return {};
    }
    return {aTop[0], Children (aTop[0]).front(), aTop[1], Children (aTop[1]).front()};
  }

  ModelData_Assembly myAssembly;
  ModelData_Instance myInstance;
  ModelData_Part     myPart;
  TopoDS_Shape       myFace;
};

struct NameCase
{
  const char* myWhat;
  const char* myName;
  const char* myWritten;
};

void PrintTo (const NameCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ExportNames : public EveryKindTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P (ExportNames, AreWrittenOnEveryLabelAndLayersKeepTheirs)
{
  Build (GetParam().myName);
  SetAppearance (ModelData_Appearance (ModelData_Color (0.5f, 0.5f, 0.5f)));
  Export();

  for (const TDF_Label& aLabel : ElementLabels())
  {
    EXPECT_EQ (LabelName (aLabel), GetParam().myWritten);
  }
  TDF_LabelSequence aLayers;
  myLayerTool->GetLayerLabels (aLayers);
  ASSERT_EQ (aLayers.Length(), 1);
  EXPECT_EQ (LabelName (aLayers.First()), GetParam().myName);
}

INSTANTIATE_TEST_SUITE_P (Export,
                          ExportNames,
                          ::testing::Values (NameCase {"Empty", "", "unnamed"},
                                             NameCase {"Blanks", "  ", "  "},
                                             NameCase {"Plain", "Bracket", "Bracket"},
                                             NameCase {"NonASCII",
                                                       "Gr\xC3\xB6\xC3\x9F"
                                                       "e \xE2\x88\x85",
                                                       "Gr\xC3\xB6\xC3\x9F"
                                                       "e \xE2\x88\x85"},
                                             NameCase {"ReferenceLike", "=>[0:1:1:2]", "=>[0:1:1:2]"}),
                          CaseName());

struct NoColorCase
{
  const char* myWhat;
  ModelData_Appearance (*myMake)();
};

void PrintTo (const NoColorCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ExportWithoutColor : public EveryKindTest, public ::testing::WithParamInterface<NoColorCase>
{
};

TEST_P (ExportWithoutColor, LeavesLabelsNamedAndUncoloured)
{
  Build ("Plain");
  SetAppearance (GetParam().myMake());
  Export();

  for (const TDF_Label& aLabel : ElementLabels())
  {
    EXPECT_EQ (LabelName (aLabel), "Plain");
    EXPECT_FALSE (HasAnyColor (aLabel)) << LabelName (aLabel);
  }
  TDF_LabelSequence aColors;
  myColorTool->GetColors (aColors);
  EXPECT_EQ (aColors.Length(), 0);
}

INSTANTIATE_TEST_SUITE_P (Export,
                          ExportWithoutColor,
                          ::testing::Values (NoColorCase {"NullAppearance", [] { return ModelData_Appearance(); }},
                                             NoColorCase {
                                               "ColourlessAppearance",
                                               [] { return ModelData_Appearance (ModelData_BaseObject::initialized); }}),
                          CaseName());

struct ColorCase
{
  const char*     myWhat;
  ModelData_Color myColor;
  Standard_Real   myR, myG, myB; //!< the sRGB components expected in the document
};

void PrintTo (const ColorCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ExportColors : public EveryKindTest, public ::testing::WithParamInterface<ColorCase>
{
};

TEST_P (ExportColors, AreWrittenAsOpaqueGenericSRGBColours)
{
  Build ("Tinted");
  SetAppearance (ModelData_Appearance (GetParam().myColor));
  Export();

  for (const TDF_Label& aLabel : ElementLabels())
  {
    ExpectGenericColor (aLabel, GetParam().myR, GetParam().myG, GetParam().myB);
  }
}

const float THE_NAN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P (
  Export,
  ExportColors,
  ::testing::Values (ColorCase {"AlphaDropped", ModelData_Color (0.2f, 0.4f, 0.6f, 0.5f), 0.2f, 0.4f, 0.6f},
                     ColorCase {"Black", ModelData_Color (0.0f, 0.0f, 0.0f), 0.0, 0.0, 0.0},
                     ColorCase {"White", ModelData_Color (1.0f, 1.0f, 1.0f), 1.0, 1.0, 1.0},
                     ColorCase {"OutOfRangeClamped", ModelData_Color (1.5f, -0.25f, 0.5f), 1.0, 0.0, 0.5f},
                     ColorCase {"NaNAsZero", ModelData_Color (THE_NAN, 0.75f, THE_NAN), 0.0, 0.75f, 0.0}),
  CaseName());

// Sub-shapes.

TEST_F (ExportTest, SubshapesGetLabelsWithTheirNamesAndColours)
{
  ModelData_Part               aPart = NewBoxPart ("Block");
  ModelData_BRepRepresentation aRep  = aPart.BRepRepresentation();
  TopExp_Explorer              aFaces (aRep.Get().ToOCC(), TopAbs_FACE);
  const TopoDS_Shape           aTop = aFaces.Current();
  aFaces.Next();
  const TopoDS_Shape aSide  = aFaces.Current();
  const TopoDS_Shape anEdge = TopExp_Explorer (aRep.Get().ToOCC(), TopAbs_EDGE).Current();
  const TopoDS_Shape aStray = TopExp_Explorer (NewBox(), TopAbs_FACE).Current();
  aRep.SetName (aTop, "Top");
  aRep.SetAppearance (aTop, ModelData_Appearance (ModelData_Color (0.0f, 0.0f, 1.0f)));
  aRep.SetName (aStray, "Stray");
  aRep.SetAppearance (aSide, ModelData_Appearance (ModelData_Color (1.0f, 1.0f, 0.0f)));
  aRep.SetName (anEdge, "Rim");
  myModel.AddRoot (aPart);
  Export();

  const std::vector<TDF_Label> aTopLabels = TopLabels();
  ASSERT_EQ (aTopLabels.size(), 1u);
  const std::vector<TDF_Label> aSubLabels = Children (aTopLabels[0]);
  ASSERT_EQ (aSubLabels.size(), 3u) << "a shape outside the body gets no label";
  EXPECT_TRUE (XCAFDoc_ShapeTool::GetShape (aSubLabels[0]).IsSame (aTop));
  EXPECT_TRUE (XCAFDoc_ShapeTool::GetShape (aSubLabels[1]).IsSame (aSide));
  EXPECT_TRUE (XCAFDoc_ShapeTool::GetShape (aSubLabels[2]).IsSame (anEdge));
  EXPECT_EQ (LabelName (aSubLabels[0]), "Top");
  EXPECT_EQ (LabelName (aSubLabels[1]), "unnamed");
  EXPECT_EQ (LabelName (aSubLabels[2]), "Rim");
  ExpectGenericColor (aSubLabels[0], 0.0, 0.0, 1.0);
  ExpectGenericColor (aSubLabels[1], 1.0, 1.0, 0.0);
  EXPECT_FALSE (HasAnyColor (aSubLabels[2]));
  EXPECT_FALSE (HasAnyColor (aTopLabels[0]));
}

// The document's colour and layer tables, when the target holds colours and layers already.

struct TableColorCase
{
  const char*                        myWhat;
  std::vector<std::array<double, 3>> myOffsets; //!< linear RGB offsets of the target's colours from the exported one
};

void PrintTo (const TableColorCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ExportColorTable : public EveryKindTest, public ::testing::WithParamInterface<TableColorCase>
{
};

TEST_P (ExportColorTable, FindsTheColourTheToolWouldFind)
{
  const ModelData_Color aModelColor (0.3f, 0.5f, 0.7f);
  Quantity_Color        aWritten;
  aWritten.SetValues (aModelColor.R(), aModelColor.G(), aModelColor.B(), Quantity_TOC_sRGB);
  Standard_Real aR = 0.0, aG = 0.0, aB = 0.0;
  aWritten.Values (aR, aG, aB, Quantity_TOC_RGB);
  for (const std::array<double, 3>& anOffset : GetParam().myOffsets)
  {
    myColorTool->AddColor (Quantity_Color (aR + anOffset[0], aG + anOffset[1], aB + anOffset[2], Quantity_TOC_RGB));
  }
  TDF_LabelSequence aBefore;
  myColorTool->GetColors (aBefore);
  Build ("Tinted");
  SetAppearance (ModelData_Appearance (aModelColor));
  Export();

  // What the tool finds now is the first colour of the table equal to the written one; the
  // export must have used that label, and added one only when the table had none.
  const TDF_Label anExpected = myColorTool->FindColor (aWritten);
  ASSERT_FALSE (anExpected.IsNull());
  for (const TDF_Label& aLabel : ElementLabels())
  {
    TDF_Label aColorLabel;
    ASSERT_TRUE (myColorTool->GetColor (aLabel, XCAFDoc_ColorGen, aColorLabel)) << LabelName (aLabel);
    EXPECT_EQ (aColorLabel, anExpected) << LabelName (aLabel);
  }
  TDF_LabelSequence anAfter;
  myColorTool->GetColors (anAfter);
  bool hadEqual = false;
  for (TDF_LabelSequence::Iterator anIter (aBefore); anIter.More(); anIter.Next())
  {
    hadEqual = hadEqual || anIter.Value() == anExpected;
  }
  EXPECT_EQ (anAfter.Length(), aBefore.Length() + (hadEqual ? 0 : 1));
}

// Open CASCADE's colour tolerance is 1e-4 in linear RGB, as a distance.
INSTANTIATE_TEST_SUITE_P (
  Export,
  ExportColorTable,
  ::testing::Values (
    TableColorCase {"EmptyTable", {}},
    TableColorCase {"SameColour", {{0.0, 0.0, 0.0}}},
    TableColorCase {"WithinToleranceInOneComponent", {{9.0e-5, 0.0, 0.0}}},
    TableColorCase {"BeyondToleranceInOneComponent", {{1.1e-4, 0.0, 0.0}}},
    TableColorCase {"WithinToleranceInEachButNotAsADistance", {{7.0e-5, -7.0e-5, 7.0e-5}}},
    TableColorCase {"FirstOfSeveralEqualWins", {{0.1, 0.0, 0.0}, {0.0, 8.0e-5, 0.0}, {-5.0e-5, 0.0, 0.0}, {0.0, 0.0, 0.0}}},
    TableColorCase {"EqualBehindMany", {{0.2, 0.0, 0.0}, {0.0, 0.2, 0.0}, {0.0, 0.0, 0.2}, {0.0, -5.0e-5, -5.0e-5}}}),
  CaseName());

TEST_F (ExportTest, ColourTableIsTheOneTheToolWouldWrite)
{
  // Distinct colours, one equal to another within Open CASCADE's tolerance, one repeated.
  const std::vector<ModelData_Color> aColors {ModelData_Color (1.0f, 0.0f, 0.0f), ModelData_Color (0.1f, 0.6f, 0.9f),
                                              ModelData_Color (1.0f, 0.00001f, 0.0f), ModelData_Color (0.1f, 0.6f, 0.9f),
                                              ModelData_Color (0.5f, 0.5f, 0.5f)};
  for (const ModelData_Color& aColor : aColors)
  {
    ModelData_Part aPart = NewBoxPart ("Part");
    aPart.SetAppearance (ModelData_Appearance (aColor));
    myModel.AddRoot (aPart);
  }
  Export();

  DocumentBuilder aReference;
  for (const ModelData_Color& aColor : aColors)
  {
    aReference.Colors()->SetColor (TDF_TagSource::NewChild (aReference.Shapes()->Label()),
                                   Quantity_Color (aColor.R(), aColor.G(), aColor.B(), Quantity_TOC_sRGB), XCAFDoc_ColorGen);
  }
  TDF_LabelSequence anExported, anExpected;
  myColorTool->GetColors (anExported);
  aReference.Colors()->GetColors (anExpected);
  ASSERT_EQ (anExported.Length(), anExpected.Length());
  for (Standard_Integer anIndex = 1; anIndex <= anExpected.Length(); ++anIndex)
  {
    EXPECT_EQ (LabelName (anExported.Value (anIndex)), LabelName (anExpected.Value (anIndex))) << "colour " << anIndex;
    EXPECT_EQ (anExported.Value (anIndex).Tag(), anExpected.Value (anIndex).Tag()) << "colour " << anIndex;
    Quantity_ColorRGBA anOurs, aTheirs;
    ASSERT_TRUE (myColorTool->GetColor (anExported.Value (anIndex), anOurs));
    ASSERT_TRUE (aReference.Colors()->GetColor (anExpected.Value (anIndex), aTheirs));
    EXPECT_EQ (anOurs.GetRGB().Rgb(), aTheirs.GetRGB().Rgb()) << "colour " << anIndex;
    EXPECT_EQ (anOurs.Alpha(), aTheirs.Alpha()) << "colour " << anIndex;
  }
}

struct TableLayerCase
{
  const char*              myWhat;
  std::vector<const char*> myTargetLayers; //!< layer names in the target's table before the export
};

void PrintTo (const TableLayerCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class ExportLayerTable : public ExportTest, public ::testing::WithParamInterface<TableLayerCase>
{
};

TEST_P (ExportLayerTable, PutsElementsOnTheLayerTheToolWouldFind)
{
  for (const char* aName : GetParam().myTargetLayers)
  {
    // Layers of one name can come from elsewhere, which AddLayer() would never make.
    const TDF_Label aLayer = TDF_TagSource::NewChild (myLayerTool->BaseLabel());
    TDataStd_Name::Set (aLayer, TCollection_ExtendedString (aName));
  }
  TDF_LabelSequence aBefore;
  myLayerTool->GetLayerLabels (aBefore);
  ModelData_Part  aPart = NewBoxPart ("Part");
  ModelData_Layer aFirst ("Shared");
  ModelData_Layer aSecond ("Own");
  aFirst.Add (aPart);
  aSecond.Add (aPart);
  myModel.AddRoot (aPart);
  myModel.AddLayer (aFirst);
  myModel.AddLayer (aSecond);
  // Layers found by name, with the contents that the classic export leaves out.
  ModelXDE_ConversionParameters aParameters;
  aParameters.KeepLayersOfOneName = false;
  ASSERT_TRUE (ModelXDE_Converter::Convert (myModel, myDoc, aParameters));

  TDF_LabelSequence aPartLayers;
  myLayerTool->GetLayers (TopLabels().back(), aPartLayers);
  ASSERT_EQ (aPartLayers.Length(), 2);
  EXPECT_EQ (aPartLayers.Value (1), myLayerTool->FindLayer (TCollection_ExtendedString ("Shared")));
  EXPECT_EQ (aPartLayers.Value (2), myLayerTool->FindLayer (TCollection_ExtendedString ("Own")));
  size_t aNew = 0;
  for (const char* aName : {"Shared", "Own"})
  {
    bool isThere = false;
    for (const char* aTargetName : GetParam().myTargetLayers)
    {
      isThere = isThere || std::string (aTargetName) == aName;
    }
    aNew += isThere ? 0 : 1;
  }
  TDF_LabelSequence anAfter;
  myLayerTool->GetLayerLabels (anAfter);
  EXPECT_EQ (static_cast<size_t> (anAfter.Length()), static_cast<size_t> (aBefore.Length()) + aNew);
}

INSTANTIATE_TEST_SUITE_P (Export,
                          ExportLayerTable,
                          ::testing::Values (TableLayerCase {"EmptyTable", {}},
                                             TableLayerCase {"OtherNames", {"Other", "Shared layer", "own"}},
                                             TableLayerCase {"NameThere", {"Other", "Shared"}},
                                             TableLayerCase {"NameThereTwiceFirstWins", {"Shared", "Other", "Shared"}},
                                             TableLayerCase {"BothThere", {"Own", "Shared"}}),
                          CaseName());

// Layers, empty models and refused documents.

TEST_F (ExportTest, LayersAreAddedByNameOnly)
{
  ModelData_Part  aPart = NewBoxPart ("Part");
  ModelData_Layer aHidden ("Hidden");
  aHidden.IsVisible() = false;
  aHidden.Add (aPart);
  myModel.AddRoot (aPart);
  myModel.AddLayer (ModelData_Layer ("Visible"));
  myModel.AddLayer (aHidden);
  myModel.AddLayer (ModelData_Layer ("Visible"));
  Export();

  TDF_LabelSequence aLayers;
  myLayerTool->GetLayerLabels (aLayers);
  ASSERT_EQ (aLayers.Length(), 2) << "layers of the same name share a label";
  EXPECT_EQ (LabelName (aLayers.Value (1)), "Visible");
  EXPECT_EQ (LabelName (aLayers.Value (2)), "Hidden");
  EXPECT_TRUE (myLayerTool->IsVisible (aLayers.Value (2)));
  TDF_LabelSequence aPartLayers;
  myLayerTool->GetLayers (TopLabels().front(), aPartLayers);
  EXPECT_EQ (aPartLayers.Length(), 0);
}

TEST_F (ExportTest, EmptyModelLeavesTheDocumentAsItWas)
{
  const DocumentFootprint aBefore = DocumentFootprint::Of (myDoc);
  Export();
  EXPECT_EQ (DocumentFootprint::Of (myDoc), aBefore);
}

TEST (ExportRefusal, NullOrNonXCAFDocumentIsRefusedUntouched)
{
  ModelData_Model    aModel;
  ModelData_Assembly anAssembly ("A");
  AddInstance (anAssembly, NewBoxPart ("P"));
  aModel.AddRoot (anAssembly);
  aModel.AddLayer (ModelData_Layer ("L"));

  EXPECT_FALSE (ModelXDE_Converter::Convert (aModel, opencascade::handle<TDocStd_Document>()));

  const opencascade::handle<TDocStd_Document> aPlain  = NewPlainDocument();
  const DocumentFootprint                     aBefore = DocumentFootprint::Of (aPlain);
  EXPECT_FALSE (ModelXDE_Converter::Convert (aModel, aPlain));
  EXPECT_EQ (DocumentFootprint::Of (aPlain), aBefore);
  CloseDocument (aPlain);
}

} // namespace
