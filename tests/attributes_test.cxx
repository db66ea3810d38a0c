// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocModelImpl.hxx>
#include <BaseXDE_ShapeMaps.hxx>
#include <QuorinHash.hxx>

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_DocumentBuilder.hxx>
#include <QuorinTest_SyntheticDocument.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <NCollection_Sequence.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopAbs.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>
#include <XCAFPrs_Style.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace quorin::internal;
using namespace quorin::test;

namespace {

Quantity_Color Red()
{
  return Srgb (1, 0, 0);
}
Quantity_Color Green()
{
  return Srgb (0, 1, 0);
}
Quantity_Color Blue()
{
  return Srgb (0, 0, 1);
}

// Each call builds a box with a TShape of its own, so two boxes of the same size are still two
// keys of the shape maps. Tests that need one key twice must keep the shape and place it again.
TopoDS_Shape NewBox()
{
  return BRepPrimAPI_MakeBox (1.0, 1.0, 1.0).Shape();
}

//! The distinct located sub-shapes of the type, in explorer order.
std::vector<TopoDS_Shape> SubShapes (const TopoDS_Shape& theShape, TopAbs_ShapeEnum theType)
{
  // The map compares with IsSame(), which ignores orientation, and keeps the first shape met. The
  // face that SolidsSharingAFace() holds in both orientations is therefore given once, while the
  // same face at two locations is given twice.
  TopTools_IndexedMapOfShape aMap;
  TopExp::MapShapes (theShape, theType, aMap);
  std::vector<TopoDS_Shape> aShapes;
  // The keys of an indexed map are numbered from 1 to Extent() inclusive, in order of insertion.
  // The vector is numbered from 0, so key 1 becomes element 0.
  for (Standard_Integer anIndex = 1; anIndex <= aMap.Extent(); ++anIndex)
  {
    aShapes.push_back (aMap.FindKey (anIndex));
  }
  return aShapes;
}

//! A compound of two new boxes.
TopoDS_Shape TwoBoxes()
{
  BRep_Builder    aBuilder;
  TopoDS_Compound aCompound;
  aBuilder.MakeCompound (aCompound);
  // The two calls of NewBox() give two TShapes, hence 2 distinct solids and 12 distinct faces. The
  // same box added twice without a location would count as one solid in SubShapes() and in the
  // maps.
  aBuilder.Add (aCompound, NewBox());
  aBuilder.Add (aCompound, NewBox());
  return aCompound;
}

//! A compound of new boxes, more than the colour walk makes parts of.
TopoDS_Shape ManyBoxes()
{
  BRep_Builder    aBuilder;
  TopoDS_Compound aCompound;
  aBuilder.MakeCompound (aCompound);
  // RedManyBoxesEveryThirdGreen() and RedSolidsEveryThirdGreen() both step through these boxes by
  // three: indices 0, 3, ... 999 make 334 green solids and leave 666 red.
  for (int anIndex = 0; anIndex < 1000; ++anIndex)
  {
    aBuilder.Add (aCompound, NewBox());
  }
  return aCompound;
}

//! A compound of two solids whose single shells hold the same face, once in each orientation.
TopoDS_Shape SolidsSharingAFace()
{
  const TopoDS_Shape aFace = SubShapes (NewBox(), TopAbs_FACE).front();
  BRep_Builder       aBuilder;
  TopoDS_Compound    aCompound;
  aBuilder.MakeCompound (aCompound);
  for (const TopAbs_Orientation anOrientation : {TopAbs_FORWARD, TopAbs_REVERSED})
  {
    TopoDS_Shell aShell;
    aBuilder.MakeShell (aShell);
    aBuilder.Add (aShell, aFace.Oriented (anOrientation));
    TopoDS_Solid aSolid;
    aBuilder.MakeSolid (aSolid);
    aBuilder.Add (aSolid, aShell);
    aBuilder.Add (aCompound, aSolid);
  }
  return aCompound;
}

//! A visible style with the colour on surfaces and curves, as a generic colour gives.
XCAFPrs_Style Colored (const Quantity_Color& theColor)
{
  // A new style is visible and has no colours, so only the two colours need setting for it to
  // equal what a generic colour produces.
  XCAFPrs_Style aStyle;
  aStyle.SetColorSurf (theColor);
  aStyle.SetColorCurv (theColor);
  return aStyle;
}

// Text for failure messages only. The components are converted to sRGB from the linear values that
// the colour stores, and the stream rounds them to six digits, so two colours that differ slightly
// can read alike. Comparisons go through IsEqual() instead.
std::string Describe (const Quantity_Color& theColor)
{
  Standard_Real aRed = 0.0, aGreen = 0.0, aBlue = 0.0;
  theColor.Values (aRed, aGreen, aBlue, Quantity_TOC_sRGB);
  std::ostringstream aStream;
  aStream << "(" << aRed << " " << aGreen << " " << aBlue << ")";
  return aStream.str();
}

// Colours that are not set are left out of the text, so "hidden" alone means a hidden style
// without colours, and a style with a curve colour only reads "visible curve (...)".
std::string Describe (const XCAFPrs_Style& theStyle)
{
  std::string aText = theStyle.IsVisible() ? "visible" : "hidden";
  if (theStyle.IsSetColorSurf())
  {
    aText += " surface " + Describe (theStyle.GetColorSurf());
  }
  if (theStyle.IsSetColorCurv())
  {
    aText += " curve " + Describe (theStyle.GetColorCurv());
  }
  return aText;
}

//! Success when the map holds the located shape with a style equal to the expected one.
::testing::AssertionResult HasStyle (const BaseXDE_ShapeStyleMap& theStyles,
                                     const TopoDS_Shape&          theShape,
                                     const XCAFPrs_Style&         theExpected)
{
  const auto aFound = theStyles.find (theShape);
  if (aFound == theStyles.end())
  {
    return ::testing::AssertionFailure() << "no style for the " << TopAbs::ShapeTypeToString (theShape.ShapeType());
  }
  if (!aFound->second.IsEqual (theExpected))
  {
    return ::testing::AssertionFailure() << "style " << Describe (aFound->second) << ", expected " << Describe (theExpected);
  }
  return ::testing::AssertionSuccess();
}

//! An expected entry of the colour map.
struct ColorEntry
{
  TopoDS_Shape   myShape;
  Quantity_Color myColor;
};

std::vector<ColorEntry> Each (const std::vector<TopoDS_Shape>& theShapes, const Quantity_Color& theColor)
{
  std::vector<ColorEntry> anEntries;
  for (const TopoDS_Shape& aShape : theShapes)
  {
    anEntries.push_back (ColorEntry {aShape, theColor});
  }
  return anEntries;
}

//! Success when the colour map holds exactly the expected entries.
::testing::AssertionResult HasColors (const BaseXDE_ShapeColorMap& theColors, const std::vector<ColorEntry>& theExpected)
{
  // Faults are gathered instead of returning at the first, so that one failure shows everything
  // that differs.
  std::ostringstream aFaults;
  // The size has to be compared because the loop below goes through the expected entries only.
  // Equal sizes, with each expected shape found, leave no room for an extra entry: with 2 expected
  // and 3 held, both are found and only this test fails.
  if (theColors.size() != theExpected.size())
  {
    aFaults << theColors.size() << " entries, expected " << theExpected.size() << "; ";
  }
  for (const ColorEntry& anEntry : theExpected)
  {
    const char* const aType  = TopAbs::ShapeTypeToString (anEntry.myShape.ShapeType());
    const auto        aFound = theColors.find (anEntry.myShape);
    if (aFound == theColors.end())
    {
      aFaults << "no entry for a " << aType << "; ";
    }
    else if (!aFound->second.IsEqual (anEntry.myColor))
    {
      aFaults << "a " << aType << " has " << Describe (aFound->second) << ", expected " << Describe (anEntry.myColor) << "; ";
    }
  }
  // Each fault writes some text, so an empty text stands for success, also when nothing is
  // expected and the map is empty.
  const std::string aText = aFaults.str();
  return aText.empty() ? ::testing::AssertionSuccess() : (::testing::AssertionFailure() << aText);
}

// Turns labels in braces into the sequence that ShapeAttributes() takes, keeping their order.
NCollection_Sequence<TDF_Label> Labels (std::initializer_list<TDF_Label> theLabels)
{
  NCollection_Sequence<TDF_Label> aSequence;
  for (const TDF_Label& aLabel : theLabels)
  {
    aSequence.Append (aLabel);
  }
  return aSequence;
}

//! The holder over a builder's document, with the collection of explicit attributes opened up.
class AttributeHolder : public BaseXDE_DocModelImpl
{
public:
  // The builder is kept by reference beside the document passed to the base, so it must outlive
  // the holder. The tests declare the builder first, which also has it destroyed last.
  explicit AttributeHolder (const DocumentBuilder& theDoc) : BaseXDE_DocModelImpl (theDoc.Document()), myDoc (theDoc) {}

