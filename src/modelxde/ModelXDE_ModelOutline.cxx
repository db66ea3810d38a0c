// Copyright (c) QuorinXDE developers.

#include <impl/ModelXDE_ModelOutline.hxx>

#include <Algo_Transform.hxx>

#include <ModelData_Appearance.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_StyledOccurrence.hxx>
#include <ModelData_Transformation.hxx>

#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace quorin {
namespace internal {

namespace {

using N = ModelXDE_Normalisation;

template <class Value>
using HandleMap = std::unordered_map<Base_Handle, Value, Base_HandleHash>;
using HandleSet = std::unordered_set<Base_Handle, Base_HandleHash>;

const char* ShapeTypeName (TopAbs_ShapeEnum theType)
{
  static const char* const THE_NAMES[] = { "COMPOUND", "COMPSOLID", "SOLID", "SHELL", "FACE",
                                           "WIRE", "EDGE", "VERTEX", "SHAPE" };
  return THE_NAMES[theType];
}

//! A number written with the given decimals, without a sign on a value that rounds to zero.
std::string Fixed (double theValue, int theDecimals)
{
  char aBuffer[64];
  std::snprintf (aBuffer, sizeof (aBuffer), "%.*f", theDecimals, theValue);
  const std::string aText (aBuffer);
  return aText.find_first_of ("123456789") == std::string::npos && aText[0] == '-' ? aText.substr (1) : aText;
}

//! The shortest text that reads back as the same number; -0 is written as 0, which it equals.
template <class Real>
std::string Exact (Real theValue)
{
  if (theValue == Real (0))
  {
    return "0";
  }
  char aBuffer[64];
  const std::to_chars_result aResult = std::to_chars (aBuffer, aBuffer + sizeof (aBuffer), theValue);
  return std::string (aBuffer, aResult.ptr);
}

//! A count or index as text. std::to_string() and the standard library's free string
//! operators taking a character pointer are avoided in this file: their instances would
//! be exported by the library.
std::string Number (long long theValue)
{
  char aBuffer[32];
  std::snprintf (aBuffer, sizeof (aBuffer), "%lld", theValue);
  return aBuffer;
}

std::string Quoted (const std::string& theText)
{
  return std::string ("\"").append (theText).append ("\"");
}

int Count (const TopoDS_Shape& theShape, TopAbs_ShapeEnum theType)
{
  TopTools_IndexedMapOfShape aMap;
  TopExp::MapShapes (theShape, theType, aMap);
  return aMap.Extent();
}

//! A colour after the normalisations, as compared and as dumped.
struct ColourText
{
  std::string myExact; //!< "none" without a colour
  std::string myDump;  //!< " colour=(...)", empty without a colour
};

//! The index of a layer among those kept after the normalisations. Containers of this
//! file hold types of its own, so that their instances stay inside it.
enum class LayerIndex : size_t {};

const LayerIndex THE_DROPPED_LAYER = static_cast<LayerIndex> (static_cast<size_t> (-1));

using LayerIndices = std::vector<LayerIndex>;

struct LayerName
{
  std::string myName;
};

//! Tells layer names apart by their code units.
struct U16Hash
{
  size_t operator() (const std::u16string& theText) const { return std::hash<std::u16string>() (theText); }
};

//! Where each layer of the model ends up after the normalisations.
struct LayerPlan
{
  HandleMap<LayerIndex>   myIndex;         //!< layer -> index among the kept layers
  std::vector<LayerName>  myNames;         //!< by kept index
  HandleMap<LayerIndices> myElementLayers; //!< element -> the layers it is on
};

//! Where an element was first used.
struct FirstUse
{
  ModelXDE_OutlineTexts::Id myPath;
  ModelXDE_OutlineTexts::Id myPosition;
  std::string               myKind;
};

//! Builds a ModelXDE_ModelOutline.
class OutlineBuilder
{
  using TextId = ModelXDE_OutlineTexts::Id;

public:
  OutlineBuilder (const ModelXDE_Normalisations& theNormalisations, ModelXDE_ModelOutline& theOutline)
  : myNormalisations (theNormalisations), myOutline (theOutline) {}

  void Build (const ModelData_Model& theModel)
  {
    for (ModelData_Model::ElementIterator aRoot (theModel); aRoot.HasNext();)
    {
      CollectUsesInside (aRoot.Next());
    }
    PlanLayers (theModel);
    size_t anIndex = 0;
    for (ModelData_Model::ElementIterator aRoot (theModel); aRoot.HasNext();)
    {
      anIndex += Root (aRoot.Next(), anIndex) ? 1 : 0;
    }
    Layers (theModel);
  }

private:
  bool Applies (N theNormalisation) const
  {
    return myNormalisations.count (theNormalisation) != 0;
  }

  //! Notes a change at a node's path, which is kept as the node's text id: a chain of notes
  //! costs its depth, not the square of it.
  void Note (N theNormalisation, TextId thePath, std::string theChange)
  {
    myOutline.myNormalised.push_back (ModelXDE_OutlineNote { theNormalisation, thePath, std::move (theChange) });
  }

  //! Notes a change at a place that is no node: a root left out or a layer.
  void Note (N theNormalisation, std::string thePath, std::string theChange)
  {
    Note (theNormalisation, Append (ModelXDE_OutlineTexts::THE_EMPTY, std::move (thePath)), std::move (theChange));
  }

  TextId Append (TextId theParent, std::string thePiece) { return myOutline.myTexts.Append (theParent, std::move (thePiece)); }

  //! Notes every element that an instance inside an assembly refers to, each assembly once,
  //! and the layers of the sub-shapes of every part reached; from a list, not by recursion.
  void CollectUsesInside (const ModelData_SceneGraphElement& theRoot)
  {
    std::vector<ModelData_SceneGraphElement> aPending{theRoot};
    while (!aPending.empty())
    {
      const ModelData_SceneGraphElement anElement = aPending.back();
      aPending.pop_back();
      const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (anElement);
      const ModelData_Instance anInstance = ModelData_Instance::DownCast (anElement);
      const ModelData_Part     aPart      = ModelData_Part::DownCast (anElement);
      if (!anInstance.IsNull())
      {
        aPending.push_back (anInstance.Reference());
      }
      if (!aPart.IsNull())
      {
        CollectSubshapeLayers (aPart);
      }
      if (anAssembly.IsNull() || !myWalked.insert (anAssembly.BaseHandle()).second)
      {
        continue;
      }
      for (ModelData_Assembly::InstanceIterator aChild (anAssembly); aChild.HasNext();)
      {
        const ModelData_SceneGraphElement aReference = aChild.Next().Reference();
        if (!aReference.IsNull())
        {
          myUsedInside.insert (aReference.BaseHandle());
          aPending.push_back (aReference);
        }
      }
    }
  }

  void CollectSubshapeLayers (const ModelData_Part& thePart)
  {
    const ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    if (aRep.IsNull() || Applies (N::SubshapeLayersDropped))
    {
      return;
    }
    for (ModelData_BRepRepresentation::SubshapeIterator aSub (aRep); aSub.HasNext();)
    {
      const ModelData_Shape aShape = aSub.Next();
      for (size_t anIndex = 0; anIndex < aRep.NumberOfLayers (aShape); ++anIndex)
      {
        mySubshapeLayers.insert (aRep.Layer (aShape, anIndex).BaseHandle());
      }
    }
  }

