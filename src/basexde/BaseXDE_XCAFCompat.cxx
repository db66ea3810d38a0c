// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_XCAFCompat.hxx>

#include <Standard_Version.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_UAttribute.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_ColorTool.hxx>

namespace quorin {
namespace internal {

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
