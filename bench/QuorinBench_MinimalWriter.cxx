// Copyright (c) QuorinXDE developers.

#include <QuorinBench_MinimalWriter.hxx>

#include <Base_UTF16String.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_BodyList.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_Shape.hxx>
#include <ModelData_Transformation.hxx>

#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDataStd_UAttribute.hxx>
#include <TDocStd_Document.hxx>
#include <TNaming_Builder.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_Location.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace quorin {
namespace bench {

QuorinBench_MinimalWriter::QuorinBench_MinimalWriter (const opencascade::handle<TDocStd_Document>& theDoc)
: myShapeTool (XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())),
  myColorTool (XCAFDoc_DocumentTool::ColorTool (theDoc->Main()))
{
}

void QuorinBench_MinimalWriter::Write (const ModelData_Model& theModel)
{
  const opencascade::handle<XCAFDoc_LayerTool> aLayerTool = XCAFDoc_DocumentTool::LayerTool (myShapeTool->Label());
  for (ModelData_Model::LayerIterator anIter (theModel); anIter.HasNext();)
  {
    aLayerTool->AddLayer (anIter.Next().Name().ToExtendedString());
  }
  for (ModelData_Model::ElementIterator anIter (theModel); anIter.HasNext();)
  {
    const ModelData_SceneGraphElement aRoot      = anIter.Next();
    const ModelData_Instance          anInstance = ModelData_Instance::DownCast (aRoot);
    ElementLabel (anInstance.IsNull() ? aRoot : anInstance.Reference());
  }
  myShapeTool->UpdateAssemblies();
}

TDF_Label QuorinBench_MinimalWriter::ElementLabel (const ModelData_SceneGraphElement& theElement)
{
  const LabelMap::const_iterator aKnown = myElements.find (theElement.BaseHandle());
  if (aKnown != myElements.end())
  {
    return aKnown->second;
  }
  const ModelData_Part aPart = ModelData_Part::DownCast (theElement);
  if (!aPart.IsNull())
  {
    return NewPartLabel (aPart);
  }
  const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (theElement);
  return anAssembly.IsNull() ? TDF_Label() : NewAssemblyLabel (anAssembly);
}

TDF_Label QuorinBench_MinimalWriter::NewPartLabel (const ModelData_Part& thePart)
{
  const ModelData_BRepRepresentation aRep    = thePart.BRepRepresentation();
  const ModelData_BodyList           aBodies = aRep.IsNull() ? ModelData_BodyList() : aRep.Get();
  if (aBodies.IsNull())
  {
    return TDF_Label();
  }
  const TDF_Label aLabel = TDF_TagSource::NewChild (myShapeTool->Label());
  myShapeTool->SetShape (aLabel, aBodies.ToOCC());
  myElements.emplace (thePart.BaseHandle(), aLabel);
  ++myLabels;
  // The sub-shapes come from the part's own representation, so the checks that
  // XCAFDoc_ShapeTool::AddSubShape() makes before adding a label are not needed.
  for (ModelData_BRepRepresentation::SubshapeIterator anIter (aRep); anIter.HasNext();)
  {
    const ModelData_Shape aSubshape = anIter.Next();
    const TDF_Label       aSubLabel = TDF_TagSource::NewChild (aLabel);
    TNaming_Builder (aSubLabel).Generated (aSubshape.ToOCC());
    SetNameAndColor (aSubLabel, aRep.Name (aSubshape), aRep.Appearance (aSubshape));
    ++myLabels;
  }
  SetNameAndColor (aLabel, thePart.Name(), thePart.Appearance());
  return aLabel;
}

TDF_Label QuorinBench_MinimalWriter::NewAssemblyLabel (const ModelData_Assembly& theAssembly)
{
  const TDF_Label aLabel = TDF_TagSource::NewChild (myShapeTool->Label());
  // The mark that XCAFDoc_ShapeTool::IsAssembly() looks for; UpdateAssemblies() replaces the
  // empty compound by the compound of the components.
  TDataStd_UAttribute::Set (aLabel, XCAFDoc::AssemblyGUID());
  TopoDS_Compound aCompound;
  TopoDS_Builder().MakeCompound (aCompound);
  TNaming_Builder (aLabel).Generated (aCompound);
  SetNameAndColor (aLabel, theAssembly.Name(), theAssembly.Appearance());
  myElements.emplace (theAssembly.BaseHandle(), aLabel);
  ++myLabels;
  for (ModelData_Assembly::InstanceIterator anIter (theAssembly); anIter.HasNext();)
  {
    NewComponentLabel (aLabel, anIter.Next());
  }
  return aLabel;
}

void QuorinBench_MinimalWriter::NewComponentLabel (const TDF_Label& theAssembly, const ModelData_Instance& theInstance)
{
  const TDF_Label aLabel = TDF_TagSource::NewChild (theAssembly);
  XCAFDoc_Location::Set (aLabel, theInstance.HasTransformation() ? TopLoc_Location (theInstance.Transformation().ToOCC())
                                                                 : TopLoc_Location());
  SetNameAndColor (aLabel, theInstance.Name(), theInstance.Appearance());
  ++myLabels;
  const TDF_Label aReferred = ElementLabel (theInstance.Reference());
  if (aReferred.IsNull())
  {
    return;
  }
  // The reference as XCAFDoc_ShapeTool makes it: the component is a child of the referred
  // label's tree node.
  const opencascade::handle<TDataStd_TreeNode> aFather = TDataStd_TreeNode::Set (aReferred, XCAFDoc::ShapeRefGUID());
  const opencascade::handle<TDataStd_TreeNode> aChild  = TDataStd_TreeNode::Set (aLabel, XCAFDoc::ShapeRefGUID());
  aChild->Remove();
  aFather->Append (aChild);
}

void QuorinBench_MinimalWriter::SetNameAndColor (const TDF_Label&            theLabel,
                                                 const Base_UTF16String&     theName,
                                                 const ModelData_Appearance& theAppearance)
{
  TDataStd_Name::Set (theLabel,
                      theName.IsEmpty() ? TCollection_ExtendedString ("unnamed", Standard_False) : theName.ToExtendedString());
  ModelData_Color aColor;
  if (!theAppearance.IsNull() && theAppearance.ToColor (aColor))
  {
    myColorTool->SetColor (theLabel, ColorLabel ({aColor.R(), aColor.G(), aColor.B()}), XCAFDoc_ColorGen);
  }
}

TDF_Label QuorinBench_MinimalWriter::ColorLabel (const std::array<float, 3>& theRGB)
{
  const auto aKnown = myColors.find (theRGB);
  if (aKnown != myColors.end())
  {
    return aKnown->second;
  }
  // The model's colours were read from a document, so they are within the range the sRGB
  // setter accepts.
  Quantity_Color aColor;
  aColor.SetValues (theRGB[0], theRGB[1], theRGB[2], Quantity_TOC_sRGB);
  const TDF_Label aLabel = myColorTool->AddColor (aColor);
  myColors.emplace (theRGB, aLabel);
  return aLabel;
}

} // namespace bench
} // namespace quorin
