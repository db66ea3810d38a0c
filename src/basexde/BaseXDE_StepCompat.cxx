// Copyright (c) QuorinXDE developers.

#include <BaseXDE_StepCompat.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>

#include <Quantity_Color.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace quorin {
namespace internal {

namespace {

//! True for a reference label marked invisible that has no colour of any kind.
bool IsUnstyledHiddenReference (const TDF_Label& theLabel)
{
  TDF_Label aReferred;
  if (BaseXDE_LabelQuery::IsVisible (theLabel) || !BaseXDE_LabelQuery::GetReferredShape (theLabel, aReferred))
  {
    return false;
  }
  Quantity_Color aColors[3];
  return BaseXDE_LabelQuery::GetColors (theLabel, aColors) == 0;
}

} // namespace

size_t BaseXDE_StepCompat::ShowUnstyledHiddenReferences (const opencascade::handle<TDocStd_Document>& theDoc)
{
  if (theDoc.IsNull() || !XCAFDoc_DocumentTool::IsXCAFDocument (theDoc))
  {
    return 0;
  }
  // Components are the children of top-level assembly labels; free references are
  // top-level labels themselves.
  size_t aShown = 0;
  const TDF_Label aShapes = XCAFDoc_DocumentTool::ShapesLabel (theDoc->Main());
  for (TDF_ChildIterator aTop (aShapes); aTop.More(); aTop.Next())
  {
    for (TDF_ChildIterator aChild (aTop.Value(), Standard_False); aChild.More(); aChild.Next())
    {
      if (IsUnstyledHiddenReference (aChild.Value()))
      {
        aChild.Value().ForgetAttribute (XCAFDoc::InvisibleGUID());
        ++aShown;
      }
    }
    if (IsUnstyledHiddenReference (aTop.Value()))
    {
      aTop.Value().ForgetAttribute (XCAFDoc::InvisibleGUID());
      ++aShown;
    }
  }
  return aShown;
}

} // namespace internal
} // namespace quorin