  //! True when the element stays on its layers after the normalisations.
  bool KeepsLayers (const ModelData_SceneGraphElement& theElement) const
  {
    return !Applies (N::StepLayersOfShapesOnly) || theElement.ElementType() == ModelData_ET_Part;
  }

  //! True when the layer holds an element or a sub-shape after the normalisations.
  bool HoldsSomething (const ModelData_Layer& theLayer) const
  {
    if (mySubshapeLayers.count (theLayer.BaseHandle()) != 0)
    {
      return true;
    }
    if (Applies (N::LayerContentsDropped))
    {
      return false;
    }
    for (ModelData_Layer::ElementIterator aMember (theLayer); aMember.HasNext();)
    {
      if (KeepsLayers (aMember.Next()))
      {
        return true;
      }
    }
    return false;
  }

  //! Finds where each layer ends up, so that elements and sub-shapes can name their layers
  //! before the layers themselves are written.
  void PlanLayers (const ModelData_Model& theModel)
  {
    // Names are told apart by their code units, as the layer table does: two names that differ
    // only in unpaired surrogates read the same in UTF-8.
    std::unordered_map<std::u16string, LayerIndex, U16Hash> aFirstOfName;
    for (ModelData_Model::LayerIterator aLayer (theModel); aLayer.HasNext();)
    {
      const ModelData_Layer aNext = aLayer.Next();
      const auto aFirst = aFirstOfName.find (aNext.Name().ToU16String());
      LayerIndex anIndex = THE_DROPPED_LAYER;
      if (aFirst != aFirstOfName.end() && Applies (N::LayersOfOneNameMerged))
      {
        anIndex = aFirst->second;
      }
      else if (HoldsSomething (aNext) || !Applies (N::StepEmptyLayersDropped))
      {
        anIndex = static_cast<LayerIndex> (myLayers.myNames.size());
        myLayers.myNames.push_back (LayerName { aNext.Name().ToUTF8() });
        aFirstOfName.emplace (aNext.Name().ToU16String(), anIndex);
      }
      myLayers.myIndex.emplace (aNext.BaseHandle(), anIndex);
      if (anIndex == THE_DROPPED_LAYER || Applies (N::LayerContentsDropped))
      {
        continue;
      }
      for (ModelData_Layer::ElementIterator aMember (aNext); aMember.HasNext();)
      {
        const ModelData_SceneGraphElement anElement = aMember.Next();
        if (!KeepsLayers (anElement))
        {
          Note (N::StepLayersOfShapesOnly, std::string ("layer ") + Quoted (aNext.Name().ToUTF8()),
                std::string ("dropped from ") + (anElement.ElementType() == ModelData_ET_Assembly ? "assembly " : "instance ")
                  + Quoted (NameOf (anElement)));
          continue;
        }
        LayerIndices& anIndices = myLayers.myElementLayers[anElement.BaseHandle()];
        if (std::find (anIndices.begin(), anIndices.end(), anIndex) == anIndices.end())
        {
          anIndices.push_back (anIndex);
        }
      }
    }
  }

  //! The "layers" field of a list of kept layer indices and of layers outside the model.
  ModelXDE_OutlineField LayersField (LayerIndices theIndices, const std::vector<LayerName>& theOutside) const
  {
    std::sort (theIndices.begin(), theIndices.end());
    std::string aValue, aShown;
    for (const LayerIndex anIndex : theIndices)
    {
      const std::string aLayer = std::string ("layer[") + Number (static_cast<long long> (anIndex)) + "]";
      aValue.append (aValue.empty() ? "" : ", ").append (aLayer);
      aShown.append (aShown.empty() ? "" : ", ").append (aLayer).append (" ").append (Quoted (myLayers.myNames[static_cast<size_t> (anIndex)].myName));
    }
    for (const LayerName& anOutside : theOutside)
    {
      const std::string aLayer = Quoted (anOutside.myName) + " (not in the model)";
      aValue.append (aValue.empty() ? "" : ", ").append (aLayer);
      aShown.append (aShown.empty() ? "" : ", ").append (aLayer);
    }
    return { "layers", aValue.empty() ? "none" : aValue, aShown };
  }

  //! True when the element is a part that gets no label.
  static bool IsPartWithoutBRep (const ModelData_SceneGraphElement& theElement)
  {
    const ModelData_Part aPart = ModelData_Part::DownCast (theElement);
    return !aPart.IsNull() && (aPart.BRepRepresentation().IsNull() || aPart.BRepRepresentation().Get().IsNull());
  }

  //! Outlines one root; false when the normalisations leave nothing of it.
  bool Root (const ModelData_SceneGraphElement& theRoot, size_t theIndex)
  {
    ModelData_SceneGraphElement anElement  = theRoot;
    const ModelData_Instance    anInstance = ModelData_Instance::DownCast (theRoot);
    if (!anInstance.IsNull() && Applies (N::RootInstanceDropped))
    {
      Note (N::RootInstanceDropped, Segment (anInstance, theIndex), "root instance dropped");
      myDropped.emplace (anInstance.BaseHandle(), N::RootInstanceDropped);
      anElement = anInstance.Reference();
      if (anElement.IsNull())
      {
        return false;
      }
    }
    const ModelData_Instance aRootInstance = ModelData_Instance::DownCast (anElement);
    if (!aRootInstance.IsNull() && aRootInstance.Reference().IsNull() && Applies (N::InstanceOfNothingDropped))
    {
      Note (N::InstanceOfNothingDropped, Segment (anElement, theIndex), "root instance of nothing dropped");
      myDropped.emplace (anElement.BaseHandle(), N::InstanceOfNothingDropped);
      return false;
    }
    if (!aRootInstance.IsNull() && Applies (N::StepRootInstanceAsAssembly))
    {
      RootInstanceAsAssembly (aRootInstance, theIndex);
      return true;
    }
    if (IsPartWithoutBRep (anElement) && Applies (N::InstanceOfNothingDropped))
    {
      Note (N::InstanceOfNothingDropped, Segment (anElement, theIndex), "root part without a B-rep dropped");
      myDropped.emplace (anElement.BaseHandle(), N::InstanceOfNothingDropped);
      return false;
    }
    const bool isUsed = myUsedInside.count (anElement.BaseHandle()) != 0
                     || !myRoots.insert (anElement.BaseHandle()).second;
    if (isUsed && Applies (N::UsedRootDropped))
    {
      Note (N::UsedRootDropped, Segment (anElement, theIndex), "root used elsewhere dropped");
      return false;
    }
    myOutline.myRoots.emplace_back();
    Element (anElement, Append (ModelXDE_OutlineTexts::THE_EMPTY, Segment (anElement, theIndex)),
             Append (ModelXDE_OutlineTexts::THE_EMPTY, Number (theIndex)), myOutline.myRoots.back());
    Drain();
    return true;
  }

