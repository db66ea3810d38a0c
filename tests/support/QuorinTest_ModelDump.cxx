// Copyright (c) QuorinXDE developers.

#include <QuorinTest_ModelDump.hxx>

#include <Algo_Transform.hxx>

#include <ModelData_Appearance.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Transformation.hxx>

#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace quorin {
namespace test {

namespace {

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

int Count (const TopoDS_Shape& theShape, TopAbs_ShapeEnum theType)
{
  TopTools_IndexedMapOfShape aMap;
  TopExp::MapShapes (theShape, theType, aMap);
  return aMap.Extent();
}

//! Writes one model; see DumpModel().
class ModelDumper
{
public:
  ModelDumper (const ModelNormalisations& theNormalisations, std::vector<std::string>* theApplied)
  : myNormalisations (theNormalisations), myApplied (theApplied) {}

  std::string Dump (const ModelData_Model& theModel)
  {
    for (ModelData_Model::ElementIterator aRoot (theModel); aRoot.HasNext();)
    {
      CollectUsesInside (aRoot.Next());
    }
    size_t anIndex = 0;
    for (ModelData_Model::ElementIterator aRoot (theModel); aRoot.HasNext();)
    {
      anIndex += Root (aRoot.Next(), anIndex) ? 1 : 0;
    }
    anIndex = 0;
    // Names are told apart by their code units, as the layer table does: two names that differ
    // only in unpaired surrogates read the same in UTF-8.
    std::set<std::u16string> aLayerNames;
    for (ModelData_Model::LayerIterator aLayer (theModel); aLayer.HasNext();)
    {
      const ModelData_Layer aNext = aLayer.Next();
      if (!aLayerNames.insert (aNext.Name().ToU16String()).second && Applies (ModelNormalisation::LayersOfOneNameMerged))
      {
        Note ("layer \"" + aNext.Name().ToUTF8() + "\"", "merged into the first layer of its name");
        continue;
      }
      Layer (aNext, anIndex++);
    }
    return myOut.str();
  }

private:
  bool Applies (ModelNormalisation theNormalisation) const
  {
    return myNormalisations.count (theNormalisation) != 0;
  }

  void Note (const std::string& thePath, const std::string& theChange)
  {
    if (myApplied != nullptr)
    {
      myApplied->push_back (thePath + ": " + theChange);
    }
  }

  //! Notes every element that an instance inside an assembly refers to, each assembly once.
  void CollectUsesInside (const ModelData_SceneGraphElement& theElement)
  {
    const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (theElement);
    const ModelData_Instance anInstance = ModelData_Instance::DownCast (theElement);
    if (!anInstance.IsNull())
    {
      CollectUsesInside (anInstance.Reference());
    }
    if (anAssembly.IsNull() || !myWalked.insert (anAssembly.BaseHandle()).second)
    {
      return;
    }
    for (ModelData_Assembly::InstanceIterator aChild (anAssembly); aChild.HasNext();)
    {
      const ModelData_SceneGraphElement aReference = aChild.Next().Reference();
      if (!aReference.IsNull())
      {
        myUsedInside.insert (aReference.BaseHandle());
        CollectUsesInside (aReference);
      }
    }
  }

  //! True when the element is a part that gets no label.
  static bool IsPartWithoutBRep (const ModelData_SceneGraphElement& theElement)
  {
    const ModelData_Part aPart = ModelData_Part::DownCast (theElement);
    return !aPart.IsNull() && (aPart.BRepRepresentation().IsNull() || aPart.BRepRepresentation().Get().IsNull());
  }

