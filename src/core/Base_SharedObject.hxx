// Copyright (c) QuorinXDE developers.

#ifndef Base_SharedObject_HeaderFile
#define Base_SharedObject_HeaderFile

#include <Base_Macro.hxx>

#include <atomic>
#include <cstddef>

namespace quorin {
namespace internal {

class Base_Arena;

//! Base of the implementation objects that model objects share: it carries the intrusive
//! reference count that Base_Handle maintains. The count is atomic, so handles to one
//! object may be copied and dropped in several threads at once.
class QuorinCore_EXPORT Base_SharedObject
{
public:
  Base_SharedObject() = default;

  //! Copying would copy the reference count with the object.
  Base_SharedObject (const Base_SharedObject&)            = delete;
  Base_SharedObject& operator= (const Base_SharedObject&) = delete;

  //! Number of handles that currently refer to the object.
  size_t RefCount() const { return myRefCount.load (std::memory_order_relaxed); }

  //! Makes the object on the heap.
  //! @throw std::bad_alloc when the memory cannot be had
  static void* operator new (size_t theSize);

  //! Makes the object in the arena, which it keeps alive until it is deleted.
  //! @throw std::bad_alloc when the memory cannot be had
  static void* operator new (size_t theSize, Base_Arena& theArena);

  //! Gives the memory back to the heap, or drops the object's reference to its arena.
  static void operator delete (void* theObject) noexcept;

  //! Undoes the arena's operator new when the constructor throws.
  static void operator delete (void* theObject, Base_Arena& theArena) noexcept;

protected:
  virtual ~Base_SharedObject();

private:
  friend class Base_Handle;

  void IncRef() const { myRefCount.fetch_add (1, std::memory_order_relaxed); }

  //! Drops one reference; true when it was the last one.
  bool DecRef() const { return myRefCount.fetch_sub (1, std::memory_order_acq_rel) == 1; }

private:
  mutable std::atomic<size_t> myRefCount {0};
};

} // namespace internal
} // namespace quorin

#endif
