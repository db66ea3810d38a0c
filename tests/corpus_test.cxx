// Copyright (c) QuorinXDE developers.

#include <ModelXDE_Converter.hxx>

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_FileCases.hxx>
#include <QuorinTest_Corpus.hxx>
#include <QuorinTest_Document.hxx>

#include <Base_UTF16String.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_Transformation.hxx>

#include <Quantity_Color.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_Location.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::test;

namespace {

// Colours travel as floats in the model, so they round at about 1e-7.
const double THE_COLOR_TOLERANCE = 1.0e-5;
// Absolute for matrix values up to 1 in size and relative above that, because
// ExpectTransformation() scales it by the larger of 1 and the expected value. A translation of 250
// may thus differ by 2.5e-7.
const double THE_TRSF_TOLERANCE  = 1.0e-9;

enum class ElementKind
{
  Assembly,
  Instance,
  Part
};

const char* KindName (ElementKind theKind)
{
  switch (theKind)
  {
    case ElementKind::Assembly: return "assembly";
    case ElementKind::Instance: return "instance";
    case ElementKind::Part: return "part";
  }
  return "?";
}

using Rgb = std::array<double, 3>;

std::string ColorText (const std::optional<Rgb>& theColor)
{
  if (!theColor)
  {
    return "no colour";
  }
  std::ostringstream aText;
  aText << "(" << (*theColor)[0] << ", " << (*theColor)[1] << ", " << (*theColor)[2] << ")";
  return aText.str();
}

std::string Utf8 (const std::u16string& theText)
{
  return Base_UTF16String (theText).ToUTF8();
}

// The entry is the label's tag path, such as "0:1:1:3". It is unique within one document, which
// lets the reader use it as the key for labels and layers.
std::string Entry (const TDF_Label& theLabel)
{
  TCollection_AsciiString anEntry;
  TDF_Tool::Entry (theLabel, anEntry);
  return anEntry.ToCString();
}

//! The label's name attribute as UTF-16 code units; empty without one.
std::u16string RawName (const TDF_Label& theLabel)
{
  std::u16string                     aText;
  opencascade::handle<TDataStd_Name> aName;
  if (theLabel.FindAttribute (TDataStd_Name::GetID(), aName))
  {
    const TCollection_ExtendedString& aValue = aName->Get();
    for (Standard_Integer anIndex = 1; anIndex <= aValue.Length(); ++anIndex)
    {
      aText.push_back (static_cast<char16_t> (aValue.Value (anIndex)));
    }
  }
  return aText;
}

//! True for the "=>[0:1:1:N]" text that some writers put in place of a name.
bool IsEntryLike (const std::u16string& theName)
{
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // never scans the rest of the name.
  return theName.rfind (u"=>[0:1:1:", 0) == 0;
}

//! The name the model must give the label's element: blank and entry-like names become empty.
std::u16string ElementName (const TDF_Label& theLabel)
{
  const std::u16string aName = RawName (theLabel);
  // The search gives npos both for an empty name and for one made of blanks and tabs only. A name
  // with other characters is returned whole, with its leading and trailing blanks kept.
  if (aName.find_first_not_of (u" \t") == std::u16string::npos || IsEntryLike (aName))
  {
    return std::u16string();
  }
  return aName;
}

bool IsExactIdentity (const gp_Trsf& theTrsf)
{
  for (int aRow = 1; aRow <= 3; ++aRow)
  {
    for (int aCol = 1; aCol <= 4; ++aCol)
    {
      // The comparison is exact on purpose of the rule it serves: a matrix that is off by 1e-15
      // still counts as a transformation. Column 4 holds the translation, where row and column
      // never coincide, so each value there must be 0.
      if (theTrsf.Value (aRow, aCol) != (aRow == aCol ? 1.0 : 0.0))
      {
        return false;
      }
    }
  }
  return true;
}

//! What a sub-shape of a part must carry on the part's representation.
struct ExpectedSubshape
{
  // Used in messages only. When several labels denote the same sub-shape, their entries are joined
  // with "+".
  std::string        myEntry;
  TopoDS_Shape       myShape;
  std::u16string     myName;
  std::optional<Rgb> myColor;
};

//! What the element of one distinct label must be.
struct ExpectedElement
{
  ElementKind                   myKind = ElementKind::Part;
  std::string                   myEntry;
  std::string                   myDocumentName;
  std::u16string                myName;
  std::optional<Rgb>            myColor;
  std::optional<gp_Trsf>        myTransformation;
  TopoDS_Shape                  myShape;
  std::vector<ExpectedSubshape> mySubshapes;
  //! The components of an assembly, or the one element an instance refers to.
  std::vector<size_t> myChildren;
};

struct ExpectedLayer
{
  std::string         myEntry;
  std::u16string      myName;
  bool                myIsVisible = true;
  // Indices into ExpectedModel::myElements, without repeats and in the order the walk meets the
  // elements. MatchLayers() compares position by position, so this order matters.
  std::vector<size_t> myElements;
};

//! What the model converted from a document must hold, read from the document alone.
struct ExpectedModel
{
  //! One per distinct label, in the order the depth-first walk first meets them.
  std::vector<ExpectedElement> myElements;
  std::vector<size_t>          myRoots;
  std::vector<ExpectedLayer>   myLayers;
  //! Labels of elements and sub-shapes whose name in the document is entry-like.
  size_t myNbEntryLikeNames = 0;

