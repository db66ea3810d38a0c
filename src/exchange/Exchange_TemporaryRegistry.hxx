// Copyright (c) QuorinXDE developers.

#ifndef Exchange_TemporaryRegistry_HeaderFile
#define Exchange_TemporaryRegistry_HeaderFile

#include <Exchange_Macro.hxx>

#include <functional>
#include <string>

namespace quorin {

//! Where the library's output files and temporary directories report the paths they make
//! and remove, so that a program that ends itself early (on a signal, at a deadline) can
//! remove what is left. The library uses one registry for the whole process: by default one
//! that records nothing; a program that ends itself early sets its own once, at start,
//! before any thread writes a file.
class Exchange_TemporaryRegistry
{
public:
  virtual ~Exchange_TemporaryRegistry() = default;

  //! Runs the action with the registry held, so that an early end waits for it: what moves
  //! a temporary into place and unregisters it is done as a whole or not at all.
  virtual void Exclusive (const std::function<void()>& theAction) = 0;

  //! Registers a temporary file or directory; called inside Exclusive().
  virtual void Add (const std::string& thePath) = 0;

  //! Unregisters the path, as a commit or a clean-up does; called inside Exclusive().
  virtual void Remove (const std::string& thePath) = 0;

  //! The registry in use.
  QuorinExchange_EXPORT static Exchange_TemporaryRegistry& Current();

  //! Makes theRegistry the one in use; null to go back to the default. The registry must
  //! outlive every use of the library's file services.
  QuorinExchange_EXPORT static void SetCurrent (Exchange_TemporaryRegistry* theRegistry);
};

} // namespace quorin

#endif
