// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocModelHelper.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>

#include <TDF_Label.hxx>
#include <XCAFDoc_Color.hxx>
#include <XCAFDoc_ColorTool.hxx>

namespace quorin {
namespace internal {

const XCAFDoc_Color* BaseXDE_DocModelHelper::Color (const TDF_Label& theLabel)
{
  static const XCAFDoc_ColorType THE_KINDS[] = {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv};
  TDF_Label                      aColorLabel;
  for (const XCAFDoc_ColorType aKind : THE_KINDS)
  {
    if (BaseXDE_LabelQuery::GetColorLabel (theLabel, aKind, aColorLabel))
    {
      opencascade::handle<XCAFDoc_Color> aColor;
      return aColorLabel.FindAttribute (XCAFDoc_Color::GetID(), aColor) ? aColor.get() : nullptr;
    }
  }
  return nullptr;
}

} // namespace internal
} // namespace quorin
