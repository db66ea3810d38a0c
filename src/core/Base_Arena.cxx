// Copyright (c) QuorinXDE developers.

#include <impl/Base_Arena.hxx>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace quorin {
namespace internal {

namespace {

//! Chunks stop growing below the C library's threshold for mapping blocks of their own: the
//! chunks of a dropped model are then taken again from the heap by the next, not mapped and
//! faulted in anew.
constexpr size_t THE_MAX_CHUNK_SIZE = size_t (1) << 16;

constexpr size_t THE_ALIGNMENT = alignof (std::max_align_t);

size_t AlignUp (size_t theSize)
{
  return (theSize + THE_ALIGNMENT - 1) & ~(THE_ALIGNMENT - 1);
}

} // namespace

Base_Arena::Base_Arena (size_t theFirstChunkSize) : myNextChunkSize (std::max (AlignUp (theFirstChunkSize), THE_ALIGNMENT)) {}

Base_Arena::~Base_Arena()
{
  for (void* aChunk : myChunks)
  {
    std::free (aChunk);
  }
}

void* Base_Arena::Allocate (size_t theSize)
{
  const size_t aSize = AlignUp (theSize);
  if (static_cast<size_t> (myEnd - myCursor) < aSize)
  {
    NewChunk (aSize);
  }
  void* aBlock = myCursor;
  myCursor += aSize;
  return aBlock;
}

void Base_Arena::NewChunk (size_t theMinSize)
{
  const size_t aSize = std::max (myNextChunkSize, theMinSize);
  myChunks.reserve (myChunks.size() + 1);
  void* aChunk = std::malloc (aSize);
  if (aChunk == nullptr)
  {
    throw std::bad_alloc();
  }
  myChunks.push_back (aChunk);
  myCursor = static_cast<char*> (aChunk);
  myEnd    = myCursor + aSize;
  myReserved += aSize;
  myNextChunkSize = std::min (myNextChunkSize * 2, THE_MAX_CHUNK_SIZE);
}

} // namespace internal
} // namespace quorin
