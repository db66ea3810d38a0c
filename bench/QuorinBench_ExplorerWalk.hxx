// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_ExplorerWalk_HeaderFile
#define QuorinBench_ExplorerWalk_HeaderFile

#include <Standard_Handle.hxx>

#include <cstddef>

class TDocStd_Document;

namespace quorin {
namespace bench {

//! Reads a document the way viewers and mesh writers do: Open CASCADE's document explorer
//! over every occurrence, with styles, reading each node's style and location.
class QuorinBench_ExplorerWalk
{
public:
  //! @param[in] theDoc  an XCAF document
  explicit QuorinBench_ExplorerWalk (const opencascade::handle<TDocStd_Document>& theDoc) : myDocument (theDoc) {}

  //! Goes over all nodes once.
  //! @return the number of nodes: one per root and one per expanded component occurrence
  size_t Walk();

  //! A value that depends on every style and location read.
  size_t Checksum() const { return myChecksum; }

private:
  opencascade::handle<TDocStd_Document> myDocument;
  size_t                                myChecksum = 0;
};

} // namespace bench
} // namespace quorin

#endif
