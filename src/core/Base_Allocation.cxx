// Copyright (c) QuorinXDE developers.

#include <Base_Allocation.hxx>

#include <cstdlib>

extern "C" {

void* quorin_malloc (size_t theSize)
{
  // malloc(0) may give null or a shared pointer depending on the C library.
  return std::malloc (theSize == 0 ? 1 : theSize);
}

void quorin_free (void* thePtr)
{
  std::free (thePtr);
}
}