  using BaseXDE_DocModelImpl::CollectAttributes;

  //! The styles set explicitly under the label, in the frame given by the location.
  BaseXDE_ShapeStyleMap Styles (const TDF_Label& theLabel, const TopLoc_Location& theLocation = TopLoc_Location()) const
  {
    return Collect (theLabel, theLocation).first;
  }

  //! The names set under the label, in its own frame.
  BaseXDE_ShapeNameMap Names (const TDF_Label& theLabel) const { return Collect (theLabel, TopLoc_Location()).second; }

  //! The colours collected for the root with no restriction on types or depth.
  BaseXDE_ShapeColorMap Colors (const TDF_Label& theRoot) const
  {
    BaseXDE_ShapeColorMap aColors;
    BaseXDE_ShapeNameMap  aNames;
    ShapeAttributes (Labels ({theRoot}), aColors, aNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
    return aColors;
  }

private:
  // One walk fills both maps, and Styles() and Names() each keep their half. The maps start empty
  // on each call, so nothing carries over from an earlier label.
  std::pair<BaseXDE_ShapeStyleMap, BaseXDE_ShapeNameMap> Collect (const TDF_Label&       theLabel,
                                                                  const TopLoc_Location& theLocation) const
  {
    std::pair<BaseXDE_ShapeStyleMap, BaseXDE_ShapeNameMap> aResult;
    CollectAttributes (theLabel, theLocation, myDoc.Shapes(), myDoc.Colors(), myDoc.Layers(), aResult.first, aResult.second);
    return aResult;
  }

private:
  // Read by Collect() for the shape, colour and layer tools, which CollectAttributes() takes as
  // arguments.
  const DocumentBuilder& myDoc;
};

std::string NameOf (const BaseXDE_ShapeNameMap& theNames, const TopoDS_Shape& theShape)
{
  const auto aFound = theNames.find (theShape);
  return aFound == theNames.end() ? std::string ("<none>") : TCollection_AsciiString (aFound->second).ToCString();
}

// Keys of the shape maps.

struct KeyCase
{
  const char*                                            myWhat;
  std::function<std::pair<TopoDS_Shape, TopoDS_Shape>()> myShapes;
  bool                                                   isOneKey;
};

class ShapeMapKey : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P (ShapeMapKey, IsOneKeyExactlyForTheSameTShapeAndLocation)
{
  const KeyCase&        aCase   = GetParam();
  const auto            aShapes = aCase.myShapes();
  BaseXDE_ShapeColorMap aMap;
  aMap.emplace (aShapes.first, Red());
  aMap.emplace (aShapes.second, Blue());

  const QuorinEqual<TopoDS_Shape, void> anEqual;
  EXPECT_EQ (anEqual (aShapes.first, aShapes.second), aCase.isOneKey);
  EXPECT_EQ (aMap.size(), aCase.isOneKey ? 1u : 2u);
  const auto aFirst  = aMap.find (aShapes.first);
  const auto aSecond = aMap.find (aShapes.second);
  ASSERT_NE (aFirst, aMap.end());
  ASSERT_NE (aSecond, aMap.end());
  EXPECT_TRUE (aFirst->second.IsEqual (Red()));
  if (aCase.isOneKey)
  {
    const QuorinHash<TopoDS_Shape, void> aHash;
    EXPECT_EQ (aHash (aShapes.first), aHash (aShapes.second));
    EXPECT_TRUE (aFirst == aSecond);
    EXPECT_EQ (aSecond->first.Orientation(), aShapes.first.Orientation()) << "the key keeps its first orientation";
  }
  else
  {
    EXPECT_TRUE (aSecond->second.IsEqual (Blue()));
  }
}

INSTANTIATE_TEST_SUITE_P (
  Shapes,
  ShapeMapKey,
  ::testing::Values (
    KeyCase {"OppositeOrientations",
             [] {
               const TopoDS_Shape aBox = NewBox().Located (Translation (1, 0, 0));
               return std::make_pair (aBox, aBox.Reversed());
             },
             true},
    KeyCase {"TwoLocations",
             [] {
               const TopoDS_Shape aBox = NewBox();
               return std::make_pair (aBox.Located (Translation (1, 0, 0)), aBox.Located (Translation (2, 0, 0)));
             },
             false},
    KeyCase {"LocatedAndNot",
             [] {
               const TopoDS_Shape aBox = NewBox();
               return std::make_pair (aBox, aBox.Located (Translation (1, 0, 0)));
             },
             false},
    KeyCase {"TwoEqualBoxes", [] { return std::make_pair (NewBox(), NewBox()); }, false},
    KeyCase {"EqualTransformationsOfTwoDatums",
             [] {
               const TopoDS_Shape aBox = NewBox();
               return std::make_pair (aBox.Located (Translation (1, 0, 0)), aBox.Located (Translation (1, 0, 0)));
             },
             false},
    KeyCase {"OneChainMadeTwoWays",
             [] {
               const TopoDS_Shape    aBox    = NewBox();
               const TopLoc_Location anInner = Translation (1, 0, 0), anOuter = Translation (0, 2, 0);
               return std::make_pair (aBox.Moved (anInner).Moved (anOuter), aBox.Located (anOuter * anInner));
             },
             true},
    KeyCase {"OneChainInTwoOrders",
             [] {
               const TopoDS_Shape    aBox    = NewBox();
               const TopLoc_Location anInner = Translation (1, 0, 0), anOuter = Translation (0, 2, 0);
               return std::make_pair (aBox.Located (anInner * anOuter), aBox.Located (anOuter * anInner));
             },
             false},
    KeyCase {"NullShapes", [] { return std::make_pair (TopoDS_Shape(), TopoDS_Shape()); }, true},
    KeyCase {"NullShapesOneLocation",
             [] {
               const TopLoc_Location aLocation = Translation (1, 0, 0);
               return std::make_pair (TopoDS_Shape().Located (aLocation), TopoDS_Shape().Located (aLocation));
             },
             true},
    KeyCase {"NullShapesTwoLocations",
             [] { return std::make_pair (TopoDS_Shape(), TopoDS_Shape().Located (Translation (1, 0, 0))); }, false},
    KeyCase {"NullShapeAndBox", [] { return std::make_pair (TopoDS_Shape(), NewBox()); }, false}),
  CaseName());

// Styles and names set explicitly on labels.

TEST (CollectAttributes, ComponentColourReplacesItsPartColourForTheSameLocatedShape)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart    = aDoc.Color (aDoc.Box ("P"), Red());
  const TDF_Label aRoot    = aDoc.Assembly ("R");
  const TDF_Label aColored = aDoc.Color (aDoc.Component (aRoot, aPart, Translation (10, 0, 0)), Blue());
  const TDF_Label aPlain   = aDoc.Component (aRoot, aPart, Translation (0, 10, 0));
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);

