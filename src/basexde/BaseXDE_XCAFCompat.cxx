// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_XCAFCompat.hxx>

#include <Quantity_Color.hxx>
#include <Standard_Version.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_UAttribute.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_Color.hxx>
#include <XCAFDoc_ColorTool.hxx>

namespace quorin {
namespace internal {

bool BaseXDE_XCAFCompat::GetColor (const TDF_Label&  theLabel,
                                   XCAFDoc_ColorType theType,
                                   Quantity_Color&   theColor)
{
#if OCC_VERSION_HEX >= 0x070800
  return XCAFDoc_ColorTool::GetColor (theLabel, theType, theColor);
#else
  // The member of older releases reads the colour label's XCAFDoc_Color, as done here.
  TDF_Label aColorLabel;
  if (!XCAFDoc_ColorTool::GetColor (theLabel, theType, aColorLabel))
  {
    return false;
  }
  opencascade::handle<XCAFDoc_Color> aColor;
  if (!aColorLabel.FindAttribute (XCAFDoc_Color::GetID(), aColor))
  {
    return false;
  }
  theColor = aColor->GetColor();
  return true;
#endif
}

bool BaseXDE_XCAFCompat::IsVisible (const TDF_Label& theLabel)
{
#if OCC_VERSION_HEX >= 0x070800
  return XCAFDoc_ColorTool::IsVisible (theLabel);
#else
  // The member of older releases tests exactly this mark.
  opencascade::handle<TDataStd_UAttribute> aMark;
  return !theLabel.FindAttribute (XCAFDoc::InvisibleGUID(), aMark);
#endif
}

} // namespace internal
} // namespace quorin