  //! Writes one root; false when the normalisations leave nothing of it.
  bool Root (const ModelData_SceneGraphElement& theRoot, size_t theIndex)
  {
    ModelData_SceneGraphElement anElement  = theRoot;
    const ModelData_Instance    anInstance = ModelData_Instance::DownCast (theRoot);
    if (!anInstance.IsNull() && Applies (ModelNormalisation::RootInstanceDropped))
    {
      Note (Segment (anInstance, theIndex), "root instance dropped");
      anElement = anInstance.Reference();
      if (anElement.IsNull())
      {
        return false;
      }
    }
    if (IsPartWithoutBRep (anElement) && Applies (ModelNormalisation::InstanceOfNothingDropped))
    {
      Note (Segment (anElement, theIndex), "root part without a B-rep dropped");
      return false;
    }
    const bool isUsed = myUsedInside.count (anElement.BaseHandle()) != 0
                     || !myRoots.insert (anElement.BaseHandle()).second;
    if (isUsed && Applies (ModelNormalisation::UsedRootDropped))
    {
      Note (Segment (anElement, theIndex), "root used elsewhere dropped");
      return false;
    }
    Element (anElement, Segment (anElement, theIndex));
    return true;
  }

  //! The element's name as written, after the normalisations.
  std::string NameOf (const ModelData_BaseObject& theObject)
  {
    const std::string aName = theObject.Name().ToUTF8();
    return aName.empty() && Applies (ModelNormalisation::EmptyNameUnnamed) ? "unnamed" : aName;
  }

  std::string Segment (const ModelData_BaseObject& theObject, size_t theIndex)
  {
    return NameOf (theObject) + "[" + std::to_string (theIndex) + "]";
  }

  void Element (const ModelData_SceneGraphElement& theElement, const std::string& thePath)
  {
    myOut << thePath << ' ';
    const auto aKnown = myIds.find (theElement.BaseHandle());
    if (aKnown != myIds.end())
    {
      myOut << "-> #" << aKnown->second << '\n';
      return;
    }
    const int anId = static_cast<int> (myIds.size()) + 1;
    myIds.emplace (theElement.BaseHandle(), anId);
    myPaths.emplace (theElement.BaseHandle(), thePath);
    if (theElement.Name().IsEmpty() && Applies (ModelNormalisation::EmptyNameUnnamed))
    {
      Note (thePath, "empty name written as \"unnamed\"");
    }
    switch (theElement.ElementType())
    {
      case ModelData_ET_Part:     Part (ModelData_Part::DownCast (theElement), anId, thePath); break;
      case ModelData_ET_Assembly: Assembly (ModelData_Assembly::DownCast (theElement), anId, thePath); break;
      case ModelData_ET_Instance: Instance (ModelData_Instance::DownCast (theElement), anId, thePath); break;
      case ModelData_ET_None:     myOut << "null\n"; break;
    }
  }

  void Header (const char* theKind, int theId, const ModelData_SceneGraphElement& theElement, const std::string& thePath)
  {
    myOut << theKind << " #" << theId << " \"" << NameOf (theElement) << "\"";
    myOut << Colour (theElement.Appearance(), thePath);
  }

  //! " colour=(r g b a)", or nothing without a colour.
  std::string Colour (const ModelData_Appearance& theAppearance, const std::string& thePath)
  {
    ModelData_Color aColour;
    if (theAppearance.IsNull() || !theAppearance.ToColor (aColour))
    {
      return std::string();
    }
    float anAlpha = aColour.A();
    if (anAlpha != 1.0f && Applies (ModelNormalisation::AlphaDropped))
    {
      Note (thePath, "alpha " + Fixed (anAlpha, 4) + " dropped");
      anAlpha = 1.0f;
    }
    return " colour=(" + Fixed (aColour.R(), 4) + ' ' + Fixed (aColour.G(), 4) + ' '
         + Fixed (aColour.B(), 4) + ' ' + Fixed (anAlpha, 4) + ')';
  }

