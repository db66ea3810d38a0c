// Copyright (c) QuorinXDE developers.

#ifndef Base_Handle_HeaderFile
#define Base_Handle_HeaderFile

#include <Base_SharedObject.hxx>

#include <cstddef>
#include <functional>
#include <utility>

namespace quorin {
namespace internal {

//! Counted reference to a Base_SharedObject: copies share the object, which is deleted with
//! its last handle. Comparison is by identity.
class QuorinCore_EXPORT Base_Handle
{
public:
  //! A null handle.
  Base_Handle() noexcept : myObject (nullptr) {}

  //! Refers to the object, adding one reference to it.
  //! @param[in] theObject  the object, typically just created with new; may be null
  explicit Base_Handle (Base_SharedObject* theObject) noexcept : myObject (theObject) { acquire(); }

  Base_Handle (const Base_Handle& theOther) noexcept : myObject (theOther.myObject) { acquire(); }

  Base_Handle (Base_Handle&& theOther) noexcept : myObject (theOther.myObject) { theOther.myObject = nullptr; }

  ~Base_Handle() { release(); }

  Base_Handle& operator= (const Base_Handle& theOther) noexcept
  {
    Base_Handle (theOther).swap (*this);
    return *this;
  }

  Base_Handle& operator= (Base_Handle&& theOther) noexcept
  {
    Base_Handle (std::move (theOther)).swap (*this);
    return *this;
  }

  //! Drops the reference; the handle becomes null.
  void reset() noexcept { Base_Handle().swap (*this); }

  //! Refers to another object instead.
  //! @param[in] theObject  the new object; may be null
  void reset (Base_SharedObject* theObject) noexcept { Base_Handle (theObject).swap (*this); }

  void swap (Base_Handle& theOther) noexcept { std::swap (myObject, theOther.myObject); }

  Base_SharedObject* get() const noexcept { return myObject; }

  bool IsNull() const noexcept { return myObject == nullptr; }

  explicit operator bool() const noexcept { return myObject != nullptr; }

  bool operator== (const Base_Handle& theOther) const noexcept { return myObject == theOther.myObject; }
  bool operator!= (const Base_Handle& theOther) const noexcept { return myObject != theOther.myObject; }

private:
  void acquire() const noexcept
  {
    if (myObject != nullptr)
    {
      myObject->IncRef();
    }
  }

  void release() noexcept
  {
    if (myObject != nullptr && myObject->DecRef())
    {
      delete myObject;
    }
    myObject = nullptr;
  }

private:
  Base_SharedObject* myObject;
};

//! Hashes a Base_Handle by the identity of its object, for unordered containers of handles.
struct Base_HandleHash
{
  size_t operator() (const Base_Handle& theHandle) const noexcept { return std::hash<const void*>() (theHandle.get()); }
};

} // namespace internal
} // namespace quorin

#endif
