// Copyright (c) QuorinXDE developers.

#include <Exchange_StepSubshapeNames.hxx>

#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TransferBRep.hxx>
#include <TransferBRep_ShapeMapper.hxx>
#include <Transfer_FinderProcess.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferWriter.hxx>
#include <XSControl_WorkSession.hxx>

namespace quorin {

namespace {

const char THE_READING[] = "read.stepcaf.subshapes.name";

//! The name of a sub-shape label in UTF-8, as the writer writes product names, or null when
//! it has none.
opencascade::handle<TCollection_HAsciiString> NameOf (const TDF_Label& theLabel)
{
  opencascade::handle<TDataStd_Name> aName;
  if (!theLabel.FindAttribute (TDataStd_Name::GetID(), aName) || aName->Get().IsEmpty())
  {
    return opencascade::handle<TCollection_HAsciiString>();
  }
  return new TCollection_HAsciiString (TCollection_AsciiString (aName->Get()));
}

//! Names the item the sub-shape was written as; false when it was written as none.
bool NameItem (const opencascade::handle<Transfer_FinderProcess>& theProcess, const TDF_Label& theSubshape)
{
  const opencascade::handle<TCollection_HAsciiString> aName  = NameOf (theSubshape);
  const TopoDS_Shape                                  aShape = XCAFDoc_ShapeTool::GetShape (theSubshape);
  if (aName.IsNull() || aShape.IsNull())
  {
    return false;
  }
  opencascade::handle<StepRepr_RepresentationItem>    anItem;
  const opencascade::handle<TransferBRep_ShapeMapper> aMapper = TransferBRep::ShapeMapper (theProcess, aShape);
  if (!theProcess->FindTypedTransient (aMapper, STANDARD_TYPE (StepRepr_RepresentationItem), anItem))
  {
    return false;
  }
  anItem->SetName (aName);
  return true;
}

} // namespace

void Exchange_StepSubshapeNames::EnableReading()
{
  Interface_Static::SetIVal (THE_READING, 1);
}

Exchange_StepSubshapeNames::ReadingScope::ReadingScope() : myPrevious (Interface_Static::IVal (THE_READING))
{
  EnableReading();
}

Exchange_StepSubshapeNames::ReadingScope::~ReadingScope()
{
  Interface_Static::SetIVal (THE_READING, myPrevious);
}

int Exchange_StepSubshapeNames::Write (STEPCAFControl_Writer& theWriter, const opencascade::handle<TDocStd_Document>& theDoc)
{
  const opencascade::handle<Transfer_FinderProcess>& aProcess = theWriter.ChangeWriter().WS()->TransferWriter()->FinderProcess();
  TDF_LabelSequence                                  aShapes;
  const opencascade::handle<XCAFDoc_ShapeTool>       aTool = XCAFDoc_DocumentTool::ShapeTool (theDoc->Main());
  aTool->GetShapes (aShapes);
  int aNamed = 0;
  for (TDF_LabelSequence::Iterator aShape (aShapes); aShape.More(); aShape.Next())
  {
    TDF_LabelSequence aSubshapes;
    XCAFDoc_ShapeTool::GetSubShapes (aShape.Value(), aSubshapes);
    for (TDF_LabelSequence::Iterator aSubshape (aSubshapes); aSubshape.More(); aSubshape.Next())
    {
      aNamed += NameItem (aProcess, aSubshape.Value()) ? 1 : 0;
    }
  }
  return aNamed;
}

} // namespace quorin
