// Copyright (c) QuorinXDE developers.

#ifndef Base_Arena_HeaderFile
#define Base_Arena_HeaderFile

#include <Base_SharedObject.hxx>

#include <cstddef>
#include <vector>

namespace quorin {
namespace internal {

//! Memory for many small shared objects made together, such as the elements a reader puts
//! into a model: blocks are cut in turn from large chunks and never given back one by one.
//! Each live object made in the arena holds a reference to it, so the chunks go when the
//! arena's last handle and the last of those objects are gone, on whichever thread that is.
//!
//! Making objects is not thread-safe: one thread at a time makes them (a reader of one
//! model). Dropping them is safe from any thread.
class QuorinCore_EXPORT Base_Arena : public Base_SharedObject
{
public:
  //! @param[in] theFirstChunkSize  bytes of the first chunk; later chunks double up to a cap
  explicit Base_Arena (size_t theFirstChunkSize = 16384);

  ~Base_Arena() override;

  //! Bytes held in chunks.
  size_t ReservedSize() const { return myReserved; }

  //! A block for an object of the size, aligned for any fundamental type, for
  //! Base_SharedObject's operator new only.
  //! @throw std::bad_alloc when no chunk can be had
  void* Allocate (size_t theSize);

private:
  void NewChunk (size_t theMinSize);

private:
  std::vector<void*> myChunks;
  char*              myCursor = nullptr;
  char*              myEnd    = nullptr;
  size_t             myNextChunkSize;
  size_t             myReserved = 0;
};

} // namespace internal
} // namespace quorin

#endif
