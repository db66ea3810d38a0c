// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_Helper_HeaderFile
#define BaseXDE_Helper_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <Standard_Handle.hxx>

class TDF_Label;
class TDocStd_Document;

namespace quorin {
namespace internal {

//! Process-wide warm-up and the XCAF tool set-up of documents.
class BaseXDE_Helper
{
public:
  //! Runs the core library's static set-up and creates every XCAF attribute GUID once.
  //! Thread-safe; the first caller does the work, concurrent callers wait for it, and later
  //! calls return at once without taking a lock. The library never calls it itself.
  QuorinXDE_EXPORT static void InitStatic();

  //! Makes sure the document carries its shape, colour, layer, dimension-and-tolerance and
  //! material tools.
  //! @param[in] theDoc  the document; a null handle does nothing
  QuorinXDE_EXPORT static void InitStatic (const opencascade::handle<TDocStd_Document>& theDoc);

  //! Makes sure the document of the label carries its five XCAF tools, creating those it lacks.
  //! @param[in] theLabel  any label of the document, in practice its main label;
  //!                      a null label does nothing
  QuorinXDE_EXPORT static void InitStatic (const TDF_Label& theLabel);

  BaseXDE_Helper() = delete;
};

} // namespace internal
} // namespace quorin

#endif
