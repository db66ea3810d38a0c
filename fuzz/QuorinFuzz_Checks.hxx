// Copyright (c) QuorinXDE developers.

#ifndef QuorinFuzz_Checks_HeaderFile
#define QuorinFuzz_Checks_HeaderFile

#include <BaseXDE_DocModelImpl.hxx>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorin {
namespace fuzz {

//! The checks the fuzzer and its regression test run on the document built from an input:
//! the roots and the walk of the assembly graph, the collection of shape attributes, and
//! the round trip document, model, document, model, document, model.
class QuorinFuzz_Checks
{
public:
  //! Builds the document of the bytes and runs every check on it.
  //! @param[in] theData  the bytes; may be null when theSize is 0
  //! @param[in] theSize  their number
  //! @return one message per failed check; empty when all pass
  static std::vector<std::string> CheckBytes (const uint8_t* theData, size_t theSize);

  //! Runs every check on the held document.
  //! @param[in] theHolder  the holder of the document
  //! @return one message per failed check; empty when all pass
  static std::vector<std::string> CheckDocument (const internal::BaseXDE_DocModelImpl& theHolder);

  //! Runs the checks that hold for any document on the held one, a document read from a
  //! damaged file included: the roots, the walk and the attribute collection, then both
  //! conversions there and back, without comparing what they give, which for such a
  //! document may differ by more than the export's changes by design.
  //! @param[in] theHolder  the holder of the document
  //! @return one message per failed check; empty when all pass
  static std::vector<std::string> CheckAnyDocument (const internal::BaseXDE_DocModelImpl& theHolder);

  //! Writes the bytes as a stored binary document (.xbf), reads it as the program reads it,
  //! and runs CheckAnyDocument() on what it read; a file the program refuses to read passes.
  //! @param[in] theData  the bytes; may be null when theSize is 0
  //! @param[in] theSize  their number
  //! @return one message per failed check; empty when all pass
  static std::vector<std::string> CheckStoredBytes (const uint8_t* theData, size_t theSize);

  //! What a fuzz target does with the failed checks: writes each on standard error and
  //! aborts, so that the fuzzer keeps the input; returns when there is none.
  static void AbortOnFailures (const std::vector<std::string>& theFailures);

  QuorinFuzz_Checks() = delete;
};

} // namespace fuzz
} // namespace quorin

#endif