  size_t Count (ElementKind theKind) const
  {
    return static_cast<size_t> (
      std::count_if (myElements.cbegin(), myElements.cend(),
                     [theKind] (const ExpectedElement& theElement) { return theElement.myKind == theKind; }));
  }
};

//! Reads the expectation from a document with plain XCAF queries.
class ExpectedModelReader
{
public:
  explicit ExpectedModelReader (const opencascade::handle<TDocStd_Document>& theDoc)
  : myShapeTool (XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())),
    myColorTool (XCAFDoc_DocumentTool::ColorTool (theDoc->Main())),
    myLayerTool (XCAFDoc_DocumentTool::LayerTool (theDoc->Main()))
  {
  }

  // Layers are read before shapes because PutOnLayers() finds a layer through the index that
  // ReadLayers() fills; in the other order each layer would end up without elements. A reader
  // serves one call: a second one would append the layers and roots again.
  ExpectedModel Read()
  {
    ReadLayers();
    TDF_LabelSequence aFreeShapes;
    myShapeTool->GetFreeShapes (aFreeShapes);
    for (const TDF_Label& aRoot : aFreeShapes)
    {
      myModel.myRoots.push_back (Element (aRoot));
    }
    return myModel;
  }

private:
  void ReadLayers()
  {
    TDF_LabelSequence aLayers;
    myLayerTool->GetLayerLabels (aLayers);
    for (const TDF_Label& aLabel : aLayers)
    {
      ExpectedLayer aLayer;
      aLayer.myEntry     = Entry (aLabel);
      aLayer.myName      = RawName (aLabel);
      aLayer.myIsVisible = myLayerTool->IsVisible (aLabel);
      // The size before the push is the index the layer is about to get.
      myLayerIndices.emplace (aLayer.myEntry, myModel.myLayers.size());
      myModel.myLayers.push_back (aLayer);
    }
  }

