// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_PhysicalFloor_HeaderFile
#define QuorinBench_PhysicalFloor_HeaderFile

#include <QuorinBench_ImportDigest.hxx>

#include <Standard_Handle.hxx>
#include <TDF_Label.hxx>

#include <cstddef>
#include <unordered_set>

class TDocStd_Document;

namespace quorin {
namespace bench {

//! The least any reader of the assembly graph can do: depth-first from the free shapes, each
//! distinct label's attribute list scanned once (memoised by label node) and dispatched by
//! attribute type, reading exactly what an import needs (name, colour references and their
//! values, layer references, location, named shape, shape reference, sub-shape labels),
//! nothing built and no XCAFDoc helper called.
//!
//! Its checksum is the helper-based floor walk's, and its digest what an import's model
//! must hold, so that a walk that skipped a read, and an import that lost something, show.
class QuorinBench_PhysicalFloor
{
public:
  //! @param[in] theDoc  an XCAF document
  explicit QuorinBench_PhysicalFloor (const opencascade::handle<TDocStd_Document>& theDoc);

  //! Walks the whole document once.
  //! @return the number of distinct labels read: shape, component and sub-shape labels
  size_t Walk();

  //! The same value as QuorinBench_FloorWalk::Checksum() for the same document.
  size_t Checksum() const { return myChecksum; }

  //! What the import of the document must put into its model.
  const QuorinBench_ImportDigest& Digest() const { return myDigest; }

private:
  //! What one scan of a label's attribute list found.
  struct LabelRead;

  void Visit (const TDF_Label& theLabel);
  void Read (const TDF_Label& theLabel, LabelRead& theRead);
  void ReadColor (const TDF_Label& theColorLabel, LabelRead& theRead);
  void ReadPart (const TDF_Label& theLabel, const LabelRead& theRead);

private:
  TDF_Label                       myShapes; //!< the shape tool's label
  TDF_Label                       myColors; //!< the colour tool's label
  std::unordered_set<const void*> myVisited;
  size_t                          myLabels   = 0;
  size_t                          myChecksum = 0;
  QuorinBench_ImportDigest        myDigest;
};

} // namespace bench
} // namespace quorin

#endif
