// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Document_HeaderFile
#define Exchange_Document_HeaderFile

#include <Exchange_Macro.hxx>

#include <Standard_Handle.hxx>

#include <memory>

class TDocStd_Document;

namespace quorin {
namespace internal {
class BaseXDE_DocModelImpl;
}

//! An XCAF document of the process-wide XCAF application, owned: a new, empty one, or one
//! that Exchange_Reader read. The document is closed in its application when the object goes,
//! whether the library made it or Open CASCADE's storage opened it, so that no document is
//! left open. The object can be moved, not copied; a moved-from object holds no document.
class Exchange_Document
{
public:
  //! A new, empty XCAF document.
  QuorinExchange_EXPORT Exchange_Document();

  //! Takes a document that Open CASCADE's storage opened in the process-wide XCAF
  //! application: it is closed when the object goes.
  //! @param[in] theOpened  the opened document; not null
  QuorinExchange_EXPORT static Exchange_Document Adopt (const opencascade::handle<TDocStd_Document>& theOpened);

  QuorinExchange_EXPORT ~Exchange_Document();

  QuorinExchange_EXPORT                    Exchange_Document (Exchange_Document&& theOther) noexcept;
  QuorinExchange_EXPORT Exchange_Document& operator= (Exchange_Document&& theOther) noexcept;
  Exchange_Document (const Exchange_Document&)            = delete;
  Exchange_Document& operator= (const Exchange_Document&) = delete;

  //! The document; null only for a moved-from object.
  QuorinExchange_EXPORT const opencascade::handle<TDocStd_Document>& Document() const;

private:
  explicit Exchange_Document (const opencascade::handle<TDocStd_Document>& theOpened);

  //! Closes the document if it is still open and drops it.
  void Release();

private:
  std::unique_ptr<internal::BaseXDE_DocModelImpl> myHolder;
  opencascade::handle<TDocStd_Document>           myOpened; //!< opened by the storage, closed here
};

} // namespace quorin

#endif
