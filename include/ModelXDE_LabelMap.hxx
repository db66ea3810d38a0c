// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_LabelMap_HeaderFile
#define ModelXDE_LabelMap_HeaderFile

#include <NCollection_BaseAllocator.hxx>
#include <NCollection_IncAllocator.hxx>
#include <TDF_Label.hxx>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace quorin {
namespace internal {

//! Standard allocator that draws from one Open CASCADE allocator; every copy, rebound or
//! not, shares that allocator and keeps it alive.
template <typename T>
class ModelXDE_OCCAllocatorAdaptor
{
public:
  using value_type = T;

  //! @param[in] theAllocator  the allocator to draw from; must not be null
  explicit ModelXDE_OCCAllocatorAdaptor (const opencascade::handle<NCollection_BaseAllocator>& theAllocator) noexcept
  : myAllocator (theAllocator) {}

  template <typename U>
  ModelXDE_OCCAllocatorAdaptor (const ModelXDE_OCCAllocatorAdaptor<U>& theOther) noexcept
  : myAllocator (theOther.Allocator()) {}

  T* allocate (std::size_t theCount)
  {
    return static_cast<T*> (myAllocator->Allocate (theCount * sizeof (T)));
  }

  void deallocate (T* thePtr, std::size_t) noexcept { myAllocator->Free (thePtr); }

  const opencascade::handle<NCollection_BaseAllocator>& Allocator() const noexcept { return myAllocator; }

  template <typename U>
  bool operator== (const ModelXDE_OCCAllocatorAdaptor<U>& theOther) const noexcept
  {
    return myAllocator == theOther.Allocator();
  }

  template <typename U>
  bool operator!= (const ModelXDE_OCCAllocatorAdaptor<U>& theOther) const noexcept { return !(*this == theOther); }

private:
  opencascade::handle<NCollection_BaseAllocator> myAllocator;
};

//! Hashes a label by the identity of its node: the 64-bit FNV-1a hash of the node address's
//! bytes in memory order, reduced modulo 2147483647.
struct ModelXDE_LabelHash
{
  std::size_t operator() (const TDF_Label& theLabel) const noexcept
  {
    // A label is nothing but the pointer to its node, so its bytes are the node address.
    static_assert (sizeof (TDF_Label) == sizeof (void*) && std::is_trivially_copyable<TDF_Label>::value,
                   "TDF_Label is expected to hold only its node pointer");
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
struct ModelXDE_LabelEqual
{
  bool operator() (const TDF_Label& theLeft, const TDF_Label& theRight) const noexcept
  {
    return theLeft.IsEqual (theRight);
  }
};

//! Hash map keyed by label identity whose nodes and buckets come from an incremental
//! allocator of its own.
template <typename Value>
using ModelXDE_LabelMap = std::unordered_map<TDF_Label,
                                             Value,
                                             ModelXDE_LabelHash,
                                             ModelXDE_LabelEqual,
                                             ModelXDE_OCCAllocatorAdaptor<std::pair<const TDF_Label, Value>>>;

//! Makes the label maps.
class ModelXDE_LabelMapFactory
{
public:
  //! Block size of each map's incremental allocator, in bytes.
  static constexpr std::size_t BlockSize = 12288;

  //! An empty map over a new incremental allocator that belongs to it alone; the allocator
  //! releases its blocks when the map is destroyed.
  template <typename Value>
  static ModelXDE_LabelMap<Value> New()
  {
    using Allocator = typename ModelXDE_LabelMap<Value>::allocator_type;
    return ModelXDE_LabelMap<Value> (0, ModelXDE_LabelHash(), ModelXDE_LabelEqual(),
                                     Allocator (new NCollection_IncAllocator (BlockSize)));
  }

  ModelXDE_LabelMapFactory() = delete;
};

} // namespace internal
} // namespace quorin

#endif