  //! A root instance as the assembly of one instance that a STEP file makes of it.
  void RootInstanceAsAssembly (const ModelData_Instance& theInstance, size_t theIndex)
  {
    myOutline.myRoots.emplace_back();
    ModelXDE_OutlineNode& anAssembly = myOutline.myRoots.back();
    anAssembly.myPath     = Append (ModelXDE_OutlineTexts::THE_EMPTY, Segment (theInstance, theIndex));
    anAssembly.myPosition = Append (ModelXDE_OutlineTexts::THE_EMPTY, Number (theIndex));
    Note (N::StepRootInstanceAsAssembly, anAssembly.myPath, "root instance written as an assembly of one instance");
    SyntheticHeader ("assembly", NameOf (theInstance), anAssembly);
    if (NameOf (theInstance).empty() && Applies (N::StepNamesFilled))
    {
      Note (N::StepNamesFilled, anAssembly.myPath, "empty name may come back made up");
      anAssembly.myFields.front().myMatchesAny = true;
    }

    anAssembly.myChildren.emplace_back();
    ModelXDE_OutlineNode& anInstance = anAssembly.myChildren.back();
    anInstance.myPath     = Append (anAssembly.myPath, "/[0]");
    anInstance.myPosition = Append (anAssembly.myPosition, "/0");
    SyntheticHeader ("instance", std::string(), anInstance);
    anInstance.myFields.front().myMatchesAny = true;
    Instance (theInstance, anInstance);
    Drain();
  }

  //! The header of an element that only a normalisation makes: no colour, visible, on no layer.
  static void SyntheticHeader (const char* theKind, const std::string& theName, ModelXDE_OutlineNode& theNode)
  {
    theNode.myKind    = theKind;
    theNode.mySummary = std::string (theKind) + " " + Quoted (theName);
    theNode.myLine    = theNode.mySummary;
    theNode.myFields  = { { "name", Quoted (theName), {} },
                          { "color", "none", {} },
                          { "visibility", "visible", {} },
                          { "layers", "none", {} } };
  }

  //! The element's name as written, after the normalisations.
  std::string NameOf (const ModelData_BaseObject& theObject) const
  {
    const std::string aName = Trimmed (theObject.Name().ToUTF8(), true);
    return aName.empty() && Applies (N::EmptyNameUnnamed) ? "unnamed" : aName;
  }

  //! The name as the trimming normalisations give it back: without its outer white space
  //! through STEP (an element's name only), without its leading white space through XML.
  std::string Trimmed (const std::string& theName, bool isElement) const
  {
    static const char THE_SPACES[] = " \t\n\v\f\r";
    const bool   isStep = isElement && Applies (N::StepNamesTrimmed);
    const size_t aFirst = isStep || Applies (N::XmlNamesTrimmed) ? theName.find_first_not_of (THE_SPACES) : 0;
    if (aFirst == std::string::npos)
    {
      return std::string();
    }
    const size_t aLast = isStep ? theName.find_last_not_of (THE_SPACES) : theName.size() - 1;
    return theName.empty() ? theName : theName.substr (aFirst, aLast + 1 - aFirst);
  }

  //! Notes a trimming normalisation where it changed the name.
  void NoteTrimmed (const std::string& theName, bool isElement, TextId thePath)
  {
    if (Trimmed (theName, isElement) != theName)
    {
      const N aNormalisation = isElement && Applies (N::StepNamesTrimmed) ? N::StepNamesTrimmed : N::XmlNamesTrimmed;
      Note (aNormalisation, thePath, std::string ("name ") + Quoted (theName) + " trimmed");
    }
  }

  std::string Segment (const ModelData_BaseObject& theObject, size_t theIndex) const
  {
    return NameOf (theObject) + "[" + Number (theIndex) + "]";
  }

  //! Fills the node of one use of the element. What the element contains is outlined by
  //! Drain(), from the frame this opens, so that no call recurses on the model's depth.
  void Element (const ModelData_SceneGraphElement& theElement, TextId thePath, TextId thePosition,
                ModelXDE_OutlineNode& theNode)
  {
    ModelXDE_OutlineNode& aNode = theNode;
    aNode.myPath     = thePath;
    aNode.myPosition = thePosition;
    const auto aKnown = myIds.find (theElement.BaseHandle());
    if (aKnown != myIds.end())
    {
      const FirstUse& aFirst = myFirstUses.at (theElement.BaseHandle());
      aNode.myKind         = aFirst.myKind;
      aNode.myLine         = std::string ("-> #") + Number (aKnown->second);
      aNode.myIsLaterUse   = true;
      aNode.myFirstUse     = aFirst.myPosition;
      aNode.myFirstUsePath = aFirst.myPath;
      return;
    }
    const int anId = static_cast<int> (myIds.size()) + 1;
    myIds.emplace (theElement.BaseHandle(), anId);
    if (theElement.Name().IsEmpty() && Applies (N::EmptyNameUnnamed))
    {
      Note (N::EmptyNameUnnamed, thePath, "empty name written as \"unnamed\"");
    }
    switch (theElement.ElementType())
    {
      case ModelData_ET_Part:     Header ("part", anId, theElement, aNode); break;
      case ModelData_ET_Assembly: Header ("assembly", anId, theElement, aNode); break;
      case ModelData_ET_Instance: Header ("instance", anId, theElement, aNode); break;
      case ModelData_ET_None:     aNode.myKind = aNode.mySummary = aNode.myLine = "null"; break;
    }
    myFirstUses.emplace (theElement.BaseHandle(), FirstUse { aNode.myPath, aNode.myPosition, aNode.myKind });
    switch (theElement.ElementType())
    {
      case ModelData_ET_Part:     Part (ModelData_Part::DownCast (theElement), aNode); break;
      case ModelData_ET_Assembly: myFrames.push_back (BuildFrame { &aNode, theElement }); break;
      case ModelData_ET_Instance: Instance (ModelData_Instance::DownCast (theElement), aNode); break;
      case ModelData_ET_None:     break;
    }
  }

  //! Outlines the contents of the open assemblies and instances, innermost first, each child
  //! in full before the next, as a recursive walk would.
  void Drain()
  {
    while (!myFrames.empty())
    {
      BuildFrame&              aFrame    = myFrames.back();
      ModelXDE_OutlineNode&    aNode     = *aFrame.myNode;
      const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (aFrame.myElement);
      if (!anAssembly.IsNull() && aFrame.myNext < anAssembly.NumberOfInstances())
      {
        const ModelData_Instance aChild = anAssembly.Instance (aFrame.myNext++);
        AssemblyChild (aChild, aFrame.myIndex, aNode);
        continue;
      }
      if (anAssembly.IsNull() && aFrame.myNext == 0)
      {
        aFrame.myNext = 1;
        const ModelData_SceneGraphElement aReference = ModelData_Instance::DownCast (aFrame.myElement).Reference();
        aNode.myChildren.emplace_back();
        Element (aReference, Append (aNode.myPath, std::string ("/").append (NameOf (aReference))), Append (aNode.myPosition, "/r"),
                 aNode.myChildren.back());
        continue;
      }
      if (anAssembly.IsNull())
      {
        StyledOccurrences (ModelData_Instance::DownCast (aFrame.myElement), aNode);
      }
      myFrames.pop_back();
    }
  }

