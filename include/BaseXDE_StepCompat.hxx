// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_StepCompat_HeaderFile
#define BaseXDE_StepCompat_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <Standard_Handle.hxx>

#include <cstddef>

class TDocStd_Document;

namespace quorin {
namespace internal {

//! What a document needs before Open CASCADE's STEP writer is given it.
class BaseXDE_StepCompat
{
public:
  //! Shows every hidden reference label (a component, or a free reference) that has no
  //! colour of its own: Open CASCADE 7.6.3's STEP writer writes a component's invisibility
  //! as part of its style and crashes on a hidden component without a colour. Such a
  //! component is written visible instead; everything else stays as it is.
  //! @param[in] theDoc  the XCAF document about to be written; may be null
  //! @return the number of labels shown
  QuorinXDE_EXPORT static size_t ShowUnstyledHiddenReferences (const opencascade::handle<TDocStd_Document>& theDoc);

  BaseXDE_StepCompat() = delete;
};

} // namespace internal
} // namespace quorin

#endif
