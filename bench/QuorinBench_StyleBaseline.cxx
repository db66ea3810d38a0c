// Copyright (c) QuorinXDE developers.

#include <QuorinBench_StyleBaseline.hxx>

#include <TopLoc_Location.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_Style.hxx>

namespace quorin {
namespace bench {

namespace {

bool IsSurfaceType (TopAbs_ShapeEnum theType)
{
  return theType == TopAbs_SOLID || theType == TopAbs_SHELL || theType == TopAbs_FACE;
}

bool IsCurveType (TopAbs_ShapeEnum theType)
{
  return theType == TopAbs_WIRE || theType == TopAbs_EDGE || theType == TopAbs_VERTEX;
}

//! The shape's own style over the inherited one: a colour it does not set is inherited.
XCAFPrs_Style Effective (const XCAFPrs_Style& theOwn, const XCAFPrs_Style& theParent)
{
  XCAFPrs_Style aStyle = theOwn;
  if (!aStyle.IsSetColorSurf() && theParent.IsSetColorSurf())
  {
    aStyle.SetColorSurf (theParent.GetColorSurf());
  }
  if (!aStyle.IsSetColorCurv() && theParent.IsSetColorCurv())
  {
    aStyle.SetColorCurv (theParent.GetColorCurv());
  }
  return aStyle;
}

} // namespace

size_t QuorinBench_StyleBaseline::Collect (const TDF_LabelSequence&         theRoots,
                                           internal::BaseXDE_ShapeColorMap& theColors,
                                           NoteMap*                         theNotes)
{
  myColors         = &theColors;
  myNotes          = theNotes;
  size_t aSettings = 0;
  for (TDF_LabelSequence::Iterator anIter (theRoots); anIter.More(); anIter.Next())
  {
    mySettings.Clear();
    XCAFPrs::CollectStyleSettings (anIter.Value(), TopLoc_Location(), mySettings);
    aSettings += static_cast<size_t> (mySettings.Extent());
    TopoDS_Shape aShape;
    if (XCAFDoc_ShapeTool::GetShape (anIter.Value(), aShape))
    {
      Propagate (aShape, XCAFPrs_Style(), true, false);
    }
  }
  mySettings.Clear();
  myColors = nullptr;
  myNotes  = nullptr;
  return aSettings;
}

void QuorinBench_StyleBaseline::Record (const TopoDS_Shape&   theShape,
                                        const Quantity_Color& theColor,
                                        bool                  theIsParentColor,
                                        bool                  theIsHidden)
{
  myColors->emplace (theShape, theColor);
  if (myNotes != nullptr)
  {
    myNotes->emplace (theShape, Note {theIsHidden, theIsParentColor});
  }
}

void QuorinBench_StyleBaseline::Propagate (const TopoDS_Shape&  theShape,
                                           const XCAFPrs_Style& theParentStyle,
                                           bool                 theIsForced,
                                           bool                 theIsHidden)
{
  XCAFPrs_Style aStyle    = theParentStyle;
  bool          isChanged = false;
  bool          isHidden  = theIsHidden;
  if (const XCAFPrs_Style* anOwn = mySettings.Seek (theShape))
  {
    aStyle    = Effective (*anOwn, theParentStyle);
    isChanged = !aStyle.IsEqual (theParentStyle);
    isHidden  = isHidden || !anOwn->IsVisible();
  }
  const TopAbs_ShapeEnum aType      = theShape.ShapeType();
  bool                   isRecorded = false;
  if (isChanged || theIsForced)
  {
    if (IsSurfaceType (aType) && aStyle.IsSetColorSurf())
    {
      Record (theShape, aStyle.GetColorSurf(),
              theParentStyle.IsSetColorSurf() && theParentStyle.GetColorSurf().IsEqual (aStyle.GetColorSurf()), isHidden);
      isRecorded = true;
    }
    else if (IsCurveType (aType) && aStyle.IsSetColorCurv())
    {
      Record (theShape, aStyle.GetColorCurv(),
              theParentStyle.IsSetColorCurv() && theParentStyle.GetColorCurv().IsEqual (aStyle.GetColorCurv()), isHidden);
      isRecorded = true;
    }
  }
  const bool isForcedBelow = (isChanged || theIsForced) && !isRecorded;
  for (TopoDS_Iterator anIter (theShape, Standard_True, Standard_True); anIter.More(); anIter.Next())
  {
    Propagate (anIter.Value(), aStyle, isForcedBelow, isHidden);
  }
}

} // namespace bench
} // namespace quorin
