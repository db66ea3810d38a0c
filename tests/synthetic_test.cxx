// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocModelImpl.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_Converter.hxx>

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Document.hxx>
#include <QuorinTest_SyntheticDocument.hxx>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Quantity_Color.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_AttributeSequence.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::test;
using quorin::internal::BaseXDE_DocModelImpl;

namespace {

//! A library-made document holding a synthetic assembly; the document is closed and the
//! process-wide automatic naming restored when it goes.
class SyntheticDocument
{
public:
  // The initialiser hands myHolder's document to the generator, so it relies on the members being
  // built in the order of their declaration: the naming guard first, then the holder that owns the
  // document, then the summary. Moving mySummary above myHolder would fill a document that does
  // not exist yet.
  explicit SyntheticDocument (const SyntheticParameters& theParameters)
  : mySummary (BuildSyntheticDocument (myHolder.Document(), theParameters))
  {
  }

  const opencascade::handle<TDocStd_Document>& Document() const { return myHolder.Document(); }
  const SyntheticSummary&                      Summary() const { return mySummary; }

  // Looks the tool up from the document's main label at each call instead of caching a handle. The
  // same holds for the colour and layer tools below.
  opencascade::handle<XCAFDoc_ShapeTool> Shapes() const { return XCAFDoc_DocumentTool::ShapeTool (Document()->Main()); }
  opencascade::handle<XCAFDoc_ColorTool> Colors() const { return XCAFDoc_DocumentTool::ColorTool (Document()->Main()); }
  opencascade::handle<XCAFDoc_LayerTool> Layers() const { return XCAFDoc_DocumentTool::LayerTool (Document()->Main()); }

private:
  // Declared first so that it is built before the document is filled and destroyed after the
  // document has gone. Members are destroyed in reverse order, which keeps the guard in force over
  // the whole life of myHolder.
  AutoNamingGuard      myNaming;
  BaseXDE_DocModelImpl myHolder;
  SyntheticSummary     mySummary;
};

// Gives the direct components alone, not those of nested assemblies. A label that is no assembly
// gives an empty sequence, which is what ends the recursion in ExpandedOccurrences.
TDF_LabelSequence Components (const TDF_Label& theAssembly)
{
  TDF_LabelSequence aComponents;
  XCAFDoc_ShapeTool::GetComponents (theAssembly, aComponents);
  return aComponents;
}

//! The styled usage occurrences that start at the component, each told by the number of
//! components along its path.
std::vector<int> SHUOPathLengths (const TDF_Label& theComponent)
{
  // Finds the head of a usage path and follows its first children to the end. Three linked nodes
  // A, B and C give one entry: A has no father, so the length starts at 1 and grows to 3 on the
  // way through B and C.
  std::vector<int>      aLengths;
  TDF_AttributeSequence aSHUOs;
  XCAFDoc_ShapeTool::GetAllComponentSHUO (theComponent, aSHUOs);
  for (TDF_AttributeSequence::Iterator anIter (aSHUOs); anIter.More(); anIter.Next())
  {
    opencascade::handle<XCAFDoc_GraphNode> aNode = opencascade::handle<XCAFDoc_GraphNode>::DownCast (anIter.Value());
    // A node with a father is a later step of a path that starts elsewhere. Counting it too would
    // report the same styled usage more than once.
    if (aNode->NbFathers() != 0)
    {
      continue;
    }
    int aLength = 1;
    for (; aNode->NbChildren() > 0; aNode = aNode->GetChild (1))
    {
      ++aLength;
    }
    aLengths.push_back (aLength);
  }
  return aLengths;
}

//! Component occurrences below the label, every assembly expanded again at each use.
size_t ExpandedOccurrences (const TDF_Label& theLabel)
{
  size_t                  aCount      = 0;
  const TDF_LabelSequence aComponents = Components (theLabel);
  for (TDF_LabelSequence::Iterator aComponent (aComponents); aComponent.More(); aComponent.Next())
  {
    aCount += 1 + ExpandedOccurrences (Referred (aComponent.Value()));
  }
  return aCount;
}

//! What the document holds, counted with the XCAF tools alone.
struct DocumentCensus
{
  size_t myFreeShapes   = 0;
  size_t myParts        = 0;
  size_t myAssemblies   = 0;
  // Component labels, counted once in the assembly that owns them, however often that assembly is
  // itself used.
  size_t myComponents   = 0;
  size_t mySubshapes    = 0;
  // Components counted again for each use of the assembly around them, so with sharing this
  // exceeds myComponents.
  size_t myOccurrences  = 0;
  size_t myLayers       = 0;
  size_t myHiddenLayers = 0;
  size_t mySHUOs        = 0;
  bool   myRootFirst    = false; //!< the first free shape is an assembly named "Root"
};

// Works in three passes. The list of shapes meets a definition once whatever its uses, which suits
// the distinct counts; the free shapes are then expanded to count occurrences; the layer table
// comes last. Nothing here reads the generator's summary, so the two can be compared as
// independent results.
DocumentCensus TakeCensus (const SyntheticDocument& theDoc)
{
  DocumentCensus    aCensus;
  TDF_LabelSequence aShapes;
  theDoc.Shapes()->GetShapes (aShapes);
  for (TDF_LabelSequence::Iterator aShape (aShapes); aShape.More(); aShape.Next())
  {
    TDF_LabelSequence aSubshapes;
    XCAFDoc_ShapeTool::GetSubShapes (aShape.Value(), aSubshapes);
    // Taken before the branch on the kind of shape, so sub-shapes registered under an assembly
    // would be counted as well as those of parts.
    aCensus.mySubshapes += static_cast<size_t> (aSubshapes.Length());
    if (!XCAFDoc_ShapeTool::IsAssembly (aShape.Value()))
    {
      // A shape that is neither an assembly nor a simple shape adds to neither count, and so would
      // show up as a mismatch in the sum of labels.
      aCensus.myParts += XCAFDoc_ShapeTool::IsSimpleShape (aShape.Value()) ? 1 : 0;
      continue;
    }
    ++aCensus.myAssemblies;
    const TDF_LabelSequence aComponents = Components (aShape.Value());
    for (TDF_LabelSequence::Iterator aComponent (aComponents); aComponent.More(); aComponent.Next())
    {
      ++aCensus.myComponents;
      // Paths are counted at their first component, so a SHUO that runs through several assemblies
      // is still one.
      aCensus.mySHUOs += SHUOPathLengths (aComponent.Value()).size();
    }
  }
  TDF_LabelSequence aFree;
  theDoc.Shapes()->GetFreeShapes (aFree);
  aCensus.myFreeShapes = static_cast<size_t> (aFree.Length());
  // The test for an empty sequence must stay first: First() may not be called on an empty one, and
  // the short circuit turns a document without free shapes into a plain false.
  aCensus.myRootFirst  = !aFree.IsEmpty() && XCAFDoc_ShapeTool::IsAssembly (aFree.First()) && LabelName (aFree.First()) == "Root";
  for (TDF_LabelSequence::Iterator aRoot (aFree); aRoot.More(); aRoot.Next())
  {
    // The root itself is not an occurrence. A free part therefore adds 0 here.
    aCensus.myOccurrences += ExpandedOccurrences (aRoot.Value());
  }
  TDF_LabelSequence aLayers;
  theDoc.Layers()->GetLayerLabels (aLayers);
  aCensus.myLayers = static_cast<size_t> (aLayers.Length());
  for (TDF_LabelSequence::Iterator aLayer (aLayers); aLayer.More(); aLayer.Next())
  {
    aCensus.myHiddenLayers += theDoc.Layers()->IsVisible (aLayer.Value()) ? 0 : 1;
  }
  return aCensus;
}

// One set of generator parameters with the number of SHUOs expected from it. That number is kept
// apart from the parameters because a structure without nesting cannot hold the SHUOs asked for.
struct ContentsCase
{
  const char*         myWhat;
  SyntheticParameters myParameters;
  size_t              mySHUOs; //!< SHUOs the document can hold of those asked for
};

ContentsCase Preset (const char* theWhat, SyntheticParameters (*thePreset)())
{
  const SyntheticParameters aParams = thePreset();
  return ContentsCase {theWhat, aParams, aParams.mySHUOs};
}

//! A root that holds parts only: no sub-assembly, so no nested occurrence for a SHUO.
ContentsCase Flat()
{
  SyntheticParameters aParams;
  aParams.myParts = 30;
  aParams.myDepth = 0;
  return ContentsCase {"flat root", aParams, 0};
}

//! One sub-assembly per level, each used several times: long SHUO paths, deep sharing.
ContentsCase Chain()
{
  SyntheticParameters aParams;
  aParams.myParts           = 20;
  aParams.myDepth           = 6;
  aParams.myFanOut          = 1;
  aParams.mySubAssemblyUses = 3;
  aParams.mySHUOs           = 10;
  return ContentsCase {"chain of sub-assemblies", aParams, 10};
}

//! Every share at 1 and every layer hidden.
ContentsCase Everything()
{
  SyntheticParameters aParams;
  aParams.myParts                 = 40;
  aParams.myFreeParts             = 3;
  aParams.myColoredPartShare      = 1.0;
  aParams.myFacedPartShare        = 1.0;
  aParams.myNamedComponentShare   = 1.0;
  aParams.myColoredComponentShare = 1.0;
  aParams.myRotatedComponentShare = 1.0;
  aParams.myPartLayerShare        = 1.0;
  aParams.myComponentLayerShare   = 1.0;
  aParams.myLayers                = 3;
  aParams.myHiddenLayers          = 5;
  return ContentsCase {"every share at one", aParams, aParams.mySHUOs};
}

//! Every share at 0 but that of parts on layers, which the document lacks; no SHUOs and a
//! palette of no colours, which the generator makes one.
ContentsCase Nothing()
{
  SyntheticParameters aParams;
  aParams.myParts               = 40;
  aParams.myColoredPartShare    = 0.0;
  aParams.myFacedPartShare      = 0.0;
  aParams.myNamedComponentShare = 0.0;
  aParams.myPartLayerShare      = 1.0;
  aParams.myLayers              = 0;
  aParams.myHiddenLayers        = 2;
  aParams.mySHUOs               = 0;
  aParams.myPaletteSize         = 0;
  return ContentsCase {"every share at zero", aParams, 0};
}

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// when a test fails. Without it the struct would be shown as raw bytes.
void PrintTo (const ContentsCase& theCase, std::ostream* theOut)
{
  *theOut << theCase.myWhat;
}

class SyntheticContents : public ::testing::TestWithParam<ContentsCase>
{
};

TEST_P (SyntheticContents, SummaryTellsWhatTheDocumentHolds)
{
  const SyntheticParameters& aParams = GetParam().myParameters;
  const SyntheticDocument    aDoc (aParams);
  const SyntheticSummary&    aSummary = aDoc.Summary();
  const DocumentCensus       aCensus  = TakeCensus (aDoc);

  EXPECT_TRUE (aCensus.myRootFirst);
  EXPECT_EQ (aCensus.myFreeShapes, 1 + aParams.myFreeParts);
  EXPECT_EQ (aCensus.myParts, aSummary.myParts);
  EXPECT_EQ (aSummary.myParts, aParams.myParts + aParams.myFreeParts);
  EXPECT_EQ (aCensus.myAssemblies, aSummary.myAssemblies);
  EXPECT_EQ (aCensus.myComponents, aSummary.myComponents);
  EXPECT_EQ (aCensus.mySubshapes, aSummary.mySubshapes);
  EXPECT_EQ (aCensus.myOccurrences, aSummary.myOccurrences);
  EXPECT_EQ (aCensus.myLayers, aSummary.myLayers);
  EXPECT_EQ (aSummary.myLayers, aParams.myLayers);
  EXPECT_EQ (aCensus.myHiddenLayers, std::min (aParams.myHiddenLayers, aParams.myLayers));
  EXPECT_EQ (aCensus.mySHUOs, aSummary.mySHUOs);
  EXPECT_EQ (aSummary.mySHUOs, GetParam().mySHUOs);
  EXPECT_EQ (aSummary.myLabels, aCensus.myParts + aCensus.myAssemblies + aCensus.myComponents + aCensus.mySubshapes);
}

INSTANTIATE_TEST_SUITE_P (Generator,
                          SyntheticContents,
                          ::testing::Values (Preset ("small", &SyntheticParameters::Small),
                                             Preset ("medium", &SyntheticParameters::Medium),
                                             Flat(),
                                             Chain(),
                                             Everything(),
                                             Nothing()),
                          CaseName());

// The tags from the root of the data framework down to the label, such as "0:1:1:2". It is unique
// within a document, which lets VarietyWalk use it as a key, and comparable between two documents
// built alike.
std::string Entry (const TDF_Label& theLabel)
{
  TCollection_AsciiString anEntry;
  TDF_Tool::Entry (theLabel, anEntry);
  return anEntry.ToCString();
}

void DumpColors (std::ostream& theOut, const SyntheticDocument& theDoc, const TDF_Label& theLabel)
{
  static const XCAFDoc_ColorType THE_KINDS[] = {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv};
  for (const XCAFDoc_ColorType aKind : THE_KINDS)
  {
    Quantity_Color aColor;
    if (theDoc.Colors()->GetColor (theLabel, aKind, aColor))
    {
      theOut << " colour" << static_cast<int> (aKind) << "=" << aColor.Red() << "," << aColor.Green() << "," << aColor.Blue();
    }
  }
}

// Writes the top three rows of the placement matrix, rotation first and translation in the fourth
// column; gp_Trsf counts both from 1. An unmoved component reads "at 1 0 0 0 0 1 0 0 0 0 1 0".
void DumpPlacement (std::ostream& theOut, const TDF_Label& theLabel)
{
  const gp_Trsf aTrsf = XCAFDoc_ShapeTool::GetLocation (theLabel).Transformation();
  theOut << " at";
  for (int aRow = 1; aRow <= 3; ++aRow)
  {
    for (int aCol = 1; aCol <= 4; ++aCol)
    {
      theOut << " " << aTrsf.Value (aRow, aCol);
    }
  }
}

// The label must hold a shape, for a null shape has no type to ask for. DumpDocument keeps SHUO
// labels and references away from here.
void DumpShape (std::ostream& theOut, const TDF_Label& theLabel)
{
  const TopoDS_Shape aShape = XCAFDoc_ShapeTool::GetShape (theLabel);
  theOut << " type" << static_cast<int> (aShape.ShapeType());
  // The volume stands for the dimensions: two boxes of different size have the same type and
  // number of faces, and would otherwise give the same line.
  if (aShape.ShapeType() == TopAbs_SOLID)
  {
    GProp_GProps aProps;
    BRepGProp::VolumeProperties (aShape, aProps);
    theOut << " volume=" << aProps.Mass();
  }
}

//! Every label of the shape tool in tree order with its name, kind, reference, placement,
//! shape, colours, layers and SHUO links, then the layers with their visibility.
std::string DumpDocument (const SyntheticDocument& theDoc)
{
  std::ostringstream anOut;
  // Ten significant digits instead of the stream's usual six, so that small changes of a colour,
  // placement or volume reach the dump.
  anOut.precision (10);
  // Standard_True makes the iterator go down through all levels; without it the components and
  // sub-shapes below the top shapes would be missing from the dump.
  for (TDF_ChildIterator aChild (theDoc.Shapes()->Label(), Standard_True); aChild.More(); aChild.Next())
  {
    const TDF_Label aLabel = aChild.Value();
    anOut << Entry (aLabel) << " " << LabelName (aLabel);
    opencascade::handle<XCAFDoc_GraphNode> aSHUO;
    // The order of the branches matters. Whatever is neither a SHUO nor a reference falls through
    // to DumpShape, which needs a shape on the label.
    if (XCAFDoc_ShapeTool::GetSHUO (aLabel, aSHUO))
    {
      anOut << " shuo children=" << aSHUO->NbChildren();
    }
    else if (XCAFDoc_ShapeTool::IsReference (aLabel))
    {
      anOut << " -> " << Entry (Referred (aLabel));
      DumpPlacement (anOut, aLabel);
    }
    else
    {
      DumpShape (anOut, aLabel);
    }
    DumpColors (anOut, theDoc, aLabel);
    TDF_LabelSequence aLayers;
    theDoc.Layers()->GetLayers (aLabel, aLayers);
    for (TDF_LabelSequence::Iterator aLayer (aLayers); aLayer.More(); aLayer.Next())
    {
      anOut << " layer=" << LabelName (aLayer.Value());
    }
    anOut << "\n";
  }
  // Visibility belongs to the layer, not to the shapes on it, so it gets lines of its own. Layers
  // that nothing uses appear here as well.
  TDF_LabelSequence aLayers;
  theDoc.Layers()->GetLayerLabels (aLayers);
  for (TDF_LabelSequence::Iterator aLayer (aLayers); aLayer.More(); aLayer.Next())
  {
    anOut << LabelName (aLayer.Value()) << " visible=" << theDoc.Layers()->IsVisible (aLayer.Value()) << "\n";
  }
  return anOut.str();
}

//! The first line where the dumps differ, or empty when they agree.
std::string FirstDifference (const std::string& theFirst, const std::string& theSecond)
{
  std::istringstream aFirst (theFirst), aSecond (theSecond);
  std::string        aFirstLine, aSecondLine;
  for (int aLine = 1;; ++aLine)
  {
    // Both streams are read before either result is tested, which keeps them at the same line
    // number.
    const bool aHasFirst  = static_cast<bool> (std::getline (aFirst, aFirstLine));
    const bool aHasSecond = static_cast<bool> (std::getline (aSecond, aSecondLine));
    if (!aHasFirst && !aHasSecond)
    {
      return std::string();
    }
    if (aHasFirst != aHasSecond || aFirstLine != aSecondLine)
    {
      return "line " + std::to_string (aLine) + ":\n  " + aFirstLine + "\n  " + aSecondLine;
    }
  }
}

TEST (SyntheticDocument, SameParametersGiveTheSameDocument)
{
  const std::string aFirst  = DumpDocument (SyntheticDocument (SyntheticParameters::Small()));
  const std::string aSecond = DumpDocument (SyntheticDocument (SyntheticParameters::Small()));
  EXPECT_EQ (FirstDifference (aFirst, aSecond), "");

  SyntheticParameters anOtherSeed = SyntheticParameters::Small();
  ++anOtherSeed.mySeed;
  EXPECT_NE (FirstDifference (aFirst, DumpDocument (SyntheticDocument (anOtherSeed))), "");
}

//! What a benchmark input needs beyond its size, each noticed somewhere in the document.
struct Variety
{
  bool myBoxAndCylinder     = false; //!< both kinds of solid
  bool myPartUsedThrice     = false; //!< a part referred to by three components or more
  bool mySharedAtTwoDepths  = false; //!< a sub-assembly met at two depths below the root
  bool myNamedAndUnnamed    = false; //!< components of both kinds
  bool myRotated            = false; //!< a component placed with a rotation
  bool myGenericAndSurface  = false; //!< colours of both kinds
  bool myOnHiddenLayer      = false; //!< a part or component on a hidden layer
  bool myThreeComponentSHUO = false;
};

class VarietyWalk
{
public:
  explicit VarietyWalk (const SyntheticDocument& theDoc) : myDoc (theDoc) {}

