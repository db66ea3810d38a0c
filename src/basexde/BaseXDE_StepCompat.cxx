// Copyright (c) QuorinXDE developers.

#include <BaseXDE_StepCompat.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>

#include <Quantity_Color.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_Location.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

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

//! True for a reference label placed at the identity in the identity form (or not placed).
bool IsAtPlainIdentity (const TDF_Label& theLabel)
{
  TDF_Label                             aReferred;
  opencascade::handle<XCAFDoc_Location> aLocation;
  if (!BaseXDE_LabelQuery::GetReferredShape (theLabel, aReferred)
      || !theLabel.FindAttribute (XCAFDoc_Location::GetID(), aLocation))
  {
    return false;
  }
  const TopLoc_Location& aValue = aLocation->Get();
  return aValue.IsIdentity() || aValue.Transformation().Form() == gp_Identity;
}

//! Calls theAction for every reference label: the children of top-level assembly labels,
//! and top-level labels that are free references.
template <typename Action>
void ForEachReference (const opencascade::handle<TDocStd_Document>& theDoc, Action theAction)
{
  const TDF_Label aShapes = XCAFDoc_DocumentTool::ShapesLabel (theDoc->Main());
  for (TDF_ChildIterator aTop (aShapes); aTop.More(); aTop.Next())
  {
    for (TDF_ChildIterator aChild (aTop.Value(), Standard_False); aChild.More(); aChild.Next())
    {
      theAction (aChild.Value());
    }
    theAction (aTop.Value());
  }
}

bool IsWritable (const opencascade::handle<TDocStd_Document>& theDoc)
{
  return !theDoc.IsNull() && XCAFDoc_DocumentTool::IsXCAFDocument (theDoc);
}

} // namespace

TopLoc_Location BaseXDE_StepCompat::DistinctIdentity()
{
  gp_Trsf aTrsf;
  aTrsf.SetValues (1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  return TopLoc_Location (aTrsf);
}

size_t BaseXDE_StepCompat::SeparateIdentityReferences (const opencascade::handle<TDocStd_Document>& theDoc)
{
  if (!IsWritable (theDoc))
  {
    return 0;
  }
  size_t aSeparated = 0;
  ForEachReference (theDoc, [&aSeparated] (const TDF_Label& theLabel) {
    if (IsAtPlainIdentity (theLabel))
    {
      XCAFDoc_Location::Set (theLabel, DistinctIdentity());
      ++aSeparated;
    }
  });
  if (aSeparated != 0)
  {
    XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())->UpdateAssemblies();
  }
  return aSeparated;
}

size_t BaseXDE_StepCompat::ShowUnstyledHiddenReferences (const opencascade::handle<TDocStd_Document>& theDoc)
{
  if (!IsWritable (theDoc))
  {
    return 0;
  }
  size_t aShown = 0;
  ForEachReference (theDoc, [&aShown] (const TDF_Label& theLabel) {
    if (IsUnstyledHiddenReference (theLabel))
    {
      theLabel.ForgetAttribute (XCAFDoc::InvisibleGUID());
      ++aShown;
    }
  });
  return aShown;
}

} // namespace internal
} // namespace quorin
