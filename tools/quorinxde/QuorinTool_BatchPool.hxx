// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_BatchPool_HeaderFile
#define QuorinTool_BatchPool_HeaderFile

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! How one worker process ended.
struct QuorinTool_BatchOutcome
{
  size_t      myTask     = 0;     //!< the number the task was started with
  int         myExitCode = -1;    //!< its exit status; -1 when it did not exit
  int         mySignal   = 0;     //!< the signal that ended it; 0 when it exited
  bool        myIsKilled = false; //!< ended by the pool because its deadline passed
  std::string myStartError;       //!< why it could not be started; empty when it was
  std::string myOutput;           //!< its standard output
  std::string myError;            //!< its standard error
  double      mySeconds = 0.0;    //!< from its start to its end
};

//! Worker processes: each runs the worker program with its own arguments, never through a
//! shell, with standard input from /dev/null and standard output and error captured, at most
//! a given number at once. A worker's crash or hang is its own outcome and nothing else's.
class QuorinTool_BatchPool
{
public:
  //! @param[in] theProgram  the worker program's path
  //! @param[in] theJobs     how many workers run at once, at least 1
  QuorinTool_BatchPool (const std::string& theProgram, size_t theJobs);

  //! Asks the workers still running to stop, as the batch was asked, kills those that have
  //! not ended within StopGrace(), together with what they started, and reaps them.
  ~QuorinTool_BatchPool();

  //! How long workers asked to stop may take to end by themselves, their temporary files
  //! removed, before they are killed: longer than a worker's own ending can take.
  static std::chrono::milliseconds StopGrace();

  QuorinTool_BatchPool (const QuorinTool_BatchPool&)            = delete;
  QuorinTool_BatchPool& operator= (const QuorinTool_BatchPool&) = delete;

  //! True when another worker may start.
  bool HasRoom() const { return myWorkers.size() + myEnded.size() < myJobs; }

  //! True when no worker is running and no outcome is left to take.
  bool IsIdle() const { return myWorkers.empty() && myEnded.empty(); }

  //! Starts a worker, which must have room. A worker that cannot be started ends at once,
  //! with myStartError set.
  //! @param[in] theTask       a number the outcome is given back with
  //! @param[in] theArguments  its arguments after the program name
  //! @param[in] theDeadline   seconds after which it is killed with SIGKILL; 0 for none
  void Start (size_t theTask, const std::vector<std::string>& theArguments, double theDeadline);

  //! Waits until a worker has ended; must not be idle.
  QuorinTool_BatchOutcome WaitOne();

private:
  using Clock = std::chrono::steady_clock;

  //! A running worker and the ends of its pipes and process descriptor that are still open.
  struct Worker
  {
    QuorinTool_BatchOutcome myOutcome;
    pid_t                   myPid     = -1;
    int                     myProcess = -1; //!< pollable until it exits
    int                     myOutput  = -1;
    int                     myError   = -1;
    Clock::time_point       myStart;
    Clock::time_point       myDeadline;
    bool                    myHasDeadline = false;
  };

  //! Milliseconds to wait: until the nearest deadline, and never so long that a request to
  //! stop the batch waits.
  int PollTimeout() const;

  //! Kills the workers whose deadline has passed.
  void KillLate();

  //! True when the worker has ended, without reaping it.
  static bool HasExited (const Worker& theWorker);

  //! Reaps the worker that has exited and takes what is left in its pipes.
  static void Finish (Worker& theWorker);

private:
  std::string                          myProgram;
  size_t                               myJobs;
  std::list<Worker>                    myWorkers;
  std::vector<QuorinTool_BatchOutcome> myEnded; //!< workers that could not be started
};

} // namespace tool
} // namespace quorin

#endif