  //! The index of the label's element, read with everything below it on the first meeting.
  size_t Element (const TDF_Label& theLabel)
  {
    const std::string anEntry = Entry (theLabel);
    const auto        aKnown  = myIndices.find (anEntry);
    if (aKnown != myIndices.end())
    {
      return aKnown->second;
    }
    const size_t anIndex = myModel.myElements.size();
    myIndices.emplace (anEntry, anIndex);

    ExpectedElement anElement;
    anElement.myEntry        = anEntry;
    anElement.myDocumentName = LabelName (theLabel);
    anElement.myName         = ElementName (theLabel);
    CountEntryLikeName (theLabel);
    TDF_Label aReferred;
    if (XCAFDoc_ShapeTool::IsReference (theLabel) && XCAFDoc_ShapeTool::GetReferredShape (theLabel, aReferred))
    {
      anElement.myKind           = ElementKind::Instance;
      anElement.myColor          = Color (theLabel);
      anElement.myTransformation = Transformation (theLabel);
    }
    else if (XCAFDoc_ShapeTool::IsAssembly (theLabel))
    {
      anElement.myKind = ElementKind::Assembly;
    }
    else
    {
      anElement.myKind      = ElementKind::Part;
      anElement.myColor     = Color (theLabel);
      anElement.myShape     = XCAFDoc_ShapeTool::GetShape (theLabel);
      anElement.mySubshapes = Subshapes (theLabel);
    }
    myModel.myElements.push_back (anElement);
    PutOnLayers (theLabel, anIndex);

    if (anElement.myKind == ElementKind::Instance)
    {
      const size_t aChild = Element (aReferred);
      myModel.myElements[anIndex].myChildren.push_back (aChild);
    }
    else if (anElement.myKind == ElementKind::Assembly)
    {
      TDF_LabelSequence aComponents;
      XCAFDoc_ShapeTool::GetComponents (theLabel, aComponents, Standard_False);
      for (const TDF_Label& aComponent : aComponents)
      {
        const size_t aChild = Element (aComponent);
        myModel.myElements[anIndex].myChildren.push_back (aChild);
      }
    }
    return anIndex;
  }

  //! The label's own colour, generic before surface before curve, as sRGB.
  std::optional<Rgb> Color (const TDF_Label& theLabel) const
  {
    // The first type that is set wins. A label with a generic grey and a surface red is expected
    // to be grey.
    for (const XCAFDoc_ColorType aType : {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv})
    {
      Quantity_Color aColor;
      if (myColorTool->GetColor (theLabel, aType, aColor))
      {
        Rgb aValues;
        // Quantity_Color keeps linear RGB inside, so the sRGB type is needed here to get values in
        // the space in which the model's colours are compared.
        aColor.Values (aValues[0], aValues[1], aValues[2], Quantity_TOC_sRGB);
        return aValues;
      }
    }
    return std::nullopt;
  }

  static std::optional<gp_Trsf> Transformation (const TDF_Label& theComponent)
  {
    opencascade::handle<XCAFDoc_Location> aLocation;
    if (!theComponent.FindAttribute (XCAFDoc_Location::GetID(), aLocation))
    {
      return std::nullopt;
    }
    const gp_Trsf aTrsf = aLocation->Get().Transformation();
    // An identity location is expected as no transformation at all, and ExpectTransformation()
    // then fails if the instance has one.
    if (IsExactIdentity (aTrsf))
    {
      return std::nullopt;
    }
    return aTrsf;
  }

  //! The named or coloured sub-shapes, one entry per distinct sub-shape: a later label of
  //! the same sub-shape overrides what it carries itself.
  std::vector<ExpectedSubshape> Subshapes (const TDF_Label& thePart)
  {
    std::vector<ExpectedSubshape> aResult;
    TDF_LabelSequence             aLabels;
    XCAFDoc_ShapeTool::GetSubShapes (thePart, aLabels);
    for (const TDF_Label& aLabel : aLabels)
    {
      CountEntryLikeName (aLabel);
      const TopoDS_Shape       aShape = XCAFDoc_ShapeTool::GetShape (aLabel);
      const std::u16string     aName  = ElementName (aLabel);
      const std::optional<Rgb> aColor = Color (aLabel);
      if (aShape.IsNull() || (aName.empty() && !aColor))
      {
        continue;
      }
      auto aSame = std::find_if (aResult.begin(), aResult.end(),
                                 [&aShape] (const ExpectedSubshape& theSubshape) { return theSubshape.myShape.IsSame (aShape); });
      if (aSame == aResult.end())
      {
        aResult.push_back (ExpectedSubshape {Entry (aLabel), aShape, aName, aColor});
        continue;
      }
      aSame->myEntry += "+" + Entry (aLabel);
      if (!aName.empty())
      {
        aSame->myName = aName;
      }
      if (aColor)
      {
        aSame->myColor = aColor;
      }
    }
    return aResult;
  }

