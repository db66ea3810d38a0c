// Copyright (c) QuorinXDE developers.

#include <QuorinTest_DocumentBuilder.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_Location.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <stdexcept>

namespace quorin {
namespace test {

// Builds an XCAF document through the shape, colour and layer tools of its main label. Shape
// labels come first, components and references then link them, and the styling calls put names,
// colours and layers on the labels. Functions that style a label hand it back, so calls can be
// nested, and an optional name is set only when it is not null. Components go in without a
// recomputation of the assembly compounds, so Update() belongs after the last of them.
Quantity_Color Srgb (double theRed, double theGreen, double theBlue)
{
  return Quantity_Color (theRed, theGreen, theBlue, Quantity_TOC_sRGB);
}

TopLoc_Location Translation (double theX, double theY, double theZ)
{
  gp_Trsf aTrsf;
  aTrsf.SetTranslation (gp_Vec (theX, theY, theZ));
  return TopLoc_Location (aTrsf);
}

// The guard is the first member, so it has saved the naming flag before this body creates the
// document. The three tools belong to that document and are fetched only once it exists.
DocumentBuilder::DocumentBuilder()
{
  internal::BaseXDE_DocModelImpl::CreateDocument (myDocument);
  myShapes = XCAFDoc_DocumentTool::ShapeTool (myDocument->Main());
  myColors = XCAFDoc_DocumentTool::ColorTool (myDocument->Main());
  myLayers = XCAFDoc_DocumentTool::LayerTool (myDocument->Main());
}

// The document is closed while the tool handles are still held. Members go in reverse order of
// declaration, so the guard restores the naming flag last, after the close.
DocumentBuilder::~DocumentBuilder()
{
  CloseDocument (myDocument);
}

TDF_Label DocumentBuilder::Part (const TopoDS_Shape& theShape, const char* theName)
{
  // False keeps a compound as one simple part; with true the tool would split it into an assembly
  // with components.
  const TDF_Label aLabel = myShapes->AddShape (theShape, Standard_False);
  return theName != nullptr ? Name (aLabel, theName) : aLabel;
}

TDF_Label DocumentBuilder::Box (const char* theName, double theSize)
{
  return Part (BRepPrimAPI_MakeBox (theSize, theSize, theSize).Shape(), theName);
}

TDF_Label DocumentBuilder::Assembly (const char* theName)
{
  // NewShape() would give a plain compound part until a component is added.
  TopoDS_Compound anEmpty;
  BRep_Builder().MakeCompound (anEmpty);
  // True makes the tool treat the empty compound as an assembly, which is what lets Component()
  // add to it.
  const TDF_Label aLabel = myShapes->AddShape (anEmpty, Standard_True);
  return theName != nullptr ? Name (aLabel, theName) : aLabel;
}

TDF_Label DocumentBuilder::Component (const TDF_Label&       theAssembly,
                                      const TDF_Label&       theReferred,
                                      const TopLoc_Location& theLocation,
                                      const char*            theName)
{
  const TDF_Label aLabel = myShapes->AddComponent (theAssembly, theReferred, theLocation);
  // The tool answers a target it cannot add to with a null label. Throwing here stops the test at
  // the wrong call and not at a later use of that label.
  if (aLabel.IsNull())
  {
    throw std::invalid_argument ("DocumentBuilder::Component: not an assembly");
  }
  return theName != nullptr ? Name (aLabel, theName) : aLabel;
}

TDF_Label DocumentBuilder::Reference (const TDF_Label&       theReferred,
                                      const TopLoc_Location& theLocation,
                                      const char*            theName)
{
  // The new label sits directly under the shape tool's own label, where top-level shapes live. It
  // gets no shape of its own, only the location and link that Refer() sets.
  const TDF_Label aLabel = TDF_TagSource::NewChild (myShapes->Label());
  Refer (aLabel, theReferred, theLocation);
  return theName != nullptr ? Name (aLabel, theName) : aLabel;
}

// The link is a pair of tree nodes under the shape reference GUID: the referred shape's node is
// the father and each user's node is a child. One shape can therefore have many users, while a
// label refers to one shape at a time. Nothing here looks for cycles.
const TDF_Label& DocumentBuilder::Refer (const TDF_Label&       theLabel,
                                         const TDF_Label&       theReferred,
                                         const TopLoc_Location& theLocation)
{
  XCAFDoc_Location::Set (theLabel, theLocation);
  const opencascade::handle<TDataStd_TreeNode> aReferred  = TDataStd_TreeNode::Set (theReferred, XCAFDoc::ShapeRefGUID());
  const opencascade::handle<TDataStd_TreeNode> aReference = TDataStd_TreeNode::Set (theLabel, XCAFDoc::ShapeRefGUID());
  // Set() returns the node the label already has, which may still hang under an earlier shape. It
  // must be detached before it is appended elsewhere, or the old father's child list would be left
  // inconsistent; for a node without a father this does nothing.
  aReference->Remove();
  aReferred->Append (aReference);
  return theLabel;
}

TDF_Label DocumentBuilder::Face (const TDF_Label& thePart, int theIndex, const char* theName)
{
  const TopoDS_Shape aShape = XCAFDoc_ShapeTool::GetShape (thePart);
  TopExp_Explorer    aFace (aShape, TopAbs_FACE);
  // The explorer starts on face 1, so index 3 takes two steps. An index below 1 also gives the
  // first face. The test of More() keeps Next() from being called past the end: for a box, index 7
  // uses up the six faces and then throws.
  for (int anIndex = 1; anIndex < theIndex && aFace.More(); ++anIndex)
  {
    aFace.Next();
  }
  if (!aFace.More())
  {
    throw std::out_of_range ("DocumentBuilder::Face: the part has fewer faces");
  }
  const TDF_Label aLabel = myShapes->AddSubShape (thePart, aFace.Current());
  return theName != nullptr ? Name (aLabel, theName) : aLabel;
}

const TDF_Label& DocumentBuilder::Name (const TDF_Label& theLabel, const char* theName)
{
  // True has the text decoded as UTF-8, so names outside ASCII keep their characters.
  TDataStd_Name::Set (theLabel, TCollection_ExtendedString (theName, Standard_True));
  return theLabel;
}

const TDF_Label& DocumentBuilder::Color (const TDF_Label&      theLabel,
                                         const Quantity_Color& theColor,
                                         XCAFDoc_ColorType     theKind)
{
  myColors->SetColor (theLabel, theColor, theKind);
  return theLabel;
}

TDF_Label DocumentBuilder::SHUO (std::initializer_list<TDF_Label> thePath,
                                 const Quantity_Color&            theColor,
                                 XCAFDoc_ColorType                theKind)
{
  TDF_LabelSequence aPath;
  for (const TDF_Label& aComponent : thePath)
  {
    aPath.Append (aComponent);
  }
  opencascade::handle<XCAFDoc_GraphNode> aSHUO;
  if (!myShapes->SetSHUO (aPath, aSHUO))
  {
    throw std::invalid_argument ("DocumentBuilder::SHUO: not a path of components");
  }
  // Color() returns a reference to this local label; the return by value copies it before the
  // local goes.
  const TDF_Label aLabel = aSHUO->Label();
  return Color (aLabel, theColor, theKind);
}

const TDF_Label& DocumentBuilder::Invisible (const TDF_Label& theLabel)
{
  myColors->SetVisibility (theLabel, Standard_False);
  return theLabel;
}

TDF_Label DocumentBuilder::Layer (const char* theName, bool theVisible)
{
  const TDF_Label aLayer = myLayers->AddLayer (TCollection_ExtendedString (theName, Standard_True));
  myLayers->SetVisibility (aLayer, theVisible);
  return aLayer;
}

const TDF_Label& DocumentBuilder::OnLayer (const TDF_Label& theLabel, const TDF_Label& theLayer)
{
  // The tool's default keeps the layers the label is already on, so two calls with different
  // layers put it on both.
  myLayers->SetLayer (theLabel, theLayer);
  return theLabel;
}

void DocumentBuilder::Update()
{
  myShapes->UpdateAssemblies();
}

} // namespace test
} // namespace quorin