  const BaseXDE_ShapeStyleMap aStyles = aHolder.Styles (aRoot);
  EXPECT_EQ (aStyles.size(), 2u);
  EXPECT_TRUE (HasStyle (aStyles, XCAFDoc_ShapeTool::GetShape (aColored), Colored (Blue())));
  EXPECT_TRUE (HasStyle (aStyles, XCAFDoc_ShapeTool::GetShape (aPlain), Colored (Red())));
  EXPECT_TRUE (HasColors (aHolder.Colors (aRoot),
                          {{XCAFDoc_ShapeTool::GetShape (aColored), Blue()}, {XCAFDoc_ShapeTool::GetShape (aPlain), Red()}}));
}

TEST (CollectAttributes, LocatesSubShapeColoursInTheRootFrame)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart      = aDoc.Box ("P");
  const TDF_Label aFace      = aDoc.Color (aDoc.Face (aPart, 1), Green());
  const TDF_Label aRoot      = aDoc.Assembly ("R");
  const TDF_Label aComponent = aDoc.Component (aRoot, aPart, Translation (10, 0, 0));
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);
  const TopoDS_Shape    aLocatedFace = XCAFDoc_ShapeTool::GetShape (aFace).Moved (XCAFDoc_ShapeTool::GetLocation (aComponent));

  const BaseXDE_ShapeStyleMap aStyles = aHolder.Styles (aRoot);
  EXPECT_EQ (aStyles.size(), 1u);
  EXPECT_TRUE (HasStyle (aStyles, aLocatedFace, Colored (Green())));
  EXPECT_TRUE (HasColors (aHolder.Colors (aRoot), {{aLocatedFace, Green()}}));
}

struct LayerCase
{
  const char*       myWhat;
  std::vector<bool> myLayers;       //!< visibility of each layer the part is on
  bool              isMarkedHidden; //!< whether the colour tool marks the part hidden
  bool              isVisible;
};

class CollectAttributesVisibility : public ::testing::TestWithParam<LayerCase>
{
};

TEST_P (CollectAttributesVisibility, HidesOnlyWhenAllLayersOrTheMarkHide)
{
  const LayerCase& aCase = GetParam();
  DocumentBuilder  aDoc;
  const TDF_Label  aPart = aDoc.Color (aDoc.Box ("P"), Red());
  for (size_t anIndex = 0; anIndex < aCase.myLayers.size(); ++anIndex)
  {
    aDoc.OnLayer (aPart, aDoc.Layer (("L" + std::to_string (anIndex)).c_str(), aCase.myLayers[anIndex]));
  }
  if (aCase.isMarkedHidden)
  {
    aDoc.Invisible (aPart);
  }
  const AttributeHolder aHolder (aDoc);
  const TopoDS_Shape    aSolid = XCAFDoc_ShapeTool::GetShape (aPart);

  const BaseXDE_ShapeStyleMap aStyles = aHolder.Styles (aPart);
  ASSERT_EQ (aStyles.size(), 1u);
  if (aCase.isVisible)
  {
    EXPECT_TRUE (HasStyle (aStyles, aSolid, Colored (Red())));
    EXPECT_TRUE (HasColors (aHolder.Colors (aPart), {{aSolid, Red()}}));
  }
  else
  {
    const XCAFPrs_Style& aStyle = aStyles.begin()->second;
    EXPECT_FALSE (aStyle.IsVisible());
    EXPECT_FALSE (aStyle.IsSetColorSurf()) << "a hidden style carries no colours";
    EXPECT_FALSE (aStyle.IsSetColorCurv()) << "a hidden style carries no colours";
    EXPECT_TRUE (HasColors (aHolder.Colors (aPart), {}));
  }
}

INSTANTIATE_TEST_SUITE_P (Layers,
                          CollectAttributesVisibility,
                          ::testing::Values (LayerCase {"NoLayers", {}, false, true},
                                             LayerCase {"NoLayersMarkedHidden", {}, true, false},
                                             LayerCase {"OneVisibleLayer", {true}, false, true},
                                             LayerCase {"OneHiddenLayer", {false}, false, false},
                                             LayerCase {"AllLayersHidden", {false, false}, false, false},
                                             LayerCase {"SomeLayersHidden", {false, true}, false, true},
                                             LayerCase {"VisibleLayerMarkedHidden", {true}, true, false},
                                             LayerCase {"SomeLayersHiddenMarkedHidden", {true, false}, true, false}),
                          CaseName());

//! What a SHUO on the upper component puts on the occurrence it designates.
enum class SHUOEffect
{
  Blue,   //!< its own colour replaces the nested one
  Nested, //!< nothing: the nested component's colour stays
  Hidden  //!< a hidden style without colours
};

struct SHUOCase
{
  const char*                                                                myWhat;
  std::function<void (DocumentBuilder&, const TDF_Label&, const TDF_Label&)> mySHUO;
  SHUOEffect                                                                 myEffect;
};

class CollectAttributesSHUO : public ::testing::TestWithParam<SHUOCase>
{
};