  void CountEntryLikeName (const TDF_Label& theLabel) { myModel.myNbEntryLikeNames += IsEntryLike (RawName (theLabel)) ? 1 : 0; }

  // Called right after an element is stored and before its children are read, so on each layer a
  // parent comes ahead of the children first met below it.
  void PutOnLayers (const TDF_Label& theLabel, size_t theIndex)
  {
    TDF_LabelSequence aLayers;
    myLayerTool->GetLayers (theLabel, aLayers);
    for (const TDF_Label& aLayerLabel : aLayers)
    {
      const auto aLayer = myLayerIndices.find (Entry (aLayerLabel));
      if (aLayer == myLayerIndices.end())
      {
        continue;
      }
      std::vector<size_t>& anElements = myModel.myLayers[aLayer->second].myElements;
      // A label that is listed more than once for the same layer is kept there once.
      if (std::find (anElements.cbegin(), anElements.cend(), theIndex) == anElements.cend())
      {
        anElements.push_back (theIndex);
      }
    }
  }

private:
  opencascade::handle<XCAFDoc_ShapeTool> myShapeTool;
  opencascade::handle<XCAFDoc_ColorTool> myColorTool;
  opencascade::handle<XCAFDoc_LayerTool> myLayerTool;
  ExpectedModel                          myModel;
  // From label entry to index in myModel.myElements; this is what makes shared labels share one
  // expected element.
  std::map<std::string, size_t>          myIndices;
  std::map<std::string, size_t>          myLayerIndices;
};

void ExpectColor (const std::string& theWhere, const ModelData_Appearance& theAppearance, const std::optional<Rgb>& theExpected)
{
  ModelData_Color aColor;
  const bool      hasColor = theAppearance.ToColor (aColor);
  if (!theExpected)
  {
    EXPECT_FALSE (hasColor) << theWhere << ": colour (" << aColor.R() << ", " << aColor.G() << ", " << aColor.B()
                            << "), expected none";
    return;
  }
  if (!hasColor)
  {
    ADD_FAILURE() << theWhere << ": no colour, expected " << ColorText (theExpected);
    return;
  }
  for (int aComponent = 0; aComponent < 3; ++aComponent)
  {
    EXPECT_NEAR (aColor.Value (aComponent), (*theExpected)[aComponent], THE_COLOR_TOLERANCE)
      << theWhere << ": colour component " << aComponent << ", expected " << ColorText (theExpected);
  }
  EXPECT_EQ (aColor.A(), 1.0f) << theWhere << ": alpha";
}

void ExpectTransformation (const std::string&            theWhere,
                           const ModelData_Instance&     theInstance,
                           const std::optional<gp_Trsf>& theExpected)
{
  if (!theExpected)
  {
    EXPECT_FALSE (theInstance.HasTransformation()) << theWhere << ": transformation, expected none";
    return;
  }
  if (!theInstance.HasTransformation())
  {
    ADD_FAILURE() << theWhere << ": no transformation, expected one";
    return;
  }
  // Only the upper three rows are compared, columns 1 to 3 for rotation and scale and column 4 for
  // translation, which is all that a gp_Trsf stores.
  const gp_Trsf aTrsf = theInstance.Transformation().ToOCC();
  for (int aRow = 1; aRow <= 3; ++aRow)
  {
    for (int aCol = 1; aCol <= 4; ++aCol)
    {
      const double anExpected = theExpected->Value (aRow, aCol);
      EXPECT_NEAR (aTrsf.Value (aRow, aCol), anExpected, THE_TRSF_TOLERANCE * std::max (1.0, std::abs (anExpected)))
        << theWhere << ": transformation value (" << aRow << ", " << aCol << ")";
    }
  }
}