  Variety Walk()
  {
    TDF_LabelSequence aFree;
    myDoc.Shapes()->GetFreeShapes (aFree);
    // Starts at the first free shape, the root assembly, at depth 0. Free parts beside it are not
    // visited and add no variety.
    Visit (aFree.First(), 0);
    Variety aVariety;
    // Tells the solids apart by their number of faces: a box has 6, a cylinder has 3, its side and
    // two ends.
    aVariety.myBoxAndCylinder     = myFaceCounts.count (6) != 0 && myFaceCounts.count (3) != 0;
    aVariety.myPartUsedThrice     = myMostPartUses >= 3;
    aVariety.mySharedAtTwoDepths  = mySharedAtTwoDepths;
    aVariety.myNamedAndUnnamed    = myNamed && myUnnamed;
    aVariety.myRotated            = myRotated;
    // NoteLabel records just two kinds, so a size of 2 means that both were met.
    aVariety.myGenericAndSurface  = myKinds.size() >= 2;
    aVariety.myOnHiddenLayer      = myOnHiddenLayer;
    aVariety.myThreeComponentSHUO = myThreeComponentSHUO;
    return aVariety;
  }

private:
  void Visit (const TDF_Label& theShape, int theDepth)
  {
    std::set<int>& aDepths = myDepths[Entry (theShape)];
    // Must be read before the insertion below, after which the set is no longer empty.
    const bool     aSeen   = !aDepths.empty();
    aDepths.insert (theDepth);
    mySharedAtTwoDepths = mySharedAtTwoDepths || aDepths.size() > 1;
    // A shape met again has its new depth noted but is not opened again, so shared assemblies do
    // not multiply the work. A shape met at depth 1 and later at depth 3 holds {1, 3}, which is
    // enough to set the flag above.
    if (aSeen)
    {
      return;
    }
    NoteLabel (theShape);
    if (!XCAFDoc_ShapeTool::IsAssembly (theShape))
    {
      NotePart (theShape);
      return;
    }
    const TDF_LabelSequence aComponents = Components (theShape);
    for (TDF_LabelSequence::Iterator aComponent (aComponents); aComponent.More(); aComponent.Next())
    {
      NoteComponent (aComponent.Value());
      Visit (Referred (aComponent.Value()), theDepth + 1);
    }
  }