  //! The kind, name, colour, visibility and layers of an element.
  void Header (const char* theKind, int theId, const ModelData_SceneGraphElement& theElement, ModelXDE_OutlineNode& theNode)
  {
    const std::string aName   = NameOf (theElement);
    NoteTrimmed (theElement.Name().ToUTF8(), true, theNode.myPath);
    const ColourText  aColour = Colour (ElementAppearance (theElement, theNode.myPath), theNode.myPath);
    const bool        isShown = Visible (ElementVisibility (theElement, theNode.myPath), theNode.myPath);
    theNode.myKind    = theKind;
    theNode.mySummary = std::string (theKind) + " " + Quoted (aName);
    theNode.myLine    = std::string (theKind) + " #" + Number (theId) + " " + Quoted (aName) + aColour.myDump
                      + (isShown ? "" : " hidden");
    const auto aLayers = myLayers.myElementLayers.find (theElement.BaseHandle());
    theNode.myFields = { { "name", Quoted (aName), {} },
                         { "color", aColour.myExact, {} },
                         { "visibility", isShown ? "visible" : "hidden", {} },
                         LayersField (aLayers != myLayers.myElementLayers.end() ? aLayers->second : LayerIndices(), {}) };
    if (aName.empty() && Applies (N::StepNamesFilled))
    {
      Note (N::StepNamesFilled, theNode.myPath, "empty name may come back made up");
      theNode.myFields.front().myMatchesAny = true;
    }
  }

  //! The element's appearance as a STEP file keeps it, when that normalisation applies: the
  //! style that carries a hidden part's invisibility is white when the part has no colour.
  ModelData_Appearance ElementAppearance (const ModelData_SceneGraphElement& theElement, TextId thePath)
  {
    if (theElement.ElementType() == ModelData_ET_Assembly && !theElement.Appearance().IsNull()
     && Applies (N::AssemblyColorsDropped))
    {
      Note (N::AssemblyColorsDropped, thePath, "assembly colour dropped");
      return ModelData_Appearance();
    }
    if (theElement.IsVisible() || !theElement.Appearance().IsNull() || theElement.ElementType() != ModelData_ET_Part
     || !Applies (N::StepVisibilityOfStyledShapesOnly))
    {
      return theElement.Appearance();
    }
    Note (N::StepVisibilityOfStyledShapesOnly, thePath, "hidden part without a colour comes back white");
    return ModelData_Appearance (ModelData_Color (1.0f, 1.0f, 1.0f, 1.0f));
  }

  //! The element's visibility as a STEP file keeps it, when that normalisation applies.
  bool ElementVisibility (const ModelData_SceneGraphElement& theElement, TextId thePath)
  {
    const bool isStyled = theElement.ElementType() == ModelData_ET_Part
                      || (theElement.ElementType() == ModelData_ET_Instance && !theElement.Appearance().IsNull());
    if (theElement.IsVisible() || isStyled || !Applies (N::StepVisibilityOfStyledShapesOnly))
    {
      return theElement.IsVisible();
    }
    Note (N::StepVisibilityOfStyledShapesOnly, thePath, "hidden flag of an unstyled element dropped");
    return true;
  }

  //! The visibility after the normalisations.
  bool Visible (bool theIsVisible, TextId thePath)
  {
    if (!theIsVisible && Applies (N::VisibilityDropped))
    {
      Note (N::VisibilityDropped, thePath, "hidden flag dropped");
      return true;
    }
    return theIsVisible;
  }

  ColourText Colour (const ModelData_Appearance& theAppearance, TextId thePath)
  {
    ModelData_Color aColour;
    if (theAppearance.IsNull() || !theAppearance.ToColor (aColour))
    {
      return { "none", std::string() };
    }
    float aComponents[4] = { aColour.R(), aColour.G(), aColour.B(), aColour.A() };
    if (aComponents[3] != 1.0f && Applies (N::AlphaDropped))
    {
      Note (N::AlphaDropped, thePath, std::string ("alpha ") + Fixed (aComponents[3], 4) + " dropped");
      aComponents[3] = 1.0f;
    }
    if (Applies (N::XmlColorsQuantised))
    {
      Quantise (aComponents, thePath);
    }
    if (Applies (N::StepColorsSnapped))
    {
      Snap (aComponents, thePath);
    }
    ColourText aText;
    aText.myDump  = " colour=(";
    aText.myExact = "(";
    for (int anIndex = 0; anIndex < 4; ++anIndex)
    {
      aText.myDump.append (anIndex == 0 ? "" : " ").append (Fixed (aComponents[anIndex], 4));
      aText.myExact.append (anIndex == 0 ? "" : " ").append (Exact (aComponents[anIndex]));
    }
    aText.myDump  += ')';
    aText.myExact += ')';
    return aText;
  }

  //! Moves the colour onto the nearest named colour, opaque, as the XML storage keeps it.
  void Quantise (float theComponents[4], TextId thePath)
  {
    const Quantity_Color   anOriginal (theComponents[0], theComponents[1], theComponents[2], Quantity_TOC_sRGB);
    const Quantity_Color   aNamed (anOriginal.Name());
    Standard_Real          aRed = 0.0, aGreen = 0.0, aBlue = 0.0;
    aNamed.Values (aRed, aGreen, aBlue, Quantity_TOC_sRGB);
    const float aQuantised[3] = { static_cast<float> (aRed), static_cast<float> (aGreen), static_cast<float> (aBlue) };
    if (std::equal (aQuantised, aQuantised + 3, theComponents) && theComponents[3] == 1.0f)
    {
      return;
    }
    Note (N::XmlColorsQuantised, thePath,
          std::string ("colour quantised to ") + Quantity_Color::StringName (anOriginal.Name()));
    std::copy (aQuantised, aQuantised + 3, theComponents);
    theComponents[3] = 1.0f;
  }

  //! Moves a colour that Open CASCADE's colour comparison takes for one of STEP's predefined
  //! colours onto it, as its STEP writer writes such a colour by the predefined one's name.
  void Snap (float theComponents[4], TextId thePath)
  {
    static const Quantity_NameOfColor THE_PREDEFINED[] = {
      Quantity_NOC_GREEN, Quantity_NOC_RED, Quantity_NOC_BLUE1, Quantity_NOC_YELLOW,
      Quantity_NOC_MAGENTA1, Quantity_NOC_CYAN1, Quantity_NOC_BLACK, Quantity_NOC_WHITE };
    const Quantity_Color anOriginal (theComponents[0], theComponents[1], theComponents[2], Quantity_TOC_sRGB);
    for (const Quantity_NameOfColor aName : THE_PREDEFINED)
    {
      const Quantity_Color aPredefined (aName);
      if (!(anOriginal == aPredefined))
      {
        continue;
      }
      Standard_Real aRed = 0.0, aGreen = 0.0, aBlue = 0.0;
      aPredefined.Values (aRed, aGreen, aBlue, Quantity_TOC_sRGB);
      const float aSnapped[3] = { static_cast<float> (aRed), static_cast<float> (aGreen), static_cast<float> (aBlue) };
      if (!std::equal (aSnapped, aSnapped + 3, theComponents))
      {
        Note (N::StepColorsSnapped, thePath, std::string ("colour snapped to ") + Quantity_Color::StringName (aName));
        std::copy (aSnapped, aSnapped + 3, theComponents);
      }
      return;
    }
  }

  //! True when a normalisation drops the instance of an assembly.
  bool IsDropped (const ModelData_Instance& theChild) const
  {
    return (theChild.Reference().IsNull() || IsPartWithoutBRep (theChild.Reference())) && Applies (N::InstanceOfNothingDropped);
  }