TEST_P (CollectAttributesSHUO, StylesTheDesignatedNestedOccurrenceOnly)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart  = aDoc.Color (aDoc.Box ("P"), Red());
  const TDF_Label aSub   = aDoc.Assembly ("S");
  const TDF_Label aLower = aDoc.Color (aDoc.Component (aSub, aPart, Translation (0, 0, 5)), Green());
  const TDF_Label aRoot  = aDoc.Assembly ("R");
  const TDF_Label aUpper = aDoc.Component (aRoot, aSub, Translation (10, 0, 0));
  const TDF_Label aOther = aDoc.Component (aRoot, aSub, Translation (20, 0, 0));
  GetParam().mySHUO (aDoc, aUpper, aLower);
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);
  const TopoDS_Shape    aSolid         = XCAFDoc_ShapeTool::GetShape (aPart);
  const TopLoc_Location aLowerLocation = XCAFDoc_ShapeTool::GetLocation (aLower);
  const TopoDS_Shape    aStyled        = aSolid.Located (XCAFDoc_ShapeTool::GetLocation (aUpper).Multiplied (aLowerLocation));
  const TopoDS_Shape    aPlain         = aSolid.Located (XCAFDoc_ShapeTool::GetLocation (aOther).Multiplied (aLowerLocation));

  const BaseXDE_ShapeStyleMap aStyles = aHolder.Styles (aRoot);
  const BaseXDE_ShapeColorMap aColors = aHolder.Colors (aRoot);
  EXPECT_EQ (aStyles.size(), 2u);
  EXPECT_TRUE (HasStyle (aStyles, aPlain, Colored (Green())));
  switch (GetParam().myEffect)
  {
    case SHUOEffect::Blue:
      EXPECT_TRUE (HasStyle (aStyles, aStyled, Colored (Blue())));
      EXPECT_TRUE (HasColors (aColors, {{aStyled, Blue()}, {aPlain, Green()}}));
      break;
    case SHUOEffect::Nested:
      EXPECT_TRUE (HasStyle (aStyles, aStyled, Colored (Green())));
      EXPECT_TRUE (HasColors (aColors, {{aStyled, Green()}, {aPlain, Green()}}));
      break;
    case SHUOEffect::Hidden:
    {
      const auto aFound = aStyles.find (aStyled);
      ASSERT_NE (aFound, aStyles.end());
      EXPECT_FALSE (aFound->second.IsVisible());
      EXPECT_FALSE (aFound->second.IsSetColorSurf()) << "a hidden style carries no colours";
      EXPECT_TRUE (HasColors (aColors, {{aPlain, Green()}}));
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P (
  Styles,
  CollectAttributesSHUO,
  ::testing::Values (SHUOCase {"ColouredSHUO",
                               [] (DocumentBuilder& theDoc, const TDF_Label& theUpper, const TDF_Label& theLower) {
                                 theDoc.SHUO ({theUpper, theLower}, Blue());
                               },
                               SHUOEffect::Blue},
                     SHUOCase {"UncolouredSHUO",
                               [] (DocumentBuilder& theDoc, const TDF_Label& theUpper, const TDF_Label& theLower) {
                                 TDF_LabelSequence aPath;
                                 aPath.Append (theUpper);
                                 aPath.Append (theLower);
                                 opencascade::handle<XCAFDoc_GraphNode> aSHUO;
                                 ASSERT_TRUE (theDoc.Shapes()->SetSHUO (aPath, aSHUO));
                               },
                               SHUOEffect::Nested},
                     SHUOCase {"SHUOOnHiddenLayer",
                               [] (DocumentBuilder& theDoc, const TDF_Label& theUpper, const TDF_Label& theLower) {
                                 theDoc.OnLayer (theDoc.SHUO ({theUpper, theLower}, Blue()), theDoc.Layer ("off", false));
                               },
                               SHUOEffect::Blue},
                     SHUOCase {"HiddenColouredSHUO",
                               [] (DocumentBuilder& theDoc, const TDF_Label& theUpper, const TDF_Label& theLower) {
                                 theDoc.Invisible (theDoc.SHUO ({theUpper, theLower}, Blue()));
                               },
                               SHUOEffect::Hidden}),
  CaseName());

//! The placements of a two-level SHUO: the frame the root is walked in, the upper and lower
//! components, and the placement the SHUO's shape must get.
struct Placements
{
  TopLoc_Location myRoot;
  TopLoc_Location myUpper;
  TopLoc_Location myLower;
  // Composed from the same location objects as the fields above. Equal translations made anew
  // would have other datums and the styled shape would not be found.
  TopLoc_Location myExpected;
};

struct ChainCase
{
  const char*                 myWhat;
  std::function<Placements()> myPlacements;
};

class CollectAttributesSHUOChain : public ::testing::TestWithParam<ChainCase>
{
};

TEST_P (CollectAttributesSHUOChain, ComposesEachDistinctPlacementOnce)
{
  const Placements aPlacements = GetParam().myPlacements();
  DocumentBuilder  aDoc;
  const TDF_Label  aPart  = aDoc.Color (aDoc.Box ("P"), Red());
  const TDF_Label  aSub   = aDoc.Assembly ("S");
  const TDF_Label  aLower = aDoc.Component (aSub, aPart, aPlacements.myLower);
  const TDF_Label  aRoot  = aDoc.Assembly ("R");
  const TDF_Label  aUpper = aDoc.Component (aRoot, aSub, aPlacements.myUpper);
  aDoc.SHUO ({aUpper, aLower}, Blue());
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);

  const BaseXDE_ShapeStyleMap aStyles = aHolder.Styles (aRoot, aPlacements.myRoot);
  EXPECT_TRUE (HasStyle (aStyles, XCAFDoc_ShapeTool::GetShape (aPart).Located (aPlacements.myExpected), Colored (Blue())));
  size_t aStyled = 0;
  for (const auto& anEntry : aStyles)
  {
    aStyled += anEntry.second.IsEqual (Colored (Blue())) ? 1 : 0;
  }
  EXPECT_EQ (aStyled, 1u);
}

INSTANTIATE_TEST_SUITE_P (
  Placements,
  CollectAttributesSHUOChain,
  ::testing::Values (ChainCase {"DistinctPlacements",
                                [] {
                                  const TopLoc_Location anUpper = Translation (10, 0, 0), aLower = Translation (0, 0, 5);
                                  return Placements {TopLoc_Location(), anUpper, aLower, anUpper.Multiplied (aLower)};
                                }},
                     ChainCase {"RootPlacementOutermost",
                                [] {
                                  const TopLoc_Location aRoot = Translation (0, 7, 0), anUpper = Translation (10, 0, 0),
                                                        aLower = Translation (0, 0, 5);
                                  return Placements {aRoot, anUpper, aLower, aRoot.Multiplied (anUpper).Multiplied (aLower)};
                                }},
                     ChainCase {"RepeatedComponentPlacementOnce",
                                [] {
                                  const TopLoc_Location aShared = Translation (10, 0, 0);
                                  return Placements {TopLoc_Location(), aShared, aShared, aShared};
                                }},
                     ChainCase {"RootPlacementRepeatedByComponentOnce",
                                [] {
                                  const TopLoc_Location aShared = Translation (10, 0, 0), aLower = Translation (0, 0, 5);
                                  return Placements {aShared, aShared, aLower, aShared.Multiplied (aLower)};
                                }},
                     ChainCase {"EqualTransformationsOfTwoDatumsBoth",
                                [] {
                                  const TopLoc_Location anUpper = Translation (10, 0, 0), aLower = Translation (10, 0, 0);
                                  return Placements {TopLoc_Location(), anUpper, aLower, anUpper.Multiplied (aLower)};
                                }}),
  CaseName());

TEST (CollectAttributes, RecordsNamesOfLocatedShapesTheLaterReplacingTheEarlier)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart   = aDoc.Box ("P");
  const TDF_Label aFace   = aDoc.Face (aPart, 1, "F");
  const TDF_Label aRoot   = aDoc.Assembly ("R");
  const TDF_Label aNamed  = aDoc.Component (aRoot, aPart, Translation (10, 0, 0), "C");
  const TDF_Label anOther = aDoc.Component (aRoot, aPart, Translation (20, 0, 0));
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);
  const TopoDS_Shape    aFaceShape = XCAFDoc_ShapeTool::GetShape (aFace);

  const BaseXDE_ShapeNameMap aNames = aHolder.Names (aRoot);
  EXPECT_EQ (aNames.size(), 5u);
  EXPECT_EQ (NameOf (aNames, XCAFDoc_ShapeTool::GetShape (aRoot)), "R");
  EXPECT_EQ (NameOf (aNames, XCAFDoc_ShapeTool::GetShape (aNamed)), "C");
  EXPECT_EQ (NameOf (aNames, XCAFDoc_ShapeTool::GetShape (anOther)), "P");
  EXPECT_EQ (NameOf (aNames, aFaceShape.Moved (XCAFDoc_ShapeTool::GetLocation (aNamed))), "F");
  EXPECT_EQ (NameOf (aNames, aFaceShape.Moved (XCAFDoc_ShapeTool::GetLocation (anOther))), "F");

  // The collection of a root replaces the names it finds again and keeps the others.
  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aKnown;
  const TopoDS_Shape    aStranger = NewBox();
  aKnown.emplace (XCAFDoc_ShapeTool::GetShape (aNamed), TCollection_ExtendedString ("old"));
  aKnown.emplace (aStranger, TCollection_ExtendedString ("kept"));
  EXPECT_TRUE (aHolder.ShapeAttributes (Labels ({aRoot}), aColors, aKnown, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE));
  EXPECT_EQ (aKnown.size(), 6u);
  EXPECT_EQ (NameOf (aKnown, XCAFDoc_ShapeTool::GetShape (aNamed)), "C");
  EXPECT_EQ (NameOf (aKnown, aStranger), "kept");
}