  // Uses are the component labels that refer to the part, not expanded occurrences: a part with
  // one component in an assembly that is placed ten times counts as used once.
  void NotePart (const TDF_Label& thePart)
  {
    int aFaces = 0;
    for (TopExp_Explorer aFace (XCAFDoc_ShapeTool::GetShape (thePart), TopAbs_FACE); aFace.More(); aFace.Next())
    {
      ++aFaces;
    }
    myFaceCounts.insert (aFaces);
    TDF_LabelSequence aUsers;
    XCAFDoc_ShapeTool::GetUsers (thePart, aUsers);
    myMostPartUses = std::max (myMostPartUses, aUsers.Length());
  }

  void NoteComponent (const TDF_Label& theComponent)
  {
    NoteLabel (theComponent);
    const bool aNamed       = LabelName (theComponent) != "<none>";
    myNamed                 = myNamed || aNamed;
    myUnnamed               = myUnnamed || !aNamed;
    const gp_TrsfForm aForm = XCAFDoc_ShapeTool::GetLocation (theComponent).Transformation().Form();
    myRotated               = myRotated || (aForm != gp_Identity && aForm != gp_Translation);
    for (const int aLength : SHUOPathLengths (theComponent))
    {
      myThreeComponentSHUO = myThreeComponentSHUO || aLength >= 3;
    }
  }