  void Assembly (const ModelData_Assembly& theAssembly, int theId, const std::string& thePath)
  {
    Header ("assembly", theId, theAssembly, thePath);
    myOut << '\n';
    size_t anIndex = 0;
    for (ModelData_Assembly::InstanceIterator anInstance (theAssembly); anInstance.HasNext();)
    {
      const ModelData_Instance aChild = anInstance.Next();
      if ((aChild.Reference().IsNull() || IsPartWithoutBRep (aChild.Reference()))
       && Applies (ModelNormalisation::InstanceOfNothingDropped))
      {
        Note (thePath + "/" + Segment (aChild, anIndex), "instance of nothing dropped");
        continue;
      }
      Element (aChild, thePath + "/" + Segment (aChild, anIndex++));
    }
  }

  void Instance (const ModelData_Instance& theInstance, int theId, const std::string& thePath)
  {
    Header ("instance", theId, theInstance, thePath);
    if (HasTransformation (theInstance, thePath))
    {
      const gp_Trsf aTrsf = theInstance.Transformation().ToOCC();
      myOut << " trsf=(";
      for (int aRow = 1; aRow <= 3; ++aRow)
      {
        for (int aColumn = 1; aColumn <= 4; ++aColumn)
        {
          myOut << (aRow == 1 && aColumn == 1 ? "" : " ") << Fixed (aTrsf.Value (aRow, aColumn), 6);
        }
      }
      myOut << ')';
    }
    const ModelData_SceneGraphElement aReference = theInstance.Reference();
    if (aReference.IsNull())
    {
      myOut << " refers to nothing\n";
      return;
    }
    myOut << '\n';
    Element (aReference, thePath + "/" + NameOf (aReference));
  }

  //! True when the instance's transformation is written, after the normalisations.
  bool HasTransformation (const ModelData_Instance& theInstance, const std::string& thePath)
  {
    if (!theInstance.HasTransformation())
    {
      return false;
    }
    if (Applies (ModelNormalisation::IdentityTransformationDropped)
     && internal::Algo_Transform::IsIdentity (theInstance.Transformation().ToOCC()))
    {
      Note (thePath, "identity transformation dropped");
      return false;
    }
    return true;
  }

  void Part (const ModelData_Part& thePart, int theId, const std::string& thePath)
  {
    Header ("part", theId, thePart, thePath);
    const ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    if (aRep.IsNull())
    {
      myOut << " no brep\n";
      return;
    }
    const ModelData_BodyList aBodies = aRep.Get();
    myOut << " bodies:";
    for (size_t anIndex = 0; anIndex < aBodies.Size(); ++anIndex)
    {
      const TopoDS_Shape aBody = aBodies.Element (anIndex).ToOCC();
      myOut << ' ' << ShapeTypeName (aBody.ShapeType()) << "(f" << Count (aBody, TopAbs_FACE) << " e"
            << Count (aBody, TopAbs_EDGE) << " v" << Count (aBody, TopAbs_VERTEX) << ')';
    }
    myOut << '\n';
    SubShapes (aRep, aBodies.ToOCC(), thePath);
  }

  //! One line per named or coloured sub-shape, identified by its type and its index among the
  //! sub-shapes of that type of the part's bodies, in a stable order.
  void SubShapes (const ModelData_BRepRepresentation& theRep, const TopoDS_Shape& theBodies, const std::string& thePath)
  {
    std::vector<std::pair<std::pair<int, int>, std::string>> aLines;
    for (ModelData_BRepRepresentation::SubshapeIterator aSub (theRep); aSub.HasNext();)
    {
      const ModelData_Shape aShape = aSub.Next();
      const TopAbs_ShapeEnum aType = aShape.ToOCC().ShapeType();
      TopTools_IndexedMapOfShape aMap;
      TopExp::MapShapes (theBodies, aType, aMap);
      const int anIndex = aMap.FindIndex (aShape.ToOCC());
      std::ostringstream aLine;
      const std::string aSubPath = thePath + "/" + ShapeTypeName (aType) + " " + std::to_string (anIndex);
      aLine << aSubPath << " sub-shape";
      std::string aName = theRep.Name (aShape).ToUTF8();
      if (aName.empty() && Applies (ModelNormalisation::EmptySubshapeNameUnnamed))
      {
        Note (aSubPath, "empty sub-shape name written as \"unnamed\"");
        aName = "unnamed";
      }
      if (!aName.empty())
      {
        aLine << " \"" << aName << "\"";
      }
      aLine << Colour (theRep.Appearance (aShape), aSubPath);
      aLines.emplace_back (std::make_pair (static_cast<int> (aType), anIndex), aLine.str());
    }
    std::sort (aLines.begin(), aLines.end());
    for (const auto& aLine : aLines)
    {
      myOut << aLine.second << '\n';
    }
  }

