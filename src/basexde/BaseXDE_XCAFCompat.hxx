// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_XCAFCompat_HeaderFile
#define BaseXDE_XCAFCompat_HeaderFile

#include <XCAFDoc_ColorType.hxx>

class Quantity_Color;
class TDF_Label;

namespace quorin {
namespace internal {

//! Label-based colour queries that newer Open CASCADE offers as static operations of
//! XCAFDoc_ColorTool and older releases only as members; both give the same result.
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
