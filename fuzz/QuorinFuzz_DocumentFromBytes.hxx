// Copyright (c) QuorinXDE developers.

#ifndef QuorinFuzz_DocumentFromBytes_HeaderFile
#define QuorinFuzz_DocumentFromBytes_HeaderFile

#include <BaseXDE_DocModelImpl.hxx>

#include <cstddef>
#include <cstdint>

namespace quorin {
namespace fuzz {

//! Interprets bytes as a short program that builds one small XCAF document: parts,
//! assemblies, components at any placement, references to any label (cycles included),
//! colours, names, layers, sub-shapes, styled usage occurrences and labels without shapes.
//!
//! The first byte holds flags: bit 0 and bit 1 remove the colour and the layer tool once the
//! document is built, bit 2 and bit 3 remove them before anything is built (no colour or
//! layer operation runs then). Each later operation starts with a byte that selects it,
//! modulo 14: part, assembly, component, top-level reference, re-pointed reference, colour,
//! name, layer, layer membership, sub-shape, styled usage occurrence, label without shape,
//! update of the assemblies, visibility. Its operands follow; an operand that picks a label
//! takes a byte modulo the number of labels made so far. Missing bytes read as zero, so
//! every input builds a document. At most 64 operations run and at most 40 labels are made.
class QuorinFuzz_DocumentFromBytes
{
public:
  //! Builds the document of the bytes into the holder's document.
  //! @param[in] theData    the bytes; may be null when theSize is 0
  //! @param[in] theSize    their number
  //! @param[in] theHolder  a holder of a fresh XCAF document
  static void Build (const uint8_t* theData, size_t theSize, internal::BaseXDE_DocModelImpl& theHolder);

  QuorinFuzz_DocumentFromBytes() = delete;
};

} // namespace fuzz
} // namespace quorin

#endif