  void Layer (const ModelData_Layer& theLayer, size_t theIndex)
  {
    const std::string aPath = "layer[" + std::to_string (theIndex) + "]";
    myOut << aPath << " \"" << theLayer.Name().ToUTF8() << "\"";
    if (Applies (ModelNormalisation::LayerContentsDropped))
    {
      if (!theLayer.IsVisible() || theLayer.NumberOfElements() != 0)
      {
        Note (aPath, "visibility and " + std::to_string (theLayer.NumberOfElements()) + " elements dropped");
      }
      myOut << " visible\n";
      return;
    }
    myOut << (theLayer.IsVisible() ? " visible" : " hidden");
    for (ModelData_Layer::ElementIterator anElement (theLayer); anElement.HasNext();)
    {
      const ModelData_SceneGraphElement aMember = anElement.Next();
      const auto aPath = myPaths.find (aMember.BaseHandle());
      myOut << " {" << (aPath != myPaths.end() ? aPath->second : "outside the graph: " + NameOf (aMember)) << '}';
    }
    myOut << '\n';
  }

private:
  const ModelNormalisations&                                             myNormalisations;
  std::vector<std::string>*                                              myApplied;
  std::ostringstream                                                     myOut;
  std::unordered_map<internal::Base_Handle, int, internal::Base_HandleHash>         myIds;
  std::unordered_map<internal::Base_Handle, std::string, internal::Base_HandleHash> myPaths;
  std::unordered_set<internal::Base_Handle, internal::Base_HandleHash> myUsedInside; //!< referred to inside assemblies
  std::unordered_set<internal::Base_Handle, internal::Base_HandleHash> myWalked;     //!< assemblies looked into
  std::unordered_set<internal::Base_Handle, internal::Base_HandleHash> myRoots;      //!< root elements written
};

std::vector<std::string> Lines (const std::string& theText)
{
  std::vector<std::string> aLines;
  std::istringstream       aStream (theText);
  for (std::string aLine; std::getline (aStream, aLine);)
  {
    aLines.push_back (aLine);
  }
  return aLines;
}

} // namespace

std::string DumpModel (const ModelData_Model&     theModel,
                       const ModelNormalisations& theNormalisations,
                       std::vector<std::string>*  theApplied)
{
  return ModelDumper (theNormalisations, theApplied).Dump (theModel);
}

ModelComparison CompareModels (const ModelData_Model&     theExpected,
                               const ModelData_Model&     theActual,
                               const ModelNormalisations& theNormalisations)
{
  ModelComparison                aResult;
  const std::vector<std::string> anExpected = Lines (DumpModel (theExpected, theNormalisations, &aResult.myNormalised));
  const std::vector<std::string> anActual   = Lines (DumpModel (theActual));
  const size_t aCommon = std::min (anExpected.size(), anActual.size());
  size_t anIndex = 0;
  while (anIndex < aCommon && anExpected[anIndex] == anActual[anIndex])
  {
    ++anIndex;
  }
  if (anIndex < aCommon || anExpected.size() != anActual.size())
  {
    aResult.myFirstDifference =
        "expected: " + (anIndex < anExpected.size() ? anExpected[anIndex] : std::string ("(nothing more)"))
      + "\n  actual: " + (anIndex < anActual.size() ? anActual[anIndex] : std::string ("(nothing more)"));
  }
  return aResult;
}

} // namespace test
} // namespace quorin
