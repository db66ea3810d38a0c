// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_DocModelHelper_HeaderFile
#define BaseXDE_DocModelHelper_HeaderFile

#include <QuorinXDE_Macro.hxx>

class TDF_Label;
class XCAFDoc_Color;

namespace quorin {
namespace internal {

//! Label queries on XCAF documents shared with other modules.
class BaseXDE_DocModelHelper
{
public:
  //! Finds the colour that applies to the label, trying the generic, surface and curve kinds
  //! in this order.
  //! @param[in] theLabel  a label of an XCAF document
  //! @return the colour attribute, owned by the document, or null when the label has none
  QuorinXDE_EXPORT static const XCAFDoc_Color* Color (const TDF_Label& theLabel);

  BaseXDE_DocModelHelper() = delete;
};

} // namespace internal
} // namespace quorin

#endif
