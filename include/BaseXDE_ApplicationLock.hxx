// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_ApplicationLock_HeaderFile
#define BaseXDE_ApplicationLock_HeaderFile

#include <QuorinXDE_Macro.hxx>

namespace quorin {

//! Holds, for its lifetime, the lock under which the library makes, opens and closes the
//! documents of Open CASCADE's process-wide XCAF application (XCAFApp_Application), its
//! construction included. The application keeps its open documents in a plain list and is
//! made without a lock of its own, so a program that uses it directly (NewDocument(),
//! Open(), Close()) on several threads, or while holders are made and destroyed on others,
//! takes this lock around each such use.
//!
//! The lock is not recursive: while holding it, a thread must neither make a document
//! through BaseXDE_DocModelImpl nor destroy a holder that owns its document.
class QuorinXDE_EXPORT BaseXDE_ApplicationLock
{
public:
  //! Waits until no other thread holds the lock, then takes it.
  BaseXDE_ApplicationLock();

  //! Releases the lock.
  ~BaseXDE_ApplicationLock();

  BaseXDE_ApplicationLock (const BaseXDE_ApplicationLock&)            = delete;
  BaseXDE_ApplicationLock& operator= (const BaseXDE_ApplicationLock&) = delete;
};

} // namespace quorin

#endif