//! Walks the model from its roots alongside the expectation and reports every difference
//! with the path of label entries that leads to it.
class ModelMatcher
{
public:
  explicit ModelMatcher (const ExpectedModel& theExpected) : myExpected (theExpected), myElements (theExpected.myElements.size())
  {
  }

  // Roots come before layers because MatchLayers() compares against the elements recorded during
  // the walk. The assertion leaves this method, so with a wrong number of roots neither is
  // compared.
  void Match (const ModelData_Model& theModel)
  {
    ASSERT_EQ (theModel.NumberOfRoots(), myExpected.myRoots.size()) << "roots";
    for (size_t anIndex = 0; anIndex < myExpected.myRoots.size(); ++anIndex)
    {
      MatchElement (myExpected.myRoots[anIndex], theModel.Root (anIndex), std::string());
    }
    MatchLayers (theModel);
  }

private:
  void MatchElement (size_t theIndex, const ModelData_SceneGraphElement& theElement, const std::string& theParentPath)
  {
    const ExpectedElement& anExpected = myExpected.myElements[theIndex];
    const std::string      aPath      = theParentPath + "/" + anExpected.myEntry;
    const std::string      aWhere     = aPath + " " + KindName (anExpected.myKind) + " '" + anExpected.myDocumentName + "'";
    if (theElement.IsNull())
    {
      ADD_FAILURE() << aWhere << ": no element in the model";
      return;
    }
    if (!myElements[theIndex].IsNull())
    {
      EXPECT_TRUE (myElements[theIndex] == theElement)
        << aWhere << ": the label is met again but the model holds another element, not the shared one";
      return;
    }
    const auto anOwner = myOwners.emplace (theElement.BaseHandle().get(), theIndex);
    if (!anOwner.second)
    {
      ADD_FAILURE() << aWhere << ": the model element is also that of label "
                    << myExpected.myElements[anOwner.first->second].myEntry;
      return;
    }
    myElements[theIndex] = theElement;

    EXPECT_EQ (theElement.Name().ToU16String(), anExpected.myName)
      << aWhere << ": name '" << theElement.Name().ToUTF8() << "', expected '" << Utf8 (anExpected.myName) << "'";
    ExpectColor (aWhere, theElement.Appearance(), anExpected.myColor);
    switch (anExpected.myKind)
    {
      case ElementKind::Assembly: MatchAssembly (anExpected, ModelData_Assembly::DownCast (theElement), aPath, aWhere); break;
      case ElementKind::Instance: MatchInstance (anExpected, ModelData_Instance::DownCast (theElement), aPath, aWhere); break;
      case ElementKind::Part: MatchPart (anExpected, ModelData_Part::DownCast (theElement), aWhere); break;
    }
  }

  void MatchAssembly (const ExpectedElement&    theExpected,
                      const ModelData_Assembly& theAssembly,
                      const std::string&        thePath,
                      const std::string&        theWhere)
  {
    ASSERT_FALSE (theAssembly.IsNull()) << theWhere << ": not an assembly in the model";
    // The loop indexes the model's instances by the expected count, so a difference has to stop
    // here. The assertion leaves only this method, and the walk goes on with the siblings of the
    // assembly.
    ASSERT_EQ (theAssembly.NumberOfInstances(), theExpected.myChildren.size()) << theWhere << ": instances";
    for (size_t anIndex = 0; anIndex < theExpected.myChildren.size(); ++anIndex)
    {
      MatchElement (theExpected.myChildren[anIndex], theAssembly.Instance (anIndex), thePath);
    }
  }