// The walk of a big assembly is made in parts, which must record in the order of the walk in
// one piece: a component's name replaces the name of the sub-assembly it places, recorded for
// the same located shape just before, however many parts the sub-assembly's walk makes.
class CollectAttributesOrder : public ::testing::TestWithParam<int>
{
};

TEST_P (CollectAttributesOrder, ComponentNameReplacesTheNameOfWhatItPlaces)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart = aDoc.Box ("P");
  aDoc.Face (aPart, 1, "F");
  const TDF_Label aSub = aDoc.Assembly ("S");
  for (int anIndex = 0; anIndex < GetParam(); ++anIndex)
  {
    aDoc.Component (aSub, aPart, Translation (anIndex, 0, 0), "C");
  }
  const TDF_Label aRoot   = aDoc.Assembly ("R");
  const TDF_Label aPlaced = aDoc.Component (aRoot, aSub, Translation (0, 5, 0), "placed");
  const TDF_Label anOther = aDoc.Component (aRoot, aSub, Translation (0, 9, 0));
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);

  const BaseXDE_ShapeNameMap aNames = aHolder.Names (aRoot);
  // Per occurrence of the sub-assembly: its own name, and each component's and face's.
  EXPECT_EQ (aNames.size(), 1u + 2u * (1u + 2u * static_cast<size_t> (GetParam())));
  EXPECT_EQ (NameOf (aNames, XCAFDoc_ShapeTool::GetShape (aPlaced)), "placed");
  EXPECT_EQ (NameOf (aNames, XCAFDoc_ShapeTool::GetShape (anOther)), "S");
}

INSTANTIATE_TEST_SUITE_P (Components, CollectAttributesOrder, ::testing::Values (3, 6000));

// Colours along the topology.

struct PropagationCase
{
  const char*                                                          myWhat;
  std::function<TDF_Label (DocumentBuilder&)>                          myRoot;
  TopAbs_ShapeEnum                                                     mySurfaceType;
  TopAbs_ShapeEnum                                                     myCurveType;
  TopAbs_ShapeEnum                                                     myLimitType;
  std::function<std::vector<ColorEntry> (const TopoDS_Shape& theRoot)> myExpected;
};

class ShapeAttributesPropagation : public ::testing::TestWithParam<PropagationCase>
{
};

TEST_P (ShapeAttributesPropagation, RecordsWhereTheEffectiveStyleChanges)
{
  const PropagationCase& aCase = GetParam();
  DocumentBuilder        aDoc;
  const TDF_Label        aRoot = aCase.myRoot (aDoc);
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);

  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aNames;
  EXPECT_TRUE (
    aHolder.ShapeAttributes (Labels ({aRoot}), aColors, aNames, aCase.mySurfaceType, aCase.myCurveType, aCase.myLimitType));
  EXPECT_TRUE (HasColors (aColors, aCase.myExpected (XCAFDoc_ShapeTool::GetShape (aRoot))));
}

TDF_Label RedBox (DocumentBuilder& theDoc)
{
  return theDoc.Color (theDoc.Box(), Red());
}

TDF_Label RedBoxWithGreenFace (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = RedBox (theDoc);
  // Face 1 has to be the first face in explorer order, since the expectations pick it with
  // SubShapes (...).front().
  theDoc.Color (theDoc.Face (aPart, 1), Green());
  return aPart;
}

TDF_Label RedCompound (DocumentBuilder& theDoc)
{
  return theDoc.Color (theDoc.Part (TwoBoxes()), Red());
}

//! A plain box whose first face has a curve colour only.
TDF_Label BoxWithBlueFaceCurves (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = theDoc.Box();
  // Nothing else in this box is coloured, so the expected entries can only come from the curves of
  // this one face, and surface colours must not appear.
  theDoc.Color (theDoc.Face (aPart, 1), Blue(), XCAFDoc_ColorCurv);
  return aPart;
}

TDF_Label RedBoxWithRedFace (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = RedBox (theDoc);
  // The face's own colour equals the one it inherits, so the effective style does not change there
  // and the solid's entry is the only one expected.
  theDoc.Color (theDoc.Face (aPart, 1), Red());
  return aPart;
}

//! A red box whose first face has a green surface colour only.
TDF_Label RedBoxWithGreenFaceSurface (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = RedBox (theDoc);
  theDoc.Color (theDoc.Face (aPart, 1), Green(), XCAFDoc_ColorSurf);
  return aPart;
}

//! A red box whose first face has a blue curve colour only.
TDF_Label RedBoxWithBlueFaceCurves (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = RedBox (theDoc);
  theDoc.Color (theDoc.Face (aPart, 1), Blue(), XCAFDoc_ColorCurv);
  return aPart;
}

//! Two solids sharing a face, the first red and the second blue.
TDF_Label SolidsSharingAFaceInTwoColours (DocumentBuilder& theDoc)
{
  const TDF_Label                 aPart   = theDoc.Part (SolidsSharingAFace());
  const std::vector<TopoDS_Shape> aSolids = SubShapes (XCAFDoc_ShapeTool::GetShape (aPart), TopAbs_SOLID);
  // Element 0 is the first solid in the compound, hence the first one walked. Its red reaches the
  // shared face first, and the blue of the second solid must not replace it: the case expects one
  // red face.
  theDoc.Color (theDoc.Shapes()->AddSubShape (aPart, aSolids[0]), Red());
  theDoc.Color (theDoc.Shapes()->AddSubShape (aPart, aSolids[1]), Blue());
  return aPart;
}

//! One box, its first face red, placed alike in a red and in a green assembly, both placed at
//! the root's origin: the box is one located shape under both. The first assembly colours it
//! red and its face takes that colour; the walk does not go below the box again under the
//! green one, where the face would differ from the colour it inherits.
TDF_Label SamePlacedBoxUnderTwoColouredAssemblies (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = theDoc.Box ("P");
  theDoc.Color (theDoc.Face (aPart, 1), Red());
  // One location object serves both components. Two translations with the same numbers would be
  // two datums, the box would be two keys, and it would never be met again.
  const TopLoc_Location aPlacement = Translation (5, 0, 0);
  const TDF_Label       aRed       = theDoc.Color (theDoc.Assembly ("red"), Red());
  theDoc.Component (aRed, aPart, aPlacement);
  const TDF_Label aGreen = theDoc.Color (theDoc.Assembly ("green"), Green());
  theDoc.Component (aGreen, aPart, aPlacement);
  const TDF_Label aRoot = theDoc.Assembly ("R");
  // The red assembly has to be placed first, since the box keeps the colour under which it is met
  // first.
  theDoc.Component (aRoot, aRed);
  theDoc.Component (aRoot, aGreen);
  return aRoot;
}

//! A red compound of many boxes, every third one green.
TDF_Label RedManyBoxesEveryThirdGreen (DocumentBuilder& theDoc)
{
  const TDF_Label                 aPart   = theDoc.Color (theDoc.Part (ManyBoxes()), Red());
  const std::vector<TopoDS_Shape> aSolids = SubShapes (XCAFDoc_ShapeTool::GetShape (aPart), TopAbs_SOLID);
  for (size_t anIndex = 0; anIndex < aSolids.size(); anIndex += 3)
  {
    theDoc.Color (theDoc.Shapes()->AddSubShape (aPart, aSolids[anIndex]), Green());
  }
  return aPart;
}

std::vector<ColorEntry> Nothing (const TopoDS_Shape&)
{
  return {};
}

std::vector<ColorEntry> RedRoot (const TopoDS_Shape& theRoot)
{
  return {{theRoot, Red()}};
}

