// Copyright (c) QuorinXDE developers.

#include <QuorinBench_ManyTables.hxx>

#include <Base_UTF16String.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Part.hxx>

#include <BRep_Builder.hxx>
#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_TagSource.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Vertex.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <gp_Pnt.hxx>

#include <string>

namespace quorin {
namespace bench {

namespace {

std::string LayerName (size_t theIndex)
{
  return "layer " + std::to_string (theIndex);
}

//! The index-th of distinct sRGB colours, a hundredth apart in each component, which stays
//! well beyond Open CASCADE's colour tolerance in linear RGB.
ModelData_Color NthColor (size_t theIndex)
{
  const auto aComponent = [] (size_t theValue) { return static_cast<float> (theValue % 100) / 99.0f; };
  return ModelData_Color (aComponent (theIndex), aComponent (theIndex / 100), aComponent (theIndex / 10000));
}

ModelData_Part NewPart (size_t theIndex)
{
  TopoDS_Vertex aVertex;
  BRep_Builder().MakeVertex (aVertex, gp_Pnt (static_cast<double> (theIndex), 0.0, 0.0), 1.0e-7);
  return ModelData_Part (ModelData_BRepRepresentation (aVertex),
                         Base_UTF16String (("part " + std::to_string (theIndex)).c_str()));
}

} // namespace

ModelData_Model QuorinBench_ManyTables::LayerModel (size_t theLayers)
{
  ModelData_Model aModel;
  for (size_t anIndex = 0; anIndex < theLayers; ++anIndex)
  {
    const ModelData_Part aPart = NewPart (anIndex);
    aModel.AddRoot (aPart);
    ModelData_Layer aLayer (Base_UTF16String (LayerName (anIndex).c_str()));
    aLayer.Add (aPart);
    aModel.AddLayer (aLayer);
  }
  return aModel;
}

ModelData_Model QuorinBench_ManyTables::ColorModel (size_t theColors)
{
  ModelData_Model aModel;
  for (size_t anIndex = 0; anIndex < theColors; ++anIndex)
  {
    ModelData_Part aPart = NewPart (anIndex);
    aPart.SetAppearance (ModelData_Appearance (NthColor (anIndex)));
    aModel.AddRoot (aPart);
  }
  return aModel;
}

size_t QuorinBench_ManyTables::AddLayersByName (const opencascade::handle<TDocStd_Document>& theDoc, size_t theLayers)
{
  const opencascade::handle<XCAFDoc_LayerTool> aTool   = XCAFDoc_DocumentTool::LayerTool (theDoc->Main());
  const TDF_Label                              aShapes = XCAFDoc_DocumentTool::ShapesLabel (theDoc->Main());
  for (size_t anIndex = 0; anIndex < theLayers; ++anIndex)
  {
    aTool->SetLayer (TDF_TagSource::NewChild (aShapes), TCollection_ExtendedString (LayerName (anIndex).c_str()));
  }
  return Layers (theDoc);
}

size_t QuorinBench_ManyTables::SetColorsByValue (const opencascade::handle<TDocStd_Document>& theDoc, size_t theColors)
{
  const opencascade::handle<XCAFDoc_ColorTool> aTool   = XCAFDoc_DocumentTool::ColorTool (theDoc->Main());
  const TDF_Label                              aShapes = XCAFDoc_DocumentTool::ShapesLabel (theDoc->Main());
  for (size_t anIndex = 0; anIndex < theColors; ++anIndex)
  {
    const ModelData_Color aColor = NthColor (anIndex);
    const Quantity_Color  anOCCColor (aColor.R(), aColor.G(), aColor.B(), Quantity_TOC_sRGB);
    aTool->SetColor (TDF_TagSource::NewChild (aShapes), anOCCColor, XCAFDoc_ColorGen);
  }
  return Colors (theDoc);
}

size_t QuorinBench_ManyTables::Layers (const opencascade::handle<TDocStd_Document>& theDoc)
{
  TDF_LabelSequence aLabels;
  XCAFDoc_DocumentTool::LayerTool (theDoc->Main())->GetLayerLabels (aLabels);
  return static_cast<size_t> (aLabels.Length());
}

size_t QuorinBench_ManyTables::Colors (const opencascade::handle<TDocStd_Document>& theDoc)
{
  TDF_LabelSequence aLabels;
  XCAFDoc_DocumentTool::ColorTool (theDoc->Main())->GetColors (aLabels);
  return static_cast<size_t> (aLabels.Length());
}

} // namespace bench
} // namespace quorin