  void MatchInstance (const ExpectedElement&    theExpected,
                      const ModelData_Instance& theInstance,
                      const std::string&        thePath,
                      const std::string&        theWhere)
  {
    ASSERT_FALSE (theInstance.IsNull()) << theWhere << ": not an instance in the model";
    ExpectTransformation (theWhere, theInstance, theExpected.myTransformation);
    // The reader gives each instance exactly one child, so the list is not empty here.
    MatchElement (theExpected.myChildren.front(), theInstance.Reference(), thePath);
  }

  static void MatchPart (const ExpectedElement& theExpected, const ModelData_Part& thePart, const std::string& theWhere)
  {
    ASSERT_FALSE (thePart.IsNull()) << theWhere << ": not a part in the model";
    const ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    ASSERT_FALSE (aRep.IsNull()) << theWhere << ": no B-rep representation";
    ASSERT_EQ (aRep.Get().Size(), 1u) << theWhere << ": bodies";
    EXPECT_TRUE (aRep.Get().First().ToOCC().IsEqual (theExpected.myShape)) << theWhere << ": the body is not the label's shape";
    for (const ExpectedSubshape& aSubshape : theExpected.mySubshapes)
    {
      const std::string aWhere = theWhere + " sub-shape " + aSubshape.myEntry;
      EXPECT_EQ (aRep.Name (aSubshape.myShape).ToU16String(), aSubshape.myName)
        << aWhere << ": name '" << aRep.Name (aSubshape.myShape).ToUTF8() << "', expected '" << Utf8 (aSubshape.myName) << "'";
      ExpectColor (aWhere, aRep.Appearance (aSubshape.myShape), aSubshape.myColor);
    }
    size_t aNbSubshapes = 0;
    for (ModelData_BRepRepresentation::SubshapeIterator anIter (aRep); anIter.HasNext(); ++aNbSubshapes)
    {
      const TopoDS_Shape aShape = anIter.Next().ToOCC();
      const bool         isExpected =
        std::any_of (theExpected.mySubshapes.cbegin(), theExpected.mySubshapes.cend(),
                     [&aShape] (const ExpectedSubshape& theSubshape) { return theSubshape.myShape.IsSame (aShape); });
      EXPECT_TRUE (isExpected) << theWhere << ": a sub-shape that no sub-shape label names or colours";
    }
    EXPECT_EQ (aNbSubshapes, theExpected.mySubshapes.size()) << theWhere << ": named or coloured sub-shapes";
  }

  void MatchLayers (const ModelData_Model& theModel)
  {
    ASSERT_EQ (theModel.NumberOfLayers(), myExpected.myLayers.size()) << "layers";
    ModelData_Model::LayerIterator anIter (theModel);
    for (const ExpectedLayer& anExpected : myExpected.myLayers)
    {
      const ModelData_Layer aLayer = anIter.Next();
      const std::string     aWhere = "layer " + anExpected.myEntry + " '" + Utf8 (anExpected.myName) + "'";
      ASSERT_FALSE (aLayer.IsNull()) << aWhere;
      EXPECT_EQ (aLayer.Name().ToU16String(), anExpected.myName) << aWhere << ": name '" << aLayer.Name().ToUTF8() << "'";
      EXPECT_EQ (aLayer.IsVisible(), anExpected.myIsVisible) << aWhere << ": visibility";
      EXPECT_EQ (aLayer.NumberOfElements(), anExpected.myElements.size()) << aWhere << ": elements";
      const size_t aNbElements = std::min (aLayer.NumberOfElements(), anExpected.myElements.size());
      for (size_t anIndex = 0; anIndex < aNbElements; ++anIndex)
      {
        const size_t anElement = anExpected.myElements[anIndex];
        EXPECT_TRUE (aLayer.Element (anIndex) == myElements[anElement])
          << aWhere << ": element " << anIndex << " is not that of label " << myExpected.myElements[anElement].myEntry;
      }
    }
  }

private:
  const ExpectedModel&                     myExpected;
  // The model element matched to each expected element, by the same index; null until the walk
  // reaches it.
  std::vector<ModelData_SceneGraphElement> myElements;
  // From the address of a model element to the index of the expected element that first claimed
  // it.
  std::map<const void*, size_t>            myOwners;
};