  //! The instance's index among the assembly's instances that are kept; the assembly's count
  //! of them when it holds no such instance.
  size_t KeptIndex (const ModelData_Assembly& theAssembly, const ModelData_Instance& theInstance) const
  {
    size_t anIndex = 0;
    for (size_t aChild = 0; aChild < theAssembly.NumberOfInstances(); ++aChild)
    {
      const ModelData_Instance anInstance = theAssembly.Instance (aChild);
      if (anInstance.BaseHandle() == theInstance.BaseHandle())
      {
        break;
      }
      anIndex += IsDropped (anInstance) ? 0 : 1;
    }
    return anIndex;
  }

  //! One node per styled occurrence of the instance, after what it refers to, matched with the
  //! other side by the indices along its path.
  void StyledOccurrences (const ModelData_Instance& theInstance, ModelXDE_OutlineNode& theNode)
  {
    std::vector<ModelXDE_OutlineNode> aStyled;
    for (size_t anIndex = 0; anIndex < theInstance.NumberOfStyledOccurrences(); ++anIndex)
    {
      const ModelData_StyledOccurrence anOccurrence = theInstance.StyledOccurrence (anIndex);
      std::string aNames, aKey;
      ModelData_SceneGraphElement anAbove = theInstance.Reference();
      for (const ModelData_Instance& aNested : anOccurrence.Path())
      {
        const size_t aKept = KeptIndex (ModelData_Assembly::DownCast (anAbove), aNested);
        aNames.append (aNames.empty() ? "" : "/").append (Segment (aNested, aKept));
        aKey.append ("/").append (Number (static_cast<long long> (aKept)));
        anAbove = aNested.Reference();
      }
      ModelXDE_OutlineNode aNode;
      aNode.myPath      = Append (theNode.myPath, std::string ("/styled(").append (aNames).append (")"));
      aNode.myPosition  = Append (theNode.myPosition, std::string ("/s").append (aKey));
      aNode.myKind      = "styled";
      aNode.myStyledKey = aKey;
      if (Applies (N::StyledOccurrencesDropped))
      {
        Note (N::StyledOccurrencesDropped, aNode.myPath, "styled occurrence dropped");
        continue;
      }
      const ColourText aColour = Colour (anOccurrence.Appearance(), aNode.myPath);
      const bool       isShown = Visible (anOccurrence.IsVisible(), aNode.myPath);
      aNode.mySummary = "styled occurrence";
      aNode.myLine    = std::string ("styled").append (aColour.myDump).append (isShown ? "" : " hidden");
      aNode.myFields  = { { "color", aColour.myExact, {} }, { "visibility", isShown ? "visible" : "hidden", {} } };
      aStyled.push_back (std::move (aNode));
    }
    std::stable_sort (aStyled.begin(), aStyled.end(), [] (const ModelXDE_OutlineNode& theLeft, const ModelXDE_OutlineNode& theRight) {
      return theLeft.myStyledKey < theRight.myStyledKey; });
    for (ModelXDE_OutlineNode& aNode : aStyled)
    {
      theNode.myChildren.push_back (std::move (aNode));
    }
  }

  //! Outlines one instance of an open assembly, unless a normalisation drops it.
  //! @param[in,out] theIndex  the number of instances kept so far; counts this one if kept
  void AssemblyChild (const ModelData_Instance& theChild, size_t& theIndex, ModelXDE_OutlineNode& theNode)
  {
    const size_t anIndex = theIndex;
    if (IsDropped (theChild))
    {
      Note (N::InstanceOfNothingDropped, Append (theNode.myPath, std::string ("/").append (Segment (theChild, anIndex))),
            "instance of nothing dropped");
      myDropped.emplace (theChild.BaseHandle(), N::InstanceOfNothingDropped);
      if (!theChild.Reference().IsNull())
      {
        myDropped.emplace (theChild.Reference().BaseHandle(), N::InstanceOfNothingDropped);
      }
      return;
    }
    // Counted before the child is outlined: that may open frames and move theIndex's.
    ++theIndex;
    const std::string aSegment = Segment (theChild, anIndex);
    const TextId      aPath     = Append (theNode.myPath, std::string ("/").append (aSegment));
    const TextId      aPosition = Append (theNode.myPosition, std::string ("/").append (Number (anIndex)));
    theNode.myChildren.emplace_back();
    Element (theChild, aPath, aPosition, theNode.myChildren.back());
  }

  void Instance (const ModelData_Instance& theInstance, ModelXDE_OutlineNode& theNode)
  {
    std::string aPlacement = "none";
    std::string aRebuilt;
    if (HasTransformation (theInstance, theNode.myPath))
    {
      const gp_Trsf aTrsf = theInstance.Transformation().ToOCC();
      const Placement aValues = ValuesOf (aTrsf);
      theNode.myLine += " trsf=(";
      for (size_t anIndex = 0; anIndex < aValues.size(); ++anIndex)
      {
        theNode.myLine.append (anIndex == 0 ? "" : " ").append (Fixed (aValues[anIndex], 6));
      }
      theNode.myLine += ')';
      aPlacement = PlacementText (aValues);
      if (Applies (N::StepPlacementsRounded))
      {
        const std::string aRounded = PlacementText (StepRounded (aTrsf));
        if (aRounded != aPlacement)
        {
          Note (N::StepPlacementsRounded, theNode.myPath, "placement compared at 10 significant digits");
          aPlacement = aRounded;
        }
      }
      aRebuilt = RebuiltPlacement (aTrsf, aPlacement, theNode.myPath);
    }
    theNode.myFields.push_back ({ "placement", aPlacement, {} });
    theNode.myFields.back().myAlternative = std::move (aRebuilt);
    if (theInstance.Reference().IsNull())
    {
      theNode.myLine += " refers to nothing";
      return;
    }
    // Drain() outlines what it refers to.
    myFrames.push_back (BuildFrame { &theNode, theInstance });
  }

  //! A placement's 12 values, row by row.
  using Placement = std::array<double, 12>;

  static Placement ValuesOf (const gp_Trsf& theTrsf)
  {
    Placement aValues;
    for (size_t anIndex = 0; anIndex < aValues.size(); ++anIndex)
    {
      aValues[anIndex] = theTrsf.Value (static_cast<int> (anIndex / 4) + 1, static_cast<int> (anIndex % 4) + 1);
    }
    return aValues;
  }

  //! The values, each as the shortest text that reads back as it.
  static std::string PlacementText (const Placement& theValues)
  {
    std::string aText = "(";
    for (size_t anIndex = 0; anIndex < theValues.size(); ++anIndex)
    {
      aText.append (anIndex == 0 ? "" : " ").append (Exact (theValues[anIndex]));
    }
    return aText + ')';
  }

  //! The value with the given number of significant digits.
  static double Rounded (double theValue, int theDigits)
  {
    char aBuffer[64];
    std::snprintf (aBuffer, sizeof (aBuffer), "%.*g", theDigits, theValue);
    return std::strtod (aBuffer, nullptr);
  }

