// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_DocModelImpl_HeaderFile
#define BaseXDE_DocModelImpl_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <NCollection_Sequence.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Application.hxx>
#include <TDocStd_Document.hxx>

#include <cstddef>

namespace quorin {
namespace internal {

//! Holds one XCAF document: either a fresh one it creates, owns and closes, or one adopted
//! from the caller, which it leaves open. Constructing the first holder of a process also
//! prepares the storage plug-in resource of Open CASCADE's document framework.
class QuorinXDE_EXPORT BaseXDE_DocModelImpl
{
public:
  //! Creates a new XCAF document (format "XmlXCAF") in the process-wide XCAF application
  //! and owns it.
  BaseXDE_DocModelImpl();

  //! Adopts the caller's document without owning it; the five XCAF tools are added to it
  //! when it lacks them.
  //! @param[in] theDoc  the document; may be null, which gives a holder without a document
  explicit BaseXDE_DocModelImpl (const opencascade::handle<TDocStd_Document>& theDoc);

  //! Closes the document if the holder created it and it is still open.
  virtual ~BaseXDE_DocModelImpl();

  //! A copy of an owning holder would close its document twice.
  BaseXDE_DocModelImpl (const BaseXDE_DocModelImpl&) = delete;
  BaseXDE_DocModelImpl& operator= (const BaseXDE_DocModelImpl&) = delete;

  //! The held document; null only when a null handle was adopted.
  const opencascade::handle<TDocStd_Document>& Document() const { return myDocument; }

  //! True when the holder created its document and closes it when it is destroyed.
  bool OwnsDocument() const { return myOwnsDocument; }

  //! Creates a new XCAF document in the process-wide XCAF application, storage format
  //! "XmlXCAF", with its five XCAF tools. Switches off the shape tool's automatic naming for
  //! the whole process.
  //! @param[out] theDoc  receives the new document, replacing what it held
  static void CreateDocument (opencascade::handle<TDocStd_Document>& theDoc);

  //! Creates a new document with its five XCAF tools in the given application and format.
  //! Switches off the shape tool's automatic naming for the whole process.
  //! @param[in]  theApp     the application; it need not be an XCAF application
  //! @param[in]  theFormat  the storage format name
  //! @param[out] theDoc     receives the new document, replacing what it held
  static void CreateDocument (const opencascade::handle<TDocStd_Application>& theApp,
                              const TCollection_ExtendedString&                theFormat,
                              opencascade::handle<TDocStd_Document>&           theDoc);

  //! Appends the roots of the document's assembly graph, its free shapes in the shape tool's
  //! order, to the sequence; what the sequence held before stays in front of them.
  //! A root counts as hidden when one of its layers is hidden; a root without layers of its
  //! own takes those of the shape it refers to.
  //! @param[in]     theDoc          the document; a null handle appends nothing
  //! @param[in,out] theLabels       the sequence that receives the roots; it is not cleared
  //! @param[in]     theVisibleOnly  when true, roots on a hidden layer are left out
  //! @return the number of labels appended by this call
  static size_t Roots (const opencascade::handle<TDocStd_Document>& theDoc,
                       NCollection_Sequence<TDF_Label>&             theLabels,
                       bool                                         theVisibleOnly);

protected:
  opencascade::handle<TDocStd_Document> myDocument;
  bool                                  myOwnsDocument;
};

} // namespace internal
} // namespace quorin

#endif