  // Serves both definitions and components, since either can carry a colour or a layer of its own.
  void NoteLabel (const TDF_Label& theLabel)
  {
    for (const XCAFDoc_ColorType aKind : {XCAFDoc_ColorGen, XCAFDoc_ColorSurf})
    {
      TDF_Label aColor;
      if (XCAFDoc_ColorTool::GetColor (theLabel, aKind, aColor))
      {
        myKinds.insert (static_cast<int> (aKind));
      }
    }
    TDF_LabelSequence aLayers;
    myDoc.Layers()->GetLayers (theLabel, aLayers);
    for (TDF_LabelSequence::Iterator aLayer (aLayers); aLayer.More(); aLayer.Next())
    {
      myOnHiddenLayer = myOnHiddenLayer || !myDoc.Layers()->IsVisible (aLayer.Value());
    }
  }

private:
  const SyntheticDocument&             myDoc;
  // Depths at which a shape was met, by the entry of its label. An empty set marks a shape not met
  // before.
  std::map<std::string, std::set<int>> myDepths;
  std::set<int>                        myFaceCounts;
  std::set<int>                        myKinds;
  int                                  myMostPartUses       = 0;
  bool                                 mySharedAtTwoDepths  = false;
  bool                                 myNamed              = false;
  bool                                 myUnnamed            = false;
  bool                                 myRotated            = false;
  bool                                 myOnHiddenLayer      = false;
  bool                                 myThreeComponentSHUO = false;
};

TEST (SyntheticDocument, SmallHoldsTheVarietyOfARealAssembly)
{
  const Variety aVariety = VarietyWalk (SyntheticDocument (SyntheticParameters::Small())).Walk();
  EXPECT_TRUE (aVariety.myBoxAndCylinder);
  EXPECT_TRUE (aVariety.myPartUsedThrice);
  EXPECT_TRUE (aVariety.mySharedAtTwoDepths);
  EXPECT_TRUE (aVariety.myNamedAndUnnamed);
  EXPECT_TRUE (aVariety.myRotated);
  EXPECT_TRUE (aVariety.myGenericAndSurface);
  EXPECT_TRUE (aVariety.myOnHiddenLayer);
  EXPECT_TRUE (aVariety.myThreeComponentSHUO);
}

struct SizeCase
{
  const char*         myWhat;
  SyntheticParameters myParameters;
  size_t              myComponents; //!< the promised sizes; a build may differ by a fifth
  size_t              myLabels;
  size_t              myOccurrences;
};

void PrintTo (const SizeCase& theCase, std::ostream* theOut)
{
  *theOut << theCase.myWhat;
}

class SyntheticSize : public ::testing::TestWithParam<SizeCase>
{
};

::testing::AssertionResult IsAbout (size_t theActual, size_t thePromised)
{
  // Compares by multiplication to avoid the rounding of an integer division. For a promise of 1000
  // the bounds are 800 and 1200, both accepted.
  if (theActual * 5 >= thePromised * 4 && theActual * 5 <= thePromised * 6)
  {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << theActual << " is not within a fifth of " << thePromised;
}

TEST_P (SyntheticSize, PresetHasThePromisedSize)
{
  const SyntheticSummary aSummary = SyntheticDocument (GetParam().myParameters).Summary();
  EXPECT_TRUE (IsAbout (aSummary.myComponents, GetParam().myComponents));
  EXPECT_TRUE (IsAbout (aSummary.myLabels, GetParam().myLabels));
  EXPECT_TRUE (IsAbout (aSummary.myOccurrences, GetParam().myOccurrences));
}

INSTANTIATE_TEST_SUITE_P (Presets,
                          SyntheticSize,
                          ::testing::Values (SizeCase {"small", SyntheticParameters::Small(), 1000, 1500, 6000},
                                             SizeCase {"medium", SyntheticParameters::Medium(), 10000, 15000, 100000}),
                          CaseName());

//! Distinct elements of a model, each counted once however often it is used.
class DistinctElements : public ModelData_Model::VoidElementVisitor
{
public:
  void operator() (const ModelData_Part& thePart) override
  {
    if (myParts.insert (thePart.BaseHandle().get()).second)
    {
      for (ModelData_BRepRepresentation::SubshapeIterator anIter (thePart.BRepRepresentation()); anIter.HasNext(); anIter.Next())
      {
        ++mySubshapes;
      }
    }
  }

  bool VisitEnter (const ModelData_Instance& theInstance) override
  {
    // Counts the visits as well as the distinct instances. Returning true lets the visit go on
    // below, so an instance inside a shared assembly is met once for each use of that assembly,
    // and the visits add up to the expanded occurrences.
    ++myInstanceUses;
    myInstances.insert (theInstance.BaseHandle().get());
    return true;
  }

  bool VisitEnter (const ModelData_Assembly& theAssembly) override
  {
    myAssemblies.insert (theAssembly.BaseHandle().get());
    return true;
  }

  // These addresses identify elements only while the model is alive; they are for counting, not
  // for access.
  std::set<const void*> myParts;
  std::set<const void*> myAssemblies;
  std::set<const void*> myInstances;
  size_t                mySubshapes    = 0;
  size_t                myInstanceUses = 0;
};

TEST (SyntheticDocument, ImportsIntoAModelWithTheSameDistinctElements)
{
  const SyntheticDocument aDoc (SyntheticParameters::Small());
  ModelData_Model         aModel;
  ASSERT_TRUE (ModelXDE_Converter::Convert (aDoc.Document(), aModel));

  DistinctElements anElements;
  aModel.Accept (anElements);
  const SyntheticSummary& aSummary = aDoc.Summary();
  EXPECT_EQ (aModel.NumberOfRoots(), 1 + SyntheticParameters::Small().myFreeParts);
  EXPECT_EQ (anElements.myParts.size(), aSummary.myParts);
  EXPECT_EQ (anElements.myAssemblies.size(), aSummary.myAssemblies);
  EXPECT_EQ (anElements.myInstances.size(), aSummary.myComponents);
  EXPECT_EQ (anElements.mySubshapes, aSummary.mySubshapes);
  EXPECT_EQ (anElements.myInstanceUses, aSummary.myOccurrences);
  EXPECT_EQ (aModel.NumberOfLayers(), aSummary.myLayers);
}

TEST (SyntheticDocument, RefusesANullDocument)
{
  EXPECT_THROW (BuildSyntheticDocument (opencascade::handle<TDocStd_Document>(), SyntheticParameters::Small()),
                std::invalid_argument);
}

} // namespace
