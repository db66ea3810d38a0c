// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_XCAFCompat_HeaderFile
#define BaseXDE_XCAFCompat_HeaderFile

// Private to the library.

class TDF_Label;

namespace quorin {
namespace internal {

//! The XCAF colour query that newer Open CASCADE releases offer as a static operation of
//! XCAFDoc_ColorTool and older ones only as a member, answered alike on every supported
//! release. Only BaseXDE_LabelQuery calls it; the rest of the library asks it.
class BaseXDE_XCAFCompat
{
public:
  //! False when the label carries the invisibility mark of the XCAF colour tool.
  static bool IsVisible (const TDF_Label& theLabel);

  BaseXDE_XCAFCompat() = delete;
};

} // namespace internal
} // namespace quorin

#endif
