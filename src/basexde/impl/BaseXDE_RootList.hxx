// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_RootList_HeaderFile
#define BaseXDE_RootList_HeaderFile

// Private to the library.

#include <NCollection_Sequence.hxx>
#include <Standard_Handle.hxx>
#include <TDF_Label.hxx>

#include <cstddef>

class TDocStd_Document;

namespace quorin {
namespace internal {

//! The roots of a document's assembly graph: its free shapes, in the shape tool's order.
class BaseXDE_RootList
{
public:
  //! Appends the roots to the sequence, as BaseXDE_DocModelImpl::Roots() documents it; with
  //! theVisibleOnly, the roots that the root rule of BaseXDE_LayerVisibility hides are left out.
  //! @param[in]     theDoc          the document; a null handle appends nothing
  //! @param[in,out] theLabels       the sequence that receives the roots; it is not cleared
  //! @param[in]     theVisibleOnly  when true, roots on a hidden layer are left out
  //! @return the number of labels appended
  static size_t Append (const opencascade::handle<TDocStd_Document>& theDoc,
                        NCollection_Sequence<TDF_Label>&             theLabels,
                        bool                                         theVisibleOnly);

  BaseXDE_RootList() = delete;
};

} // namespace internal
} // namespace quorin

#endif