//! Tallies the distinct elements of a model, met through the model's own walk.
class ModelCensus : public ModelData_Model::ElementVisitor
{
public:
  size_t myNbAssemblies       = 0;
  size_t myNbInstances        = 0;
  size_t myNbParts            = 0;
  // Counts parts, instances and assemblies together, since IsNew() adds to it for each kind.
  size_t myNbUnnamed          = 0;
  size_t myNbColoredInstances = 0;
  size_t myNbColoredParts     = 0;
  size_t myNbColoredSubshapes = 0;

  void operator() (const ModelData_Part& thePart) override
  {
    // A part placed by several instances can be visited several times, but it and its sub-shapes
    // are tallied once.
    if (!IsNew (thePart))
    {
      return;
    }
    ++myNbParts;
    myNbColoredParts += HasColor (thePart.Appearance()) ? 1 : 0;
    const ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    // The loop has no increment because Next() both returns the sub-shape and moves on.
    for (ModelData_BRepRepresentation::SubshapeIterator anIter (aRep); anIter.HasNext();)
    {
      myNbColoredSubshapes += HasColor (aRep.Appearance (anIter.Next())) ? 1 : 0;
    }
  }

  bool VisitEnter (const ModelData_Instance& theInstance) override
  {
    // The result is false for an instance already seen. The tallies hold even if the elements
    // below are visited again, since IsNew() filters each of them too.
    if (!IsNew (theInstance))
    {
      return false;
    }
    ++myNbInstances;
    myNbColoredInstances += HasColor (theInstance.Appearance()) ? 1 : 0;
    return true;
  }

  bool VisitEnter (const ModelData_Assembly& theAssembly) override
  {
    if (!IsNew (theAssembly))
    {
      return false;
    }
    ++myNbAssemblies;
    return true;
  }

  void VisitLeave (const ModelData_Instance&) override {}
  void VisitLeave (const ModelData_Assembly&) override {}

private:
  bool IsNew (const ModelData_SceneGraphElement& theElement)
  {
    // The insertion fails for an address already in the set, so one step both tests and records
    // the element.
    if (!mySeen.insert (theElement.BaseHandle().get()).second)
    {
      return false;
    }
    myNbUnnamed += theElement.Name().IsEmpty() ? 1 : 0;
    return true;
  }

  static bool HasColor (const ModelData_Appearance& theAppearance)
  {
    ModelData_Color aColor;
    return theAppearance.ToColor (aColor);
  }

private:
  std::set<const void*> mySeen;
};

//! What reading and importing a corpus file gives, as seen once; documents what each file
//! exercises.
struct CorpusFacts
{
  const char* myFile;
  // Taken from the document through the reader, whereas the other counts are taken from the
  // converted model.
  size_t      myNbEntryLikeNames;
  size_t      myNbAssemblies;
  size_t      myNbInstances;
  size_t      myNbParts;
  size_t      myNbUnnamed;
  size_t      myNbColoredInstances;
  size_t      myNbColoredParts;
  size_t      myNbColoredSubshapes;
};

