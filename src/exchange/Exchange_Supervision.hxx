// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Supervision_HeaderFile
#define Exchange_Supervision_HeaderFile

#include <Exchange_Macro.hxx>

namespace quorin {

//! What a program that supervises the library's reads and writes is told of them: the thread
//! that runs Open CASCADE's work, so that a program ended early (by a signal, a deadline) can
//! stop that thread where it is, or give it an alternate stack for its fault handlers. The
//! temporary files of the work are told to Exchange_TemporaryRegistry. A caller without such
//! needs passes none. The object is called from the thread doing the work and must outlive
//! the operation it is given to.
class QuorinExchange_EXPORT Exchange_Supervision
{
public:
  virtual ~Exchange_Supervision();

  //! Called on the thread that runs Open CASCADE's work, first thing; that thread has a large
  //! stack of its own and its faults are turned into failures of the operation. Does nothing
  //! by default.
  virtual void WorkStarted();

  //! Called on that thread, last thing, also when the work failed. Does nothing by default.
  virtual void WorkEnded();
};

} // namespace quorin

#endif
