// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_LabelHash_HeaderFile
#define BaseXDE_LabelHash_HeaderFile

#include <TDF_Label.hxx>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace quorin {
namespace internal {

//! A label is nothing but the pointer to its node, so a label's identity is that address.
static_assert (sizeof (TDF_Label) == sizeof (const void*) && std::is_trivially_copyable<TDF_Label>::value,
               "TDF_Label is expected to hold only its node pointer");

//! Hashes a label by its node's address, for the caches that walks keep per label. It costs
//! one call where the FNV-1a hash below costs a loop and a division, and labels made one
//! after another fall into nearby buckets, which matters once the caches outgrow the
//! processor's.
struct BaseXDE_LabelNodeHash
{
  std::size_t operator() (const TDF_Label& theLabel) const noexcept
  {
    const void* aNode = nullptr;
    std::memcpy (&aNode, &theLabel, sizeof (aNode));
    return std::hash<const void*>() (aNode);
  }
};

//! Hashes a label by the identity of its node: the 64-bit FNV-1a hash of the node address's
//! bytes in memory order, reduced modulo 2147483647. The hash of the import's label maps.
struct BaseXDE_LabelFnvHash
{
  std::size_t operator() (const TDF_Label& theLabel) const noexcept
  {
    unsigned char aBytes[sizeof (TDF_Label)];
    std::memcpy (aBytes, &theLabel, sizeof (aBytes));
    std::uint64_t aHash = 14695981039346656037ULL;
    for (unsigned char aByte : aBytes)
    {
      aHash ^= aByte;
      aHash *= 1099511628211ULL;
    }
    return static_cast<std::size_t> (aHash % 2147483647ULL);
  }
};

//! Labels are equal when they denote the same label node.
struct BaseXDE_LabelEqual
{
  bool operator() (const TDF_Label& theLeft, const TDF_Label& theRight) const noexcept { return theLeft.IsEqual (theRight); }
};

} // namespace internal
} // namespace quorin

#endif
