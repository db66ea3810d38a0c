// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_OCCAllocatorAdaptor_HeaderFile
#define ModelXDE_OCCAllocatorAdaptor_HeaderFile

#include <NCollection_BaseAllocator.hxx>

#include <cstddef>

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
  : myAllocator (theAllocator)
  {
  }

  template <typename U>
  ModelXDE_OCCAllocatorAdaptor (const ModelXDE_OCCAllocatorAdaptor<U>& theOther) noexcept : myAllocator (theOther.Allocator())
  {
  }

  T* allocate (std::size_t theCount) { return static_cast<T*> (myAllocator->Allocate (theCount * sizeof (T))); }

  void deallocate (T* thePtr, std::size_t) noexcept { myAllocator->Free (thePtr); }

  const opencascade::handle<NCollection_BaseAllocator>& Allocator() const noexcept { return myAllocator; }

  template <typename U>
  bool operator== (const ModelXDE_OCCAllocatorAdaptor<U>& theOther) const noexcept
  {
    return myAllocator == theOther.Allocator();
  }

  template <typename U>
  bool operator!= (const ModelXDE_OCCAllocatorAdaptor<U>& theOther) const noexcept
  {
    return !(*this == theOther);
  }

private:
  opencascade::handle<NCollection_BaseAllocator> myAllocator;
};

} // namespace internal
} // namespace quorin

#endif