// A compound's colour is expected on its solids, without an entry for the compound itself.
std::vector<ColorEntry> RedSolids (const TopoDS_Shape& theRoot)
{
  return Each (SubShapes (theRoot, TopAbs_SOLID), Red());
}

std::vector<ColorEntry> RedSolidsEveryThirdGreen (const TopoDS_Shape& theRoot)
{
  std::vector<ColorEntry> anEntries = RedSolids (theRoot);
  // Follows the same steps over the same SubShapes() order as RedManyBoxesEveryThirdGreen(), so
  // the indices match solid for solid. A change of step or order in one must be made in the other.
  for (size_t anIndex = 0; anIndex < anEntries.size(); anIndex += 3)
  {
    anEntries[anIndex].myColor = Green();
  }
  return anEntries;
}

std::function<std::vector<ColorEntry> (const TopoDS_Shape&)> FirstFace (TopAbs_ShapeEnum theType, Quantity_Color (*theColor)())
{
  return [theType, theColor] (const TopoDS_Shape& theRoot) {
    return Each (SubShapes (SubShapes (theRoot, TopAbs_FACE).front(), theType), theColor());
  };
}

INSTANTIATE_TEST_SUITE_P (
  Topology,
  ShapeAttributesPropagation,
  ::testing::Values (
    PropagationCase {"ColouredRootSolid", RedBox, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE, RedRoot},
    PropagationCase {"ColouredRootCompound", RedCompound, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE, RedSolids},
    PropagationCase {"ColouredRootCompoundFacesOnly", RedCompound, TopAbs_FACE, TopAbs_SHAPE, TopAbs_SHAPE,
                     [] (const TopoDS_Shape& theRoot) { return Each (SubShapes (theRoot, TopAbs_FACE), Red()); }},
    PropagationCase {"ColouredRootCompoundLimitCompound", RedCompound, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_COMPOUND, RedSolids},
    PropagationCase {"OwnFaceColourInColouredSolid", RedBoxWithGreenFace, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE,
                     [] (const TopoDS_Shape& theRoot) {
                       return std::vector<ColorEntry> {{theRoot, Red()}, {SubShapes (theRoot, TopAbs_FACE).front(), Green()}};
                     }},
    PropagationCase {"FaceRepeatingTheSolidColour", RedBoxWithRedFace, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE, RedRoot},
    PropagationCase {"FaceSurfaceColourKeepsTheSolidCurveColour", RedBoxWithGreenFaceSurface, TopAbs_SOLID, TopAbs_SHAPE,
                     TopAbs_SHAPE,
                     [] (const TopoDS_Shape& theRoot) {
                       std::vector<ColorEntry> anEntries = FirstFace (TopAbs_WIRE, Red) (theRoot);
                       anEntries.push_back (ColorEntry {theRoot, Red()});
                       return anEntries;
                     }},
    PropagationCase {"FaceCurveColourInColouredSolidTakesTheSolidSurfaceColour", RedBoxWithBlueFaceCurves, TopAbs_SHAPE,
                     TopAbs_SHAPE, TopAbs_SHAPE,
                     [] (const TopoDS_Shape& theRoot) {
                       return std::vector<ColorEntry> {{theRoot, Red()}, {SubShapes (theRoot, TopAbs_FACE).front(), Red()}};
                     }},
    PropagationCase {"LimitCompoundEvaluatesOnlyTheRootSolid", RedBoxWithGreenFace, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_COMPOUND,
                     RedRoot},
    PropagationCase {"GenericColourReachesWiresWhenSurfacesTakeNone", RedBox, TopAbs_COMPOUND, TopAbs_SHAPE, TopAbs_SHAPE,
                     [] (const TopoDS_Shape& theRoot) { return Each (SubShapes (theRoot, TopAbs_WIRE), Red()); }},
    PropagationCase {"CurveColourOnWires", BoxWithBlueFaceCurves, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE,
                     FirstFace (TopAbs_WIRE, Blue)},
    PropagationCase {"CurveColourOnWiresLimitFace", BoxWithBlueFaceCurves, TopAbs_SHAPE, TopAbs_WIRE, TopAbs_FACE,
                     FirstFace (TopAbs_WIRE, Blue)},
    PropagationCase {"CurveColourOnEdgesOnly", BoxWithBlueFaceCurves, TopAbs_SHAPE, TopAbs_EDGE, TopAbs_SHAPE,
                     FirstFace (TopAbs_EDGE, Blue)},
    PropagationCase {"CurveColourOnVerticesLimitEdge", BoxWithBlueFaceCurves, TopAbs_SHAPE, TopAbs_VERTEX, TopAbs_EDGE,
                     FirstFace (TopAbs_VERTEX, Blue)},
    PropagationCase {"CurveColourFaceNotExplored", BoxWithBlueFaceCurves, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHELL, Nothing},
    PropagationCase {"CurveColourVerticesNotReached", BoxWithBlueFaceCurves, TopAbs_SHAPE, TopAbs_VERTEX, TopAbs_WIRE, Nothing},
    PropagationCase {"CurveColourTypeNotACurve", BoxWithBlueFaceCurves, TopAbs_SHAPE, TopAbs_FACE, TopAbs_SHAPE, Nothing},
    PropagationCase {"SharedFaceKeepsTheFirstEntry", SolidsSharingAFaceInTwoColours, TopAbs_FACE, TopAbs_SHAPE, TopAbs_SHAPE,
                     [] (const TopoDS_Shape& theRoot) { return Each (SubShapes (theRoot, TopAbs_FACE), Red()); }},
    PropagationCase {"CompoundOfManySolids", RedManyBoxesEveryThirdGreen, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE,
                     RedSolidsEveryThirdGreen},
    PropagationCase {"ShapeMetAgainUnderAnotherColourIsNotWalkedAgain", SamePlacedBoxUnderTwoColouredAssemblies, TopAbs_SHAPE,
                     TopAbs_SHAPE, TopAbs_SHAPE, RedSolids}),
  CaseName());

TEST (ShapeAttributes, LeavesARootAlreadyInTheColourMapAndCollectsItsNames)
{
  DocumentBuilder       aDoc;
  const TDF_Label       aPart = aDoc.Name (RedBoxWithGreenFace (aDoc), "P");
  const AttributeHolder aHolder (aDoc);
  const TopoDS_Shape    aSolid = XCAFDoc_ShapeTool::GetShape (aPart);

  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aNames;
  aColors.emplace (aSolid, Blue());
  EXPECT_TRUE (aHolder.ShapeAttributes (Labels ({aPart}), aColors, aNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE));
  EXPECT_TRUE (HasColors (aColors, {{aSolid, Blue()}}));
  EXPECT_EQ (aNames.size(), 1u);
  EXPECT_EQ (NameOf (aNames, aSolid), "P");
}

// Malformed documents: the queries end, and record what they can.

