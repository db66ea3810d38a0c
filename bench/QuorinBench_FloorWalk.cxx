// Copyright (c) QuorinXDE developers.

#include <QuorinBench_FloorWalk.hxx>

#include <Quantity_Color.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ColorType.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace quorin {
namespace bench {

QuorinBench_FloorWalk::QuorinBench_FloorWalk (const opencascade::handle<TDocStd_Document>& theDoc)
: myShapeTool (XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())),
  myColorTool (XCAFDoc_DocumentTool::ColorTool (theDoc->Main())),
  myLayerTool (XCAFDoc_DocumentTool::LayerTool (theDoc->Main()))
{
}

size_t QuorinBench_FloorWalk::Walk()
{
  myVisited.Clear();
  myLabels   = 0;
  myChecksum = 0;
  TDF_LabelSequence aFreeShapes;
  myShapeTool->GetFreeShapes (aFreeShapes);
  for (TDF_LabelSequence::Iterator anIter (aFreeShapes); anIter.More(); anIter.Next())
  {
    Visit (anIter.Value());
  }
  return myLabels;
}

void QuorinBench_FloorWalk::Visit (const TDF_Label& theLabel)
{
  if (!myVisited.Add (theLabel))
  {
    return;
  }
  ReadAttributes (theLabel);
  TDF_Label aReferred;
  if (XCAFDoc_ShapeTool::GetReferredShape (theLabel, aReferred))
  {
    Visit (aReferred);
    return;
  }
  TDF_LabelSequence aComponents;
  if (XCAFDoc_ShapeTool::GetComponents (theLabel, aComponents))
  {
    for (TDF_LabelSequence::Iterator anIter (aComponents); anIter.More(); anIter.Next())
    {
      Visit (anIter.Value());
    }
    return;
  }
  ReadPart (theLabel);
}

void QuorinBench_FloorWalk::ReadAttributes (const TDF_Label& theLabel)
{
  ++myLabels;
  opencascade::handle<TDataStd_Name> aName;
  if (theLabel.FindAttribute (TDataStd_Name::GetID(), aName))
  {
    myChecksum += static_cast<size_t> (aName->Get().Length());
  }
  ReadColors (theLabel);
  TDF_LabelSequence aLayers;
  if (myLayerTool->GetLayers (theLabel, aLayers))
  {
    myChecksum += static_cast<size_t> (aLayers.Length());
  }
  myChecksum += XCAFDoc_ShapeTool::GetLocation (theLabel).IsIdentity() ? 0 : 1;
}

void QuorinBench_FloorWalk::ReadColors (const TDF_Label& theLabel)
{
  static const XCAFDoc_ColorType THE_TYPES[] = {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv};
  Quantity_Color                 aColor;
  for (XCAFDoc_ColorType aType : THE_TYPES)
  {
    if (myColorTool->GetColor (theLabel, aType, aColor))
    {
      myChecksum += 1;
    }
  }
}

void QuorinBench_FloorWalk::ReadPart (const TDF_Label& theLabel)
{
  TopoDS_Shape aShape;
  if (XCAFDoc_ShapeTool::GetShape (theLabel, aShape))
  {
    myChecksum += static_cast<size_t> (aShape.ShapeType());
  }
  TDF_LabelSequence aSubshapes;
  if (!XCAFDoc_ShapeTool::GetSubShapes (theLabel, aSubshapes))
  {
    return;
  }
  for (TDF_LabelSequence::Iterator anIter (aSubshapes); anIter.More(); anIter.Next())
  {
    const TDF_Label& aSubLabel = anIter.Value();
    ++myLabels;
    // The shape is what a reader keys the sub-shape's name and colour by.
    if (XCAFDoc_ShapeTool::GetShape (aSubLabel, aShape))
    {
      myChecksum += static_cast<size_t> (aShape.ShapeType());
    }
    opencascade::handle<TDataStd_Name> aName;
    if (aSubLabel.FindAttribute (TDataStd_Name::GetID(), aName))
    {
      myChecksum += static_cast<size_t> (aName->Get().Length());
    }
    ReadColors (aSubLabel);
  }
}

} // namespace bench
} // namespace quorin
