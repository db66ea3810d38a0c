// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_XCAFCompat_HeaderFile
#define BaseXDE_XCAFCompat_HeaderFile

// Private to the library.

#include <XCAFDoc_ColorType.hxx>

class Quantity_Color;
class TDF_Label;

namespace quorin {
namespace internal {

//! The XCAF colour queries that newer Open CASCADE releases offer as static operations of
//! XCAFDoc_ColorTool and older ones only as members, answered alike on every supported
//! release. Only BaseXDE_LabelQuery calls them; the rest of the library asks it.
class BaseXDE_XCAFCompat
{
public:
  //! Finds the colour of the given kind that is set on the label.
  //! @param[in]  theLabel  the label
  //! @param[in]  theType   the colour kind
  //! @param[out] theColor  receives the colour; unchanged when there is none
  //! @return true when the label has a colour of that kind
  static bool GetColor (const TDF_Label& theLabel, XCAFDoc_ColorType theType, Quantity_Color& theColor);

  //! False when the label carries the invisibility mark of the XCAF colour tool.
  static bool IsVisible (const TDF_Label& theLabel);

  BaseXDE_XCAFCompat() = delete;
};

} // namespace internal
} // namespace quorin

#endif
