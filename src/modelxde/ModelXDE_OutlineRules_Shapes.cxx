// Copyright (c) QuorinXDE developers.

#include <impl/Algo_Transform.hxx>
#include <impl/ModelXDE_OutlineRules.hxx>

#include <ModelData_Transformation.hxx>

#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorin {
namespace internal {

namespace {

using N = ModelXDE_Normalisation;
using F = ModelXDE_OutlineFormat;

//! The value with the given number of significant digits.
double Rounded (double theValue, int theDigits)
{
  char aBuffer[64];
  std::snprintf (aBuffer, sizeof (aBuffer), "%.*g", theDigits, theValue);
  return std::strtod (aBuffer, nullptr);
}

//! The placement as compared after a trip through STEP: each value at 10 significant
//! digits, and a value below 1e-12 of its column's scale (the rotation's scale, or the
//! length of the translation and at least 1) as 0: near zero a relative rounding keeps the
//! noise that the file's 13 digits leave (2.7e-31 against -1.7e-30).
F::Placement StepRounded (const gp_Trsf& theTrsf)
{
  const double aScale       = std::abs (theTrsf.ScaleFactor());
  const double aTranslation = std::max (1.0, theTrsf.TranslationPart().Modulus());
  F::Placement aValues      = F::ValuesOf (theTrsf);
  for (size_t anIndex = 0; anIndex < aValues.size(); ++anIndex)
  {
    const double aBound = 1.0e-12 * (anIndex % 4 == 3 ? aTranslation : aScale);
    aValues[anIndex]    = std::abs (aValues[anIndex]) < aBound ? 0.0 : Rounded (aValues[anIndex], 10);
  }
  return aValues;
}

ModelXDE_OutlineField* FieldOf (ModelXDE_OutlineNode& theNode, const char* theName)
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

} // namespace

bool ModelXDE_OutlineRules::HasTransformation (const ModelData_Instance& theInstance, TextId thePath)
{
  if (!theInstance.HasTransformation())
  {
    return false;
  }
  if (Applies (N::IdentityTransformationDropped) && Algo_Transform::IsIdentity (theInstance.Transformation().ToOCC()))
  {
    Note (N::IdentityTransformationDropped, thePath, "identity transformation dropped");
    return false;
  }
  return true;
}

std::string ModelXDE_OutlineRules::ComparedPlacement (const gp_Trsf& theTrsf, const std::string& thePlacement, TextId thePath)
{
  if (!Applies (N::StepPlacementsRounded))
  {
    return thePlacement;
  }
  std::string aRounded = F::PlacementText (StepRounded (theTrsf));
  if (aRounded == thePlacement)
  {
    return thePlacement;
  }
  Note (N::StepPlacementsRounded, thePath, "placement compared at 10 significant digits");
  return aRounded;
}

//! Open CASCADE's binary and XML storages write the 12 values (XML with 15 significant
//! digits) and rebuild the transformation from them with gp_Trsf::SetValues, which takes the
//! cube root of the determinant as the scale and orthogonalises the rotation. That is an
//! exact replay, not a tolerance.
std::string ModelXDE_OutlineRules::RebuiltPlacement (const gp_Trsf& theTrsf, const std::string& thePlacement, TextId thePath)
{
  const bool isXml = Applies (N::XmlPlacementsRounded);
  if (!isXml && !Applies (N::XbfPlacementsRebuilt))
  {
    return std::string();
  }
  F::Placement aValues = F::ValuesOf (theTrsf);
  for (double& aValue : aValues)
  {
    aValue = isXml ? Rounded (aValue, 15) : aValue;
  }
  gp_Trsf aRebuilt;
  try
  {
    aRebuilt.SetValues (aValues[0], aValues[1], aValues[2], aValues[3], aValues[4], aValues[5], aValues[6], aValues[7],
                        aValues[8], aValues[9], aValues[10], aValues[11]);
  }
  catch (const Standard_Failure&)
  {
    // A singular matrix is stored as no transformation can be rebuilt from it.
    return std::string();
  }
  std::string aText = F::PlacementText (F::ValuesOf (aRebuilt));
  if (aText == thePlacement)
  {
    return std::string();
  }
  Note (isXml ? N::XmlPlacementsRounded : N::XbfPlacementsRebuilt, thePath,
        isXml ? "placement compared also as the XML storage rebuilds it"
              : "placement compared also as the binary storage rebuilds it");
  return aText;
}

void ModelXDE_OutlineRules::CompareBodies (const TopoDS_Shape& theBodies, ModelXDE_OutlineField& theField, TextId thePath)
{
  if (Applies (N::StepBodiesRebuilt) && theField.myValue != "none")
  {
    Note (N::StepBodiesRebuilt, thePath, "bodies compared by their faces only");
    theField.myValue = F::Number (F::Count (theBodies, TopAbs_FACE)) + " faces";
  }
}

//! The STEP reader gives back a styled free edge of a part made of edges as a compound
//! holding it.
TopoDS_Shape ModelXDE_OutlineRules::KeyedShape (const TopoDS_Shape& theShape) const
{
  if (!Applies (N::StepEdgeCompounds) || theShape.ShapeType() != TopAbs_COMPOUND || theShape.NbChildren() != 1)
  {
    return theShape;
  }
  const TopoDS_Iterator aChild (theShape);
  return aChild.Value().ShapeType() == TopAbs_EDGE ? aChild.Value() : theShape;
}

//! True under StepEdgeCompounds for an edge of the bodies that no face of them holds.
bool ModelXDE_OutlineRules::IsFreeEdge (const TopoDS_Shape& theShape, const TopoDS_Shape& theBodies)
{
  if (!Applies (N::StepEdgeCompounds) || theShape.ShapeType() != TopAbs_EDGE)
  {
    return false;
  }
  if (!myFaceEdgesOf.IsSame (theBodies))
  {
    myFaceEdgesOf = theBodies;
    myFaceEdges.Clear();
    for (TopExp_Explorer aFace (theBodies, TopAbs_FACE); aFace.More(); aFace.Next())
    {
      TopExp::MapShapes (aFace.Current(), TopAbs_EDGE, myFaceEdges);
    }
  }
  return !myFaceEdges.Contains (theShape);
}

void ModelXDE_OutlineRules::NoteEdgeCompound (const TopoDS_Shape& theKeyed,
                                              const TopoDS_Shape& theShape,
                                              const TopoDS_Shape& theBodies,
                                              TextId              thePath)
{
  if (!theKeyed.IsSame (theShape) || IsFreeEdge (theShape, theBodies))
  {
    Note (N::StepEdgeCompounds, thePath, "free edge compared as the compound holding it");
  }
}

//! The STEP reader puts the style of the part's whole set of curves on the part: a part made
//! of one edge whose only styled sub-shape is that edge takes its colour.
void ModelXDE_OutlineRules::ColourOfTheOnlyEdge (const TopoDS_Shape& theBodies, ModelXDE_OutlineNode& thePart)
{
  if (!Applies (N::StepEdgeCompounds) || F::Count (theBodies, TopAbs_FACE) != 0 || F::Count (theBodies, TopAbs_EDGE) != 1)
  {
    return;
  }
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
  *aPartColour      = *anEdgeColour;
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

bool ModelXDE_OutlineRules::DropsSubshapeLayers (const ModelData_BRepRepresentation& theRep,
                                                 const ModelData_Shape&              theShape,
                                                 TextId                              thePath)
{
  if (theRep.NumberOfLayers (theShape) == 0 || !Applies (N::SubshapeLayersDropped))
  {
    return false;
  }
  Note (N::SubshapeLayersDropped, thePath, F::Number (theRep.NumberOfLayers (theShape)) + " layers dropped");
  return true;
}

bool ModelXDE_OutlineRules::SubshapeName (std::string& theName, TextId thePath)
{
  if (theName.empty() && Applies (N::EmptySubshapeNameUnnamed))
  {
    Note (N::EmptySubshapeNameUnnamed, thePath, "empty sub-shape name written as \"unnamed\"");
    theName = "unnamed";
  }
  if (theName.empty() || !Applies (N::StepSubshapeNamesDropped))
  {
    return false;
  }
  Note (N::StepSubshapeNamesDropped, thePath, "sub-shape name dropped");
  theName.clear();
  return true;
}

} // namespace internal
} // namespace quorin
