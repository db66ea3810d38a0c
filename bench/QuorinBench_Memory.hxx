// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_Memory_HeaderFile
#define QuorinBench_Memory_HeaderFile

#include <cstddef>

namespace quorin {
namespace bench {

//! The memory the process holds at one moment: bytes in use by the C allocator, which every
//! allocation of Open CASCADE and of the library goes through, and the resident set size.
struct QuorinBench_Memory
{
  size_t myHeapBytes     = 0; //!< bytes in use by malloc, mmapped blocks included
  size_t myResidentBytes = 0; //!< resident set size, after free pages went back to the system

  //! Gives free heap pages back to the system first, so that the resident size follows what
  //! is in use rather than what was once used.
  static QuorinBench_Memory Now();

  //! What the process holds now beyond theBefore, per field; 0 where it holds less.
  QuorinBench_Memory Since (const QuorinBench_Memory& theBefore) const;
};

} // namespace bench
} // namespace quorin

#endif