  //! The placement as compared after a trip through STEP: each value at 10 significant
  //! digits, and a value below 1e-12 of its column's scale (the rotation's scale, or the
  //! length of the translation and at least 1) as 0: near zero a relative rounding keeps the
  //! noise that the file's 13 digits leave (2.7e-31 against -1.7e-30).
  static Placement StepRounded (const gp_Trsf& theTrsf)
  {
    const double aScale       = std::abs (theTrsf.ScaleFactor());
    const double aTranslation = std::max (1.0, theTrsf.TranslationPart().Modulus());
    Placement aValues = ValuesOf (theTrsf);
    for (size_t anIndex = 0; anIndex < aValues.size(); ++anIndex)
    {
      const double aBound = 1.0e-12 * (anIndex % 4 == 3 ? aTranslation : aScale);
      aValues[anIndex] = std::abs (aValues[anIndex]) < aBound ? 0.0 : Rounded (aValues[anIndex], 10);
    }
    return aValues;
  }

  //! The placement as a storage format gives it back, when a normalisation asks for it and
  //! it differs from thePlacement: Open CASCADE's binary and XML storages write the 12 values
  //! (XML with 15 significant digits) and rebuild the transformation from them with
  //! gp_Trsf::SetValues, which takes the cube root of the determinant as the scale and
  //! orthogonalises the rotation. That is an exact replay, not a tolerance.
  std::string RebuiltPlacement (const gp_Trsf& theTrsf, const std::string& thePlacement, TextId thePath)
  {
    const bool isXml = Applies (N::XmlPlacementsRounded);
    if (!isXml && !Applies (N::XbfPlacementsRebuilt))
    {
      return std::string();
    }
    Placement aValues = ValuesOf (theTrsf);
    for (double& aValue : aValues)
    {
      aValue = isXml ? Rounded (aValue, 15) : aValue;
    }
    gp_Trsf aRebuilt;
    try
    {
      aRebuilt.SetValues (aValues[0], aValues[1], aValues[2], aValues[3], aValues[4], aValues[5],
                          aValues[6], aValues[7], aValues[8], aValues[9], aValues[10], aValues[11]);
    }
    catch (const Standard_Failure&)
    {
      // A singular matrix is stored as no transformation can be rebuilt from it.
      return std::string();
    }
    std::string aText = PlacementText (ValuesOf (aRebuilt));
    if (aText == thePlacement)
    {
      return std::string();
    }
    Note (isXml ? N::XmlPlacementsRounded : N::XbfPlacementsRebuilt, thePath,
          isXml ? "placement compared also as the XML storage rebuilds it"
                : "placement compared also as the binary storage rebuilds it");
    return aText;
  }

  //! True when the instance's transformation is written, after the normalisations.
  bool HasTransformation (const ModelData_Instance& theInstance, TextId thePath)
  {
    if (!theInstance.HasTransformation())
    {
      return false;
    }
    if (Applies (N::IdentityTransformationDropped)
     && Algo_Transform::IsIdentity (theInstance.Transformation().ToOCC()))
    {
      Note (N::IdentityTransformationDropped, thePath, "identity transformation dropped");
      return false;
    }
    return true;
  }

  void Part (const ModelData_Part& thePart, ModelXDE_OutlineNode& theNode)
  {
    const ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    if (aRep.IsNull())
    {
      theNode.myLine += " no brep";
      theNode.myFields.push_back ({ "bodies", "no brep", {} });
      return;
    }
    const ModelData_BodyList aBodies = aRep.Get();
    std::string aText;
    for (size_t anIndex = 0; anIndex < aBodies.Size(); ++anIndex)
    {
      const TopoDS_Shape aBody = aBodies.Element (anIndex).ToOCC();
      aText += std::string (" ") + ShapeTypeName (aBody.ShapeType()) + "(f" + Number (Count (aBody, TopAbs_FACE))
             + " e" + Number (Count (aBody, TopAbs_EDGE)) + " v" + Number (Count (aBody, TopAbs_VERTEX)) + ")";
    }
    theNode.myLine.append (" bodies:").append (aText);
    theNode.myFields.push_back ({ "bodies", aText.empty() ? "none" : aText.substr (1), {} });
    if (Applies (N::StepBodiesRebuilt) && !aText.empty())
    {
      Note (N::StepBodiesRebuilt, theNode.myPath, "bodies compared by their faces only");
      theNode.myFields.back().myValue = Number (Count (aBodies.ToOCC(), TopAbs_FACE)) + " faces";
    }
    myIsPartHidden = !thePart.IsVisible();
    Subshapes (aRep, aBodies.ToOCC(), theNode);
    if (Applies (N::StepEdgeCompounds) && Count (aBodies.ToOCC(), TopAbs_FACE) == 0 && Count (aBodies.ToOCC(), TopAbs_EDGE) == 1)
    {
      ColourOfTheOnlyEdge (theNode);
    }
  }

  //! Under StepEdgeCompounds, a part made of one edge whose only styled sub-shape is that edge
  //! takes its colour: the STEP reader puts the style of the part's whole set of curves on the
  //! part.
  void ColourOfTheOnlyEdge (ModelXDE_OutlineNode& thePart)
  {
    ModelXDE_OutlineField* aPartColour = FieldOf (thePart, "color");
    if (aPartColour == nullptr || aPartColour->myValue != "none" || thePart.myChildren.size() != 1
     || thePart.myChildren.front().myKind != "sub-shape")
    {
      return;
    }
    ModelXDE_OutlineNode&  anEdge       = thePart.myChildren.front();
    ModelXDE_OutlineField* anEdgeColour = FieldOf (anEdge, "color");
    if (anEdgeColour == nullptr || anEdgeColour->myValue == "none")
    {
      return;
    }
    Note (N::StepEdgeCompounds, thePart.myPath, "the colour of its only edge comes back on the part");
    *aPartColour = *anEdgeColour;
    const bool isBare = FieldOf (anEdge, "name")->myValue == "\"\"" && FieldOf (anEdge, "visibility")->myValue == "visible"
                     && FieldOf (anEdge, "layers")->myValue == "none";
    if (isBare)
    {
      thePart.myChildren.clear();
    }
    else
    {
      anEdgeColour->myValue = "none";
      anEdgeColour->myShown.clear();
    }
  }

  static ModelXDE_OutlineField* FieldOf (ModelXDE_OutlineNode& theNode, const char* theName)
  {
    for (ModelXDE_OutlineField& aField : theNode.myFields)
    {
      if (std::strcmp (aField.myName, theName) == 0)
      {
        return &aField;
      }
    }
    return nullptr;
  }