TEST (ShapeAttributes, ReferenceCycleEndsWithTheLabelsOfTheCycleRecordedOnce)
{
  DocumentBuilder aDoc;
  const TDF_Label aSub  = aDoc.Assembly ("S");
  const TDF_Label aPart = aDoc.Name (aDoc.Color (aDoc.Box(), Red()), "P");
  const TDF_Label aLoop = aDoc.Component (aSub, aPart, Translation (1, 0, 0), "loop");
  const TDF_Label aRoot = aDoc.Assembly ("R");
  aDoc.Component (aRoot, aSub, TopLoc_Location(), "C");
  aDoc.Update();
  aDoc.Refer (aLoop, aSub, Translation (1, 0, 0)); // after the update, which would not end on a cycle
  const AttributeHolder aHolder (aDoc);

  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aNames;
  aHolder.ShapeAttributes (aColors, aNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  EXPECT_EQ (NameOf (aNames, XCAFDoc_ShapeTool::GetShape (aRoot)), "R");
  EXPECT_EQ (aHolder.Names (aSub).size(), 2u) << "S and the loop component, the loop walked once";
}

TEST (ShapeAttributes, SelfReferringFreeReferenceIsNoRoot)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart = aDoc.Name (aDoc.Box(), "P");
  const TDF_Label aSelf = aDoc.Reference (aPart);
  aDoc.Refer (aSelf, aSelf);
  const AttributeHolder aHolder (aDoc);

  NCollection_Sequence<TDF_Label> aRoots;
  EXPECT_EQ (BaseXDE_DocModelImpl::Roots (aDoc.Document(), aRoots, false), 1u) << "the part only";
  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aNames;
  aHolder.ShapeAttributes (aColors, aNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  aHolder.ShapeAttributes (Labels ({aSelf}), aColors, aNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  EXPECT_EQ (aNames.size(), 1u);
}

TEST (ShapeAttributes, ScalingComponentPlacesItsPartScaled)
{
  DocumentBuilder aDoc;
  const TDF_Label aPart = aDoc.Name (aDoc.Box(), "P");
  const TDF_Label aRoot = aDoc.Assembly ("R");
  gp_Trsf         aScale;
  aScale.SetScale (gp::Origin(), 2.0);
  const TDF_Label aComponent = aDoc.Component (aRoot, aPart, TopLoc_Location (aScale), "C");
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);

  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aNames;
  aHolder.ShapeAttributes (aColors, aNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  const TopoDS_Shape aPlaced = XCAFDoc_ShapeTool::GetShape (aComponent);
  EXPECT_EQ (NameOf (aNames, aPlaced), "C");
}

struct FlagCase
{
  const char* myWhat;
  const char* myName; //!< the root's name; none when null
  bool        isColored;
  bool        isFirstCollected;
  bool        isSecondCollected;
};

class ShapeAttributesResult : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P (ShapeAttributesResult, TellsWhetherStylesOrNewNamesWereFound)
{
  const FlagCase& aCase = GetParam();
  DocumentBuilder aDoc;
  const TDF_Label aPart = aDoc.Box (aCase.myName);
  if (aCase.isColored)
  {
    aDoc.Color (aPart, Red());
  }
  const AttributeHolder                 aHolder (aDoc);
  const NCollection_Sequence<TDF_Label> aRoots = Labels ({aPart});

  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aNames;
  EXPECT_EQ (aHolder.ShapeAttributes (aRoots, aColors, aNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE), aCase.isFirstCollected);
  EXPECT_EQ (aHolder.ShapeAttributes (aRoots, aColors, aNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE),
             aCase.isSecondCollected);
}

INSTANTIATE_TEST_SUITE_P (TwoCalls,
                          ShapeAttributesResult,
                          ::testing::Values (FlagCase {"NamedWithoutStyle", "P", false, true, false},
                                             FlagCase {"StyledWithoutName", nullptr, true, true, true},
                                             FlagCase {"NeitherNamedNorStyled", nullptr, false, false, false}),
                          CaseName());

//! Maps holding one entry each, to show that a call leaves them as they were.
struct FilledMaps
{
  FilledMaps()
  {
    myColors.emplace (myShape, Red());
    myNames.emplace (myShape, TCollection_ExtendedString ("kept"));
  }

  ::testing::AssertionResult AreUnchanged() const
  {
    // The size is tested first. If the one entry left were under another shape, at() would throw,
    // which fails the test as well.
    if (myColors.size() != 1 || !myColors.at (myShape).IsEqual (Red()))
    {
      return ::testing::AssertionFailure() << "the colours changed";
    }
    if (myNames.size() != 1 || NameOf (myNames, myShape) != "kept")
    {
      return ::testing::AssertionFailure() << "the names changed";
    }
    return ::testing::AssertionSuccess();
  }

  // Initialised before the constructor's body, which uses it as the key of both maps. The box is
  // in no document, so no walk can meet it, and a call could change the maps only by clearing them
  // or adding to them.
  TopoDS_Shape          myShape = NewBox();
  BaseXDE_ShapeColorMap myColors;
  BaseXDE_ShapeNameMap  myNames;
};

TEST (ShapeAttributes, CollectsNothingFromAnEmptyLabelSequence)
{
  DocumentBuilder aDoc;
  aDoc.Color (aDoc.Box ("P"), Red());
  const AttributeHolder aHolder (aDoc);
  FilledMaps            aMaps;
  EXPECT_FALSE (aHolder.ShapeAttributes (NCollection_Sequence<TDF_Label>(), aMaps.myColors, aMaps.myNames, TopAbs_SHAPE,
                                         TopAbs_SHAPE, TopAbs_SHAPE));
  EXPECT_TRUE (aMaps.AreUnchanged());
}

TEST (ShapeAttributes, CollectsNothingWithoutADocument)
{
  DocumentBuilder            aDoc;
  const TDF_Label            aPart = aDoc.Color (aDoc.Box ("P"), Red());
  const BaseXDE_DocModelImpl aHolder (opencascade::handle<TDocStd_Document> {});
  FilledMaps                 aMaps;
  EXPECT_FALSE (aHolder.ShapeAttributes (aMaps.myColors, aMaps.myNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE));
  EXPECT_FALSE (
    aHolder.ShapeAttributes (Labels ({aPart}), aMaps.myColors, aMaps.myNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE));
  EXPECT_TRUE (aMaps.AreUnchanged());
}

struct RootsCase
{
  const char*              myWhat;
  bool                     isVisibleOnly;
  // The names expected, in the order in which the test looks the labels up: the shown root, then
  // the hidden one.
  std::vector<std::string> myNames;
};

class ShapeAttributesOfRoots : public ::testing::TestWithParam<RootsCase>
{
};

TEST_P (ShapeAttributesOfRoots, TakesTheDocumentRoots)
{
  const RootsCase&      aCase = GetParam();
  DocumentBuilder       aDoc;
  const TDF_Label       aShown  = aDoc.Color (aDoc.Box ("shown"), Red());
  const TDF_Label       aHidden = aDoc.OnLayer (aDoc.Box ("hidden"), aDoc.Layer ("off", false));
  const AttributeHolder aHolder (aDoc);

  BaseXDE_ShapeColorMap aColors;
  BaseXDE_ShapeNameMap  aNames;
  EXPECT_TRUE (aHolder.ShapeAttributes (aColors, aNames, aCase.isVisibleOnly, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE));
  EXPECT_TRUE (HasColors (aColors, {{XCAFDoc_ShapeTool::GetShape (aShown), Red()}}));
  std::vector<std::string> aFound;
  for (const TDF_Label& aLabel : {aShown, aHidden})
  {
    if (aNames.count (XCAFDoc_ShapeTool::GetShape (aLabel)) != 0)
    {
      aFound.push_back (NameOf (aNames, XCAFDoc_ShapeTool::GetShape (aLabel)));
    }
  }
  EXPECT_EQ (aFound, aCase.myNames);
  EXPECT_EQ (aNames.size(), aCase.myNames.size());
}

INSTANTIATE_TEST_SUITE_P (Visibility,
                          ShapeAttributesOfRoots,
                          ::testing::Values (RootsCase {"AllRoots", false, {"shown", "hidden"}},
                                             RootsCase {"VisibleRootsOnly", true, {"shown"}}),
                          CaseName());

// Agreement with Open CASCADE's own collection of styles. The documents hold no SHUOs, layers,
// transparency or empty compounds: Open CASCADE leaves out the style of an empty compound, can
// colour a label by its layer and reads colours with their transparency, none of which this
// library does. Hidden styles compare equal whatever colours Open CASCADE keeps in them.

struct AgreementCase
{
  const char*                                              myWhat;
  std::function<std::vector<TDF_Label> (DocumentBuilder&)> myRoots;
};

class CollectAttributesAgreement : public ::testing::TestWithParam<AgreementCase>
{
};

TEST_P (CollectAttributesAgreement, FindsTheStylesOpenCascadeFinds)
{
  DocumentBuilder              aDoc;
  const std::vector<TDF_Label> aRoots = GetParam().myRoots (aDoc);
  aDoc.Update();
  const AttributeHolder aHolder (aDoc);
  for (const TDF_Label& aRoot : aRoots)
  {
    XCAFPrs_IndexedDataMapOfShapeStyle aSettings;
    XCAFPrs::CollectStyleSettings (aRoot, TopLoc_Location(), aSettings);
    ASSERT_GT (aSettings.Extent(), 0) << "the document is meant to have styles";
    const BaseXDE_ShapeStyleMap aStyles = aHolder.Styles (aRoot);
    EXPECT_EQ (aStyles.size(), static_cast<size_t> (aSettings.Extent()));
    for (XCAFPrs_IndexedDataMapOfShapeStyle::Iterator anIter (aSettings); anIter.More(); anIter.Next())
    {
      EXPECT_TRUE (HasStyle (aStyles, anIter.Key(), anIter.Value()));
    }
  }
}

std::vector<TDF_Label> SharedPartsWithComponentColours (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = theDoc.Color (theDoc.Box ("P"), Red());
  const TDF_Label aSub  = theDoc.Assembly ("S");
  theDoc.Color (theDoc.Component (aSub, aPart, Translation (0, 0, 5)), Green());
  theDoc.Component (aSub, aPart, Translation (0, 0, 9));
  const TDF_Label aRoot = theDoc.Assembly ("R");
  theDoc.Color (theDoc.Component (aRoot, aPart), Blue());
  theDoc.Color (theDoc.Component (aRoot, aSub, Translation (10, 0, 0)), Blue(), XCAFDoc_ColorSurf);
  theDoc.Component (aRoot, aSub, Translation (20, 0, 0));
  return {aRoot};
}

std::vector<TDF_Label> FaceColoursUnderPlacements (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = theDoc.Box ("P");
  theDoc.Color (theDoc.Face (aPart, 1), Green());
  theDoc.Color (theDoc.Face (aPart, 2), Blue(), XCAFDoc_ColorSurf);
  theDoc.Color (theDoc.Face (aPart, 3), Red(), XCAFDoc_ColorCurv);
  const TDF_Label aRoot = theDoc.Assembly ("R");
  theDoc.Component (aRoot, aPart, Translation (10, 0, 0));
  theDoc.Color (theDoc.Component (aRoot, aPart, Translation (20, 0, 0)), Red());
  return {aRoot, aPart};
}

std::vector<TDF_Label> ColourKindsAndHiddenLabels (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = theDoc.Color (theDoc.Box ("P"), Red());
  theDoc.Color (aPart, Blue(), XCAFDoc_ColorSurf);
  theDoc.Color (aPart, Green(), XCAFDoc_ColorCurv);
  theDoc.Invisible (theDoc.Color (theDoc.Face (aPart, 4), Green()));
  const TDF_Label aRoot = theDoc.Color (theDoc.Assembly ("R"), Green(), XCAFDoc_ColorCurv);
  theDoc.Color (theDoc.Component (aRoot, aPart, Translation (5, 0, 0)), Red(), XCAFDoc_ColorCurv);
  theDoc.Invisible (theDoc.Component (aRoot, aPart, Translation (0, 5, 0)));
  return {aRoot};
}

std::vector<TDF_Label> ColouredNestedAssemblies (DocumentBuilder& theDoc)
{
  const TDF_Label aPart  = theDoc.Box ("P");
  const TDF_Label aInner = theDoc.Color (theDoc.Assembly ("I"), Green());
  theDoc.Component (aInner, aPart, Translation (1, 0, 0));
  const TDF_Label aMiddle = theDoc.Assembly ("M");
  theDoc.Color (theDoc.Component (aMiddle, aInner, Translation (0, 2, 0)), Red());
  theDoc.Component (aMiddle, aPart);
  const TDF_Label aRoot = theDoc.Color (theDoc.Assembly ("R"), Blue());
  theDoc.Component (aRoot, aMiddle, Translation (0, 0, 3));
  theDoc.Component (aRoot, aInner, Translation (4, 0, 0));
  return {aRoot};
}

std::vector<TDF_Label> ColouredReferenceRoot (DocumentBuilder& theDoc)
{
  const TDF_Label aPart = theDoc.Color (theDoc.Box ("P"), Red());
  theDoc.Color (theDoc.Face (aPart, 2), Green());
  return {theDoc.Color (theDoc.Reference (aPart, Translation (3, 0, 0), "ref"), Blue(), XCAFDoc_ColorSurf)};
}

std::vector<TDF_Label> CompoundPartWithSubShapeColours (DocumentBuilder& theDoc)
{
  const TDF_Label                 aPart   = theDoc.Color (theDoc.Part (TwoBoxes(), "C"), Red());
  const TopoDS_Shape              aShape  = XCAFDoc_ShapeTool::GetShape (aPart);
  const std::vector<TopoDS_Shape> aSolids = SubShapes (aShape, TopAbs_SOLID);
  theDoc.Color (theDoc.Shapes()->AddSubShape (aPart, aSolids[1]), Green());
  theDoc.Color (theDoc.Shapes()->AddSubShape (aPart, SubShapes (aSolids[0], TopAbs_FACE)[2]), Blue());
  const TDF_Label aRoot = theDoc.Assembly ("R");
  theDoc.Component (aRoot, aPart, Translation (7, 0, 0));
  theDoc.Color (theDoc.Component (aRoot, aPart, Translation (0, 7, 0)), Blue(), XCAFDoc_ColorCurv);
  return {aRoot, aPart};
}

//! A synthetic assembly big enough that its walk is made in parts on the cores, without the
//! styled occurrences and layers that Open CASCADE reads otherwise.
std::vector<TDF_Label> SyntheticAssembly (DocumentBuilder& theDoc)
{
  SyntheticParameters aParameters = SyntheticParameters::Small();
  aParameters.mySHUOs             = 0;
  aParameters.myLayers            = 0;
  aParameters.myHiddenLayers      = 0;
  BuildSyntheticDocument (theDoc.Document(), aParameters);
  TDF_LabelSequence aFree;
  theDoc.Shapes()->GetFreeShapes (aFree);
  return {aFree.First()};
}

INSTANTIATE_TEST_SUITE_P (Documents,
                          CollectAttributesAgreement,
                          ::testing::Values (AgreementCase {"SharedPartsWithComponentColours", SharedPartsWithComponentColours},
                                             AgreementCase {"FaceColoursUnderPlacements", FaceColoursUnderPlacements},
                                             AgreementCase {"ColourKindsAndHiddenLabels", ColourKindsAndHiddenLabels},
                                             AgreementCase {"ColouredNestedAssemblies", ColouredNestedAssemblies},
                                             AgreementCase {"ColouredReferenceRoot", ColouredReferenceRoot},
                                             AgreementCase {"CompoundPartWithSubShapeColours", CompoundPartWithSubShapeColours},
                                             AgreementCase {"SyntheticAssembly", SyntheticAssembly}),
                          CaseName());

} // namespace
