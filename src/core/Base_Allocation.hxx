// Copyright (c) QuorinXDE developers.

#ifndef Base_Allocation_HeaderFile
#define Base_Allocation_HeaderFile

#include <Base_Macro.hxx>

#include <stddef.h>

//! The allocator of memory that crosses the library boundary: a block from quorin_malloc()
//! must be given back with quorin_free(), whichever module releases it.
extern "C" {

//! Allocates an uninitialized block, aligned for any fundamental type.
//! @param[in] theSize  size in bytes; 0 still gives a unique block that must be freed
//! @return the block, or null when the memory cannot be had
QuorinCore_EXPORT void* quorin_malloc (size_t theSize);

//! Gives back a block of quorin_malloc().
//! @param[in] thePtr  the block; null does nothing
QuorinCore_EXPORT void quorin_free (void* thePtr);
}

#endif