  //! One node per sub-shape that carries something after the normalisations, identified by
  //! its type and its index among the sub-shapes of that type of the part's bodies; one that
  //! is no sub-shape of the bodies by "?" and its rank among those of its type.
  void Subshapes (const ModelData_BRepRepresentation& theRep, const TopoDS_Shape& theBodies, ModelXDE_OutlineNode& theNode)
  {
    std::vector<ModelXDE_OutlineNode> aSubshapes;
    // By shape type: the bodies' sub-shapes of that type, made when first needed, and how
    // many sub-shapes of that type were not among them.
    std::array<TopTools_IndexedMapOfShape, TopAbs_SHAPE + 1> aMaps;
    std::array<int, TopAbs_SHAPE + 1>                        anOutside {};
    for (ModelData_BRepRepresentation::SubshapeIterator aSub (theRep); aSub.HasNext();)
    {
      const ModelData_Shape  aShape = aSub.Next();
      const TopoDS_Shape     aKeyed = KeyedShape (aShape.ToOCC());
      const TopAbs_ShapeEnum aType  = aKeyed.ShapeType();
      TopTools_IndexedMapOfShape& aMap = aMaps[static_cast<size_t> (aType)];
      if (aMap.IsEmpty())
      {
        TopExp::MapShapes (theBodies, aType, aMap);
      }
      const int anIndex = aMap.FindIndex (aKeyed);
      const int aKey    = anIndex != 0 ? anIndex : -(++anOutside[static_cast<size_t> (aType)]);
      const std::string aText = std::string (ShapeTypeName (aType)) + " " + (anIndex != 0 ? Number (anIndex) : "?" + Number (-aKey));
      ModelXDE_OutlineNode aNode;
      aNode.myPath        = Append (theNode.myPath, std::string ("/").append (aText));
      aNode.myPosition    = Append (theNode.myPosition, std::string ("/").append (aText));
      aNode.myKind        = "sub-shape";
      aNode.mySubshapeKey = { static_cast<int> (aType), aKey };
      aNode.mySummary     = "sub-shape " + aText;
      if (Subshape (theRep, aShape, aNode))
      {
        if (!aKeyed.IsSame (aShape.ToOCC()) || IsFreeEdge (aShape.ToOCC(), theBodies))
        {
          Note (N::StepEdgeCompounds, aNode.myPath, "free edge compared as the compound holding it");
        }
        aSubshapes.push_back (std::move (aNode));
      }
    }
    std::stable_sort (aSubshapes.begin(), aSubshapes.end(),
                      [] (const ModelXDE_OutlineNode& theLeft, const ModelXDE_OutlineNode& theRight) {
                        return theLeft.mySubshapeKey < theRight.mySubshapeKey; });
    for (ModelXDE_OutlineNode& aSubshape : aSubshapes)
    {
      theNode.myChildren.push_back (std::move (aSubshape));
    }
  }

  //! The shape a sub-shape is identified by: itself, or under StepEdgeCompounds the edge that
  //! a compound holding only that edge holds, as the STEP reader gives back a styled free
  //! edge of a part made of edges.
  TopoDS_Shape KeyedShape (const TopoDS_Shape& theShape) const
  {
    if (!Applies (N::StepEdgeCompounds) || theShape.ShapeType() != TopAbs_COMPOUND || theShape.NbChildren() != 1)
    {
      return theShape;
    }
    const TopoDS_Iterator aChild (theShape);
    return aChild.Value().ShapeType() == TopAbs_EDGE ? aChild.Value() : theShape;
  }

  //! True under StepEdgeCompounds for an edge of the bodies that no face of them holds.
  bool IsFreeEdge (const TopoDS_Shape& theShape, const TopoDS_Shape& theBodies) const
  {
    if (!Applies (N::StepEdgeCompounds) || theShape.ShapeType() != TopAbs_EDGE)
    {
      return false;
    }
    for (TopExp_Explorer aFace (theBodies, TopAbs_FACE); aFace.More(); aFace.Next())
    {
      for (TopExp_Explorer anEdge (aFace.Current(), TopAbs_EDGE); anEdge.More(); anEdge.Next())
      {
        if (anEdge.Current().IsSame (theShape))
        {
          return false;
        }
      }
    }
    return true;
  }

  //! Fills a sub-shape's node; false when the normalisations leave nothing on it.
  bool Subshape (const ModelData_BRepRepresentation& theRep, const ModelData_Shape& theShape, ModelXDE_OutlineNode& theNode)
  {
    const bool isShown = Visible (SubshapeVisibility (theRep, theShape, theNode.myPath), theNode.myPath);
    LayerIndices           aLayers;
    std::vector<LayerName> anOutside;
    if (theRep.NumberOfLayers (theShape) != 0 && Applies (N::SubshapeLayersDropped))
    {
      Note (N::SubshapeLayersDropped, theNode.myPath, Number (theRep.NumberOfLayers (theShape)) + " layers dropped");
    }
    else
    {
      SubshapeLayers (theRep, theShape, aLayers, anOutside);
    }
    const bool hasColour = !theRep.Appearance (theShape).IsNull();
    NoteTrimmed (theRep.Name (theShape).ToUTF8(), false, theNode.myPath);
    std::string aName = Trimmed (theRep.Name (theShape).ToUTF8(), false);
    if (aName.empty() && !hasColour && isShown && aLayers.empty() && anOutside.empty())
    {
      return false;
    }
    if (aName.empty() && Applies (N::EmptySubshapeNameUnnamed))
    {
      Note (N::EmptySubshapeNameUnnamed, theNode.myPath, "empty sub-shape name written as \"unnamed\"");
      aName = "unnamed";
    }
    if (!aName.empty() && Applies (N::StepSubshapeNamesDropped))
    {
      Note (N::StepSubshapeNamesDropped, theNode.myPath, "sub-shape name dropped");
      aName.clear();
      if (!hasColour && isShown && aLayers.empty() && anOutside.empty())
      {
        return false;
      }
    }
    const ColourText aColour = Colour (theRep.Appearance (theShape), theNode.myPath);
    const ModelXDE_OutlineField aLayersField = LayersField (aLayers, anOutside);
    const std::string aNamed = aName.empty() ? std::string() : std::string (" ") + Quoted (aName);
    // Subshapes() set the summary to the sub-shape's type and index, which the name follows.
    theNode.mySummary += aNamed;
    theNode.myLine    = std::string ("sub-shape").append (aNamed).append (aColour.myDump)
                      + (aLayers.empty() && anOutside.empty() ? std::string() : std::string (" layers: ") + aLayersField.myShown)
                      + (isShown ? "" : " hidden");
    theNode.myFields  = { { "name", Quoted (aName), {} },
                          { "color", aColour.myExact, {} },
                          { "visibility", isShown ? "visible" : "hidden", {} },
                          aLayersField };
    return true;
  }

  //! The sub-shape's visibility as a STEP file keeps it, when that normalisation applies: its
  //! own hidden flag is lost, and a coloured sub-shape of a hidden part comes back hidden.
  bool SubshapeVisibility (const ModelData_BRepRepresentation& theRep, const ModelData_Shape& theShape,
                           TextId thePath)
  {
    const bool isVisible = theRep.IsVisible (theShape);
    if (!Applies (N::StepVisibilityOfStyledShapesOnly))
    {
      return isVisible;
    }
    const bool isStepVisible = !(myIsPartHidden && !theRep.Appearance (theShape).IsNull());
    if (isStepVisible != isVisible)
    {
      Note (N::StepVisibilityOfStyledShapesOnly, thePath,
            isStepVisible ? "hidden flag of a sub-shape dropped" : "hidden with its hidden part");
    }
    return isStepVisible;
  }

  void SubshapeLayers (const ModelData_BRepRepresentation& theRep, const ModelData_Shape& theShape,
                       LayerIndices& theLayers, std::vector<LayerName>& theOutside) const
  {
    for (size_t anIndex = 0; anIndex < theRep.NumberOfLayers (theShape); ++anIndex)
    {
      const ModelData_Layer aLayer = theRep.Layer (theShape, anIndex);
      const auto aKept = myLayers.myIndex.find (aLayer.BaseHandle());
      if (aKept == myLayers.myIndex.end() || aKept->second == THE_DROPPED_LAYER)
      {
        theOutside.push_back (LayerName { aLayer.Name().ToUTF8() });
      }
      else if (std::find (theLayers.begin(), theLayers.end(), aKept->second) == theLayers.end())
      {
        theLayers.push_back (aKept->second);
      }
    }
  }

