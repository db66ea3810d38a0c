// Copyright (c) QuorinXDE developers.

#ifndef Base_Allocator_HeaderFile
#define Base_Allocator_HeaderFile

#include <Base_Allocation.hxx>

#include <cstddef>
#include <new>

namespace quorin {

//! Standard allocator over quorin_malloc() and quorin_free(), for containers whose memory
//! may be released by another module. It holds no state: all instances are interchangeable.
template <typename T>
class Base_Allocator
{
public:
  using value_type = T;

  Base_Allocator() noexcept = default;

  template <typename U>
  Base_Allocator (const Base_Allocator<U>&) noexcept
  {
  }

  //! @throw std::bad_alloc when the memory cannot be had
  T* allocate (std::size_t theCount)
  {
    void* aBlock = quorin_malloc (theCount * sizeof (T));
    if (aBlock == nullptr)
    {
      throw std::bad_alloc();
    }
    return static_cast<T*> (aBlock);
  }

  void deallocate (T* thePtr, std::size_t) noexcept { quorin_free (thePtr); }

  template <typename U>
  bool operator== (const Base_Allocator<U>&) const noexcept
  {
    return true;
  }

  template <typename U>
  bool operator!= (const Base_Allocator<U>&) const noexcept
  {
    return false;
  }
};

} // namespace quorin

#endif
