// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Supervisor_HeaderFile
#define QuorinTool_Supervisor_HeaderFile

#include <QuorinTool_Error.hxx>

#include <chrono>
#include <memory>
#include <string>

namespace quorin {
namespace tool {

//! What ends the program from outside its command: SIGINT, SIGTERM and SIGHUP, and the
//! --timeout deadline. A thread of its own waits for them (the signals are blocked in every
//! other thread), so that ending is ordinary code rather than a signal handler. It first asks
//! the command to stop (IsStopping(), which Open CASCADE's readers and writers see through
//! QuorinTool_Progress::UserBreak()), so that the command unwinds by itself, its temporary
//! files removed by their owners, and main() returns the ending's status from Finish().
//! A command that does not stop within 2 seconds (or the time Start() gives; a call that
//! never checks) is stopped where it is: the waiting thread removes the temporary files the
//! command registered (the library's plug-in resource among them), prints one line and
//! leaves through _exit(), since the clean-up at exit would wait for what the stopped thread
//! holds.
//! It also sets up the containment of faults: Open CASCADE's signal handlers, which turn
//! SIGSEGV, SIGBUS, SIGILL and SIGFPE inside OCC_CATCH_SIGNALS scopes into exceptions, on
//! an alternate stack so that a stack overflow is contained too; SIGPIPE and SIGXFSZ
//! ignored, so that a closed standard output or a file past its size limit is a failed write;
//! and what nothing can catch while Open CASCADE reads or writes a file (an exception thrown
//! by a destructor as its reader cleans up, which ends the program through std::terminate, or
//! an abort) reported as that read or write failing: its temporary files removed, one line,
//! and the activity's status.
class QuorinTool_Supervisor
{
public:
  //! Installs the signal handling; call first in main(), before any thread is started.
  static void Prepare();

  //! How long a command asked to stop may take to stop by itself, by default; then how long
  //! its working thread may take to be stopped, and the clean-up at exit to finish, before
  //! the program leaves without them.
  static constexpr std::chrono::seconds THE_STOP_WAIT {2};
  static constexpr std::chrono::seconds THE_PARK_WAIT {2};
  static constexpr std::chrono::seconds THE_EXIT_WAIT {2};

  //! The longest a program may take to end once asked to stop, when its command takes the
  //! stop wait given.
  static constexpr std::chrono::seconds EndingTime (std::chrono::seconds theStopWait = THE_STOP_WAIT)
  {
    return theStopWait + THE_PARK_WAIT + THE_EXIT_WAIT;
  }

  //! Starts the waiting thread.
  //! @param[in] theTimeout   seconds after which the command is ended with
  //!                         QuorinTool_Status_Timeout; 0 for no deadline
  //! @param[in] theStopWait  how long the command, once asked to stop, may take to stop by
  //!                         itself; THE_STOP_WAIT by default
  static void Start (double theTimeout, std::chrono::seconds theStopWait = THE_STOP_WAIT);

  //! Marks the command done: from now on neither a signal nor the deadline ends the program
  //! early. Call before main() returns. When the command was asked to stop, finishes the
  //! ending: removes what is still registered, prints the ending's line unless
  //! CheckStopping() threw it, and gives the ending's status.
  //! @param[in] theStatus  the status the command ended with
  //! @return the status to exit with
  static int Finish (int theStatus);

  //! True once a signal or the deadline asks the command to stop; lock-free, for the checks
  //! of the progress indicators.
  static bool IsStopping();

  //! Ends the command by an exception when it was asked to stop.
  //! @throw QuorinTool_Error with the ending's status (QuorinTool_Status_Timeout for the
  //!        deadline, 128 + the signal's number for a signal) and its line: "ACTIVITY: gave
  //!        up after S seconds (--timeout)" or "stopped by SIGTERM"
  static void CheckStopping();

  //! Registers a temporary file or directory to remove when the program is ended early,
  //! in the reverse order of their registration; call inside Exclusive().
  static void AddTemporary (const std::string& thePath);

  //! Removes the path from the registered ones, as a commit or a clean-up does; call inside
  //! Exclusive().
  static void RemoveTemporary (const std::string& thePath);

  //! Names what the command is doing, for the line printed when the deadline passes:
  //! "cannot read FILE" while reading, for example; empty for nothing in particular.
  //! @param[in] theActivity  the activity's name
  //! @param[in] theFailure   the status the program ends with when, during the activity,
  //!                         something nothing can catch ends it; QuorinTool_Status_Success
  //!                         for none, such an ending then being the usual abort
  static void SetActivity (const std::string& theActivity, QuorinTool_Status theFailure = QuorinTool_Status_Success);

  //! Runs theAction with the temporaries' registry held, so that an early end waits for it:
  //! what moves a temporary into place and unregisters it is done as a whole or not at all.
  template <typename Action>
  static void Exclusive (Action theAction)
  {
    const Lock aLock;
    theAction();
  }

  //! Makes the calling thread the one that does the command's work while the object lives,
  //! in place of the main thread, which waits for it: the thread gets an alternate stack of
  //! its own for Open CASCADE's fault handlers (so that its stack overflow is contained too),
  //! and is the one stopped where it is when an ending cannot wait.
  class Worker
  {
  public:
    Worker();
    ~Worker();
    Worker (const Worker&)            = delete;
    Worker& operator= (const Worker&) = delete;

  private:
    std::unique_ptr<char[]> myStack;
    bool                    myIsStackSet = false;
  };

  QuorinTool_Supervisor() = delete;

private:
  //! Holds the registry; the signal that stops the main thread waits until it is released.
  class Lock
  {
  public:
    Lock();
    ~Lock();
    Lock (const Lock&)            = delete;
    Lock& operator= (const Lock&) = delete;
  };
};

} // namespace tool
} // namespace quorin

#endif