  void Layers (const ModelData_Model& theModel)
  {
    for (ModelData_Model::LayerIterator aLayer (theModel); aLayer.HasNext();)
    {
      const ModelData_Layer aNext  = aLayer.Next();
      const LayerIndex      anIndex = myLayers.myIndex.at (aNext.BaseHandle());
      if (anIndex == THE_DROPPED_LAYER)
      {
        Note (N::StepEmptyLayersDropped, std::string ("layer ") + Quoted (aNext.Name().ToUTF8()), "layer holding nothing dropped");
        continue;
      }
      if (static_cast<size_t> (anIndex) != myOutline.myLayers.size())
      {
        Note (N::LayersOfOneNameMerged, std::string ("layer ") + Quoted (aNext.Name().ToUTF8()), "merged into the first layer of its name");
        continue;
      }
      myOutline.myLayers.push_back (Layer (aNext, myOutline.myLayers.size()));
    }
  }

  ModelXDE_OutlineNode Layer (const ModelData_Layer& theLayer, size_t theIndex)
  {
    ModelXDE_OutlineNode aNode;
    aNode.myPath     = Append (ModelXDE_OutlineTexts::THE_EMPTY, std::string ("layer[") + Number (theIndex) + "]");
    aNode.myPosition = aNode.myPath;
    aNode.myKind     = "layer";
    aNode.mySummary  = std::string ("layer ") + Quoted (theLayer.Name().ToUTF8());
    aNode.myLine     = Quoted (theLayer.Name().ToUTF8());
    bool        isVisible = theLayer.IsVisible();
    std::string anOutside;
    if (Applies (N::LayerContentsDropped))
    {
      if (!isVisible || theLayer.NumberOfElements() != 0)
      {
        Note (N::LayerContentsDropped, aNode.myPath,
              std::string ("visibility and ") + Number (theLayer.NumberOfElements()) + " elements dropped");
      }
      isVisible = true;
      aNode.myLine += " visible";
    }
    else
    {
      aNode.myLine += isVisible ? " visible" : " hidden";
      for (ModelData_Layer::ElementIterator anElement (theLayer); anElement.HasNext();)
      {
        const ModelData_SceneGraphElement aMember = anElement.Next();
        const auto aDropped = myDropped.find (aMember.BaseHandle());
        if (aDropped != myDropped.end() && myFirstUses.count (aMember.BaseHandle()) == 0)
        {
          Note (aDropped->second, aNode.myPath, std::string ("dropped element ") + Quoted (NameOf (aMember)) + " left out");
          continue;
        }
        const auto aFirst = myFirstUses.find (aMember.BaseHandle());
        if (aFirst != myFirstUses.end())
        {
          aNode.myLinePaths.emplace_back (aNode.myLine.size(), aFirst->second.myPath);
          continue;
        }
        if (Applies (N::LayerMembersOutsideGraphDropped))
        {
          Note (N::LayerMembersOutsideGraphDropped, aNode.myPath, std::string ("element ") + Quoted (NameOf (aMember)) + " outside the graph left out");
          continue;
        }
        aNode.myLine.append (" {outside the graph: ").append (NameOf (aMember)).append ("}");
        anOutside.append (anOutside.empty() ? "" : ", ").append (Quoted (NameOf (aMember)));
      }
    }
    aNode.myFields = { { "name", Quoted (theLayer.Name().ToUTF8()), {} },
                       { "visibility", isVisible ? "visible" : "hidden", {} },
                       { "members", anOutside.empty() ? std::string ("none") : std::string ("outside the graph: ") + anOutside, {} } };
    return aNode;
  }

private:
  const ModelXDE_Normalisations&  myNormalisations;
  ModelXDE_ModelOutline&          myOutline;
  LayerPlan                       myLayers;
  HandleMap<int>                  myIds;
  HandleMap<FirstUse>             myFirstUses;
  HandleSet                       myUsedInside;     //!< referred to inside assemblies
  HandleSet                       myWalked;         //!< assemblies looked into
  HandleSet                       myRoots;          //!< root elements written
  HandleSet                       mySubshapeLayers; //!< layers that hold a sub-shape
  bool                            myIsPartHidden = false; //!< of the part whose sub-shapes are outlined
  HandleMap<N>                    myDropped; //!< elements a normalisation dropped, with it

  //! An assembly or instance whose contents are being outlined.
  struct BuildFrame
  {
    ModelXDE_OutlineNode*       myNode;
    ModelData_SceneGraphElement myElement;
    size_t                      myNext  = 0; //!< instances looked at; 1 once an instance's reference was
    size_t                      myIndex = 0; //!< instances kept
  };
  std::vector<BuildFrame> myFrames;
};

//! Writes the nodes and what is below them, each node before its children.
void DumpNodes (const ModelXDE_ModelOutline& theOutline, const std::vector<ModelXDE_OutlineNode>& theNodes,
                std::ostringstream& theOut)
{
  std::vector<const ModelXDE_OutlineNode*> aPending;
  for (auto aNode = theNodes.rbegin(); aNode != theNodes.rend(); ++aNode)
  {
    aPending.push_back (&*aNode);
  }
  while (!aPending.empty())
  {
    const ModelXDE_OutlineNode& aNode = *aPending.back();
    aPending.pop_back();
    theOut << theOutline.Text (aNode.myPath) << ' ';
    size_t aWritten = 0;
    for (const auto& aPath : aNode.myLinePaths)
    {
      theOut.write (aNode.myLine.data() + aWritten, static_cast<std::streamsize> (aPath.first - aWritten));
      theOut << " {" << theOutline.Text (aPath.second) << '}';
      aWritten = aPath.first;
    }
    theOut.write (aNode.myLine.data() + aWritten, static_cast<std::streamsize> (aNode.myLine.size() - aWritten));
    theOut << '\n';
    for (auto aChild = aNode.myChildren.rbegin(); aChild != aNode.myChildren.rend(); ++aChild)
    {
      aPending.push_back (&*aChild);
    }
  }
}

} // namespace

ModelXDE_ModelOutline::ModelXDE_ModelOutline (const ModelData_Model&         theModel,
                                              const ModelXDE_Normalisations& theNormalisations)
{
  OutlineBuilder (theNormalisations, *this).Build (theModel);
}

ModelXDE_ModelOutline::~ModelXDE_ModelOutline()
{
  std::vector<ModelXDE_OutlineNode> aPending = std::move (myRoots);
  while (!aPending.empty())
  {
    ModelXDE_OutlineNode aNode = std::move (aPending.back());
    aPending.pop_back();
    for (ModelXDE_OutlineNode& aChild : aNode.myChildren)
    {
      aPending.push_back (std::move (aChild));
    }
  }
}

std::string ModelXDE_ModelOutline::Dump() const
{
  std::ostringstream anOut;
  DumpNodes (*this, myRoots, anOut);
  DumpNodes (*this, myLayers, anOut);
  return anOut.str();
}

} // namespace internal
} // namespace quorin
