// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_LabelMap_HeaderFile
#define ModelXDE_LabelMap_HeaderFile

#include <impl/BaseXDE_LabelHash.hxx>
#include <impl/ModelXDE_OCCAllocatorAdaptor.hxx>

#include <NCollection_IncAllocator.hxx>
#include <TDF_Label.hxx>

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace quorin {
namespace internal {

//! The hash of the import's label maps (see BaseXDE_LabelFnvHash).
using ModelXDE_LabelHash = BaseXDE_LabelFnvHash;

//! Labels are equal when they denote the same label node.
using ModelXDE_LabelEqual = BaseXDE_LabelEqual;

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
