// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_LabelNodeHash_HeaderFile
#define BaseXDE_LabelNodeHash_HeaderFile

#include <TDF_Label.hxx>

#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>

namespace quorin {
namespace internal {

//! Hashes a label by its node's address, for the caches that walks keep per label. It costs
//! one call where the labels' FNV-1a hash costs a loop and a division, and labels made one
//! after another fall into nearby buckets, which matters once the caches outgrow the
//! processor's.
struct BaseXDE_LabelNodeHash
{
  std::size_t operator() (const TDF_Label& theLabel) const noexcept
  {
    // A label is nothing but the pointer to its node.
    static_assert (sizeof (TDF_Label) == sizeof (const void*) && std::is_trivially_copyable<TDF_Label>::value,
                   "TDF_Label is expected to hold only its node pointer");
    const void* aNode = nullptr;
    std::memcpy (&aNode, &theLabel, sizeof (aNode));
    return std::hash<const void*>() (aNode);
  }
};

} // namespace internal
} // namespace quorin

#endif