// as1_pe_203 names neither its parts nor their components: the "=>[0:1:1:N]" and
// SOLID/COMPOUND names it shows elsewhere come from the shape tool's automatic naming,
// which ReadStep() turns off, so those twenty elements are unnamed for want of a name.
const CorpusFacts THE_FACTS[] = {
  // file                                      entry-like asm inst part unnamed col.inst col.part col.sub
  {"LED_XINGLIGHT_1204_3210Metric_SideView.step", 0, 0, 0, 1, 0, 0, 0, 56},
  {"PQFN-8-EP_6x5mm_P1.27mm_Generic.step", 0, 0, 0, 1, 0, 0, 1, 70},
  {"SW_SPST_EVQPE1.step", 4, 1, 4, 4, 4, 0, 2, 18},
  {"as1_pe_203.stp", 0, 9, 23, 10, 20, 0, 5, 15},
  {"bug25381_test_assembly_invisible.step", 12, 3, 14, 7, 12, 6, 0, 0},
  {"cq_nested.step", 0, 4, 6, 3, 0, 0, 1, 2},
  {"trj12_is1-oc-214.stp", 5, 1, 5, 1, 5, 2, 1, 0},
};

// Matches the whole file name and gives null for a file without a row. Such a file is still
// checked against its document, only not against fixed counts.
const CorpusFacts* FactsOf (const std::string& theFile)
{
  for (const CorpusFacts& aFacts : THE_FACTS)
  {
    if (theFile == aFacts.myFile)
    {
      return &aFacts;
    }
  }
  return nullptr;
}

//! Closes the document when the test is done with it.
struct OpenDocument
{
  opencascade::handle<TDocStd_Document> myDoc;
  // Runs also when an assertion leaves the test early, so a document is not left open for the next
  // case.
  ~OpenDocument() { CloseDocument (myDoc); }
};

class CorpusImport : public ::testing::TestWithParam<CorpusCase>
{
};

//! Reads the corpus file and checks its model against what its document holds.
void ExpectModelHoldsWhatTheDocumentHolds (const std::string& thePath)
{
  const OpenDocument aDocument {ReadStep (thePath)};
  ASSERT_FALSE (aDocument.myDoc.IsNull()) << "cannot read " << thePath;
  ModelData_Model aModel;
  ASSERT_TRUE (ModelXDE_Converter::Convert (aDocument.myDoc, aModel));

  const ExpectedModel anExpected = ExpectedModelReader (aDocument.myDoc).Read();
  ModelMatcher (anExpected).Match (aModel);

  ModelCensus aCensus;
  aModel.Accept (aCensus);
  EXPECT_EQ (aCensus.myNbAssemblies, anExpected.Count (ElementKind::Assembly)) << "distinct assemblies";
  EXPECT_EQ (aCensus.myNbInstances, anExpected.Count (ElementKind::Instance)) << "distinct instances";
  EXPECT_EQ (aCensus.myNbParts, anExpected.Count (ElementKind::Part)) << "distinct parts";

  if (const CorpusFacts* aFacts = FactsOf (thePath.substr (thePath.rfind ('/') + 1)))
  {
    EXPECT_EQ (anExpected.myNbEntryLikeNames, aFacts->myNbEntryLikeNames) << "entry-like names in the document";
    EXPECT_EQ (aCensus.myNbAssemblies, aFacts->myNbAssemblies) << "assemblies";
    EXPECT_EQ (aCensus.myNbInstances, aFacts->myNbInstances) << "instances";
    EXPECT_EQ (aCensus.myNbParts, aFacts->myNbParts) << "parts";
    EXPECT_EQ (aCensus.myNbUnnamed, aFacts->myNbUnnamed) << "elements without a name";
    EXPECT_EQ (aCensus.myNbColoredInstances, aFacts->myNbColoredInstances) << "coloured instances";
    EXPECT_EQ (aCensus.myNbColoredParts, aFacts->myNbColoredParts) << "coloured parts";
    EXPECT_EQ (aCensus.myNbColoredSubshapes, aFacts->myNbColoredSubshapes) << "coloured sub-shapes";
  }
}

TEST_P (CorpusImport, ModelHoldsWhatTheDocumentHolds)
{
  ForEachFile (GetParam(), ExpectModelHoldsWhatTheDocumentHolds);
}

INSTANTIATE_TEST_SUITE_P (Corpus, CorpusImport, ::testing::ValuesIn (CorpusCases()), CaseName());

} // namespace
