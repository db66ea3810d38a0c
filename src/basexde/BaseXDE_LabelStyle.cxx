// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_LabelStyle.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>
#include <impl/BaseXDE_LayerVisibility.hxx>

#include <Quantity_Color.hxx>
#include <TDF_Label.hxx>

namespace quorin {
namespace internal {

namespace {

//! Sets the label's colours on the style: the generic colour for surfaces and curves, then
//! the surface and curve colours over it.
void ReadColors (const TDF_Label& theLabel, XCAFPrs_Style& theStyle)
{
  Quantity_Color aColors[3];
  const unsigned aFound = BaseXDE_LabelQuery::GetColors (theLabel, aColors);
  if ((aFound & (1u << XCAFDoc_ColorGen)) != 0)
  {
    theStyle.SetColorCurv (aColors[XCAFDoc_ColorGen]);
    theStyle.SetColorSurf (aColors[XCAFDoc_ColorGen]);
  }
  if ((aFound & (1u << XCAFDoc_ColorSurf)) != 0)
  {
    theStyle.SetColorSurf (aColors[XCAFDoc_ColorSurf]);
  }
  if ((aFound & (1u << XCAFDoc_ColorCurv)) != 0)
  {
    theStyle.SetColorCurv (aColors[XCAFDoc_ColorCurv]);
  }
}

} // namespace

XCAFPrs_Style BaseXDE_LabelStyle::Own (const TDF_Label& theLabel)
{
  XCAFPrs_Style aStyle;
  if (!BaseXDE_LabelQuery::IsVisible (theLabel))
  {
    aStyle.SetVisibility (Standard_False);
  }
  else
  {
    ReadColors (theLabel, aStyle);
  }
  return aStyle;
}

XCAFPrs_Style BaseXDE_LabelStyle::WithLayers (const TDF_Label& theLabel, BaseXDE_LayerVisibility& theLayers)
{
  if (theLayers.HidesStyle (theLabel))
  {
    XCAFPrs_Style aStyle;
    aStyle.SetVisibility (Standard_False);
    return aStyle;
  }
  return Own (theLabel);
}

} // namespace internal
} // namespace quorin
