// Copyright (c) QuorinXDE developers.

#include <QuorinTool_BatchPool.hxx>

#include <QuorinTool_Supervisor.hxx>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace quorin {
namespace tool {

namespace {

//! How often a worker without a pollable process descriptor is looked at, in milliseconds.
const int THE_REAP_INTERVAL = 50;

//! How often, in milliseconds, the wait looks whether the batch was asked to stop.
const int THE_STOP_INTERVAL = 100;

void CloseDescriptor (int& theDescriptor)
{
  if (theDescriptor >= 0)
  {
    ::close (theDescriptor);
    theDescriptor = -1;
  }
}

//! How much of a worker's standard error is kept: its end, where its last line is. A worker
//! may write far more (a warning per entity of a damaged file), which the record never holds.
const size_t THE_KEPT_ERROR = 64 * 1024;

//! Appends what can be read now, keeping at most the last theKept bytes; closes the
//! descriptor at its end or on an error.
void ReadAvailable (int& theDescriptor, std::string& theText, size_t theKept = std::string::npos)
{
  char aBuffer[65536];
  while (theDescriptor >= 0)
  {
    const ssize_t aRead = ::read (theDescriptor, aBuffer, sizeof (aBuffer));
    if (aRead > 0)
    {
      theText.append (aBuffer, static_cast<size_t> (aRead));
      if (theText.size() > theKept)
      {
        theText.erase (0, theText.size() - theKept);
      }
    }
    else if (aRead < 0 && errno == EINTR)
    {
      continue;
    }
    else
    {
      if (aRead == 0 || errno != EAGAIN)
      {
        CloseDescriptor (theDescriptor);
      }
      return;
    }
  }
}

//! A descriptor that becomes readable when the process exits; -1 where the kernel has none,
//! and the process is then looked at from time to time. Called by its number, since glibc's
//! header for it is not usable from C++ in every version.
int OpenProcess (pid_t thePid)
{
#ifdef SYS_pidfd_open
  return static_cast<int> (::syscall (SYS_pidfd_open, thePid, 0));
#else
  (void) thePid;
  return -1;
#endif
}

//! A pipe whose ends are closed on exec, the parent's reading end not blocking.
bool OpenPipe (int thePipe[2])
{
  if (::pipe2 (thePipe, O_CLOEXEC) != 0)
  {
    return false;
  }
  ::fcntl (thePipe[0], F_SETFL, ::fcntl (thePipe[0], F_GETFL) | O_NONBLOCK);
  return true;
}

//! The child starts with no signal blocked and the signals this program handles or ignores
//! at their defaults, whatever the batch's own threads do with them.
class SpawnAttributes
{
public:
  SpawnAttributes()
  {
    ::posix_spawnattr_init (&myAttributes);
    sigset_t anEmpty;
    sigemptyset (&anEmpty);
    ::posix_spawnattr_setsigmask (&myAttributes, &anEmpty);
    sigset_t aDefault;
    sigemptyset (&aDefault);
    for (const int aSignal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2})
    {
      sigaddset (&aDefault, aSignal);
    }
    ::posix_spawnattr_setsigdefault (&myAttributes, &aDefault);
    // A process group of its own, so that a kill reaches whatever the worker started too.
    ::posix_spawnattr_setpgroup (&myAttributes, 0);
    ::posix_spawnattr_setflags (&myAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy (&myAttributes); }
  SpawnAttributes (const SpawnAttributes&)            = delete;
  SpawnAttributes& operator= (const SpawnAttributes&) = delete;

  const posix_spawnattr_t* Get() const { return &myAttributes; }

private:
  posix_spawnattr_t myAttributes;
};

//! Standard input from /dev/null, standard output and error into the pipes' writing ends.
class SpawnActions
{
public:
  SpawnActions (int theOutput, int theError)
  {
    ::posix_spawn_file_actions_init (&myActions);
    ::posix_spawn_file_actions_addopen (&myActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2 (&myActions, theOutput, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2 (&myActions, theError, STDERR_FILENO);
  }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy (&myActions); }
  SpawnActions (const SpawnActions&)            = delete;
  SpawnActions& operator= (const SpawnActions&) = delete;

  const posix_spawn_file_actions_t* Get() const { return &myActions; }

private:
  posix_spawn_file_actions_t myActions;
};

} // namespace

QuorinTool_BatchPool::QuorinTool_BatchPool (const std::string& theProgram, size_t theJobs)
: myProgram (theProgram),
  myJobs (std::max<size_t> (theJobs, 1))
{
}

// Workers still running when the batch ends early (a signal to the batch's process alone, a
// failed write of the records) are asked to stop as the batch was, so that each removes its
// temporary files, and are killed only when they do not end in time: their own ending,
// which waits for their command and then stops it, may take that long.
QuorinTool_BatchPool::~QuorinTool_BatchPool()
{
  for (const Worker& aWorker : myWorkers)
  {
    ::kill (-aWorker.myPid, SIGTERM);
  }
  const Clock::time_point aLast = Clock::now() + StopGrace();
  for (Worker& aWorker : myWorkers)
  {
    while (!HasExited (aWorker) && Clock::now() < aLast)
    {
      ::usleep (10000);
    }
    ::kill (-aWorker.myPid, SIGKILL);
    int aStatus = 0;
    ::waitpid (aWorker.myPid, &aStatus, 0);
    CloseDescriptor (aWorker.myProcess);
    CloseDescriptor (aWorker.myOutput);
    CloseDescriptor (aWorker.myError);
  }
}

std::chrono::milliseconds QuorinTool_BatchPool::StopGrace()
{
  return QuorinTool_Supervisor::EndingTime() + std::chrono::milliseconds (500);
}

void QuorinTool_BatchPool::Start (size_t theTask, const std::vector<std::string>& theArguments, double theDeadline)
{
  Worker aWorker;
  aWorker.myOutcome.myTask = theTask;
  aWorker.myStart          = Clock::now();
  int anOutput[2]          = {-1, -1};
  int anError[2]           = {-1, -1};
  if (!OpenPipe (anOutput) || !OpenPipe (anError))
  {
    aWorker.myOutcome.myStartError = std::string ("cannot make a pipe: ") + std::strerror (errno);
    for (int* aDescriptor : {&anOutput[0], &anOutput[1], &anError[0], &anError[1]})
    {
      CloseDescriptor (*aDescriptor);
    }
    myEnded.push_back (aWorker.myOutcome);
    return;
  }
  std::vector<std::string> anArguments (1, myProgram);
  anArguments.insert (anArguments.end(), theArguments.begin(), theArguments.end());
  std::vector<char*> anArgv;
  for (std::string& anArgument : anArguments)
  {
    anArgv.push_back (&anArgument[0]);
  }
  anArgv.push_back (nullptr);
  int aResult = 0;
  {
    const SpawnActions    anActions (anOutput[1], anError[1]);
    const SpawnAttributes anAttributes;
    aResult = ::posix_spawn (&aWorker.myPid, myProgram.c_str(), anActions.Get(), anAttributes.Get(), anArgv.data(), environ);
  }
  CloseDescriptor (anOutput[1]);
  CloseDescriptor (anError[1]);
  if (aResult != 0)
  {
    CloseDescriptor (anOutput[0]);
    CloseDescriptor (anError[0]);
    aWorker.myOutcome.myStartError = "cannot start " + myProgram + ": " + std::strerror (aResult);
    myEnded.push_back (aWorker.myOutcome);
    return;
  }
  aWorker.myOutput  = anOutput[0];
  aWorker.myError   = anError[0];
  aWorker.myProcess = OpenProcess (aWorker.myPid);
  if (theDeadline > 0.0)
  {
    aWorker.myHasDeadline = true;
    aWorker.myDeadline =
      aWorker.myStart + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (theDeadline));
  }
  myWorkers.push_back (aWorker);
}

int QuorinTool_BatchPool::PollTimeout() const
{
  int                     aTimeout = THE_STOP_INTERVAL;
  const Clock::time_point aNow     = Clock::now();
  for (const Worker& aWorker : myWorkers)
  {
    if (aWorker.myProcess < 0)
    {
      aTimeout = std::min (aTimeout, THE_REAP_INTERVAL);
    }
    if (aWorker.myHasDeadline && !aWorker.myOutcome.myIsKilled)
    {
      const auto aLeft = std::chrono::duration_cast<std::chrono::milliseconds> (aWorker.myDeadline - aNow).count() + 1;
      const int  aWait = static_cast<int> (std::max<long long> (0, std::min<long long> (aLeft, 60000)));
      aTimeout         = std::min (aTimeout, aWait);
    }
  }
  return aTimeout;
}

void QuorinTool_BatchPool::KillLate()
{
  const Clock::time_point aNow = Clock::now();
  for (Worker& aWorker : myWorkers)
  {
    if (aWorker.myHasDeadline && !aWorker.myOutcome.myIsKilled && aNow >= aWorker.myDeadline)
    {
      ::kill (-aWorker.myPid, SIGKILL);
      aWorker.myOutcome.myIsKilled = true;
    }
  }
}

bool QuorinTool_BatchPool::HasExited (const Worker& theWorker)
{
  if (theWorker.myProcess >= 0)
  {
    pollfd aProcess {theWorker.myProcess, POLLIN, 0};
    return ::poll (&aProcess, 1, 0) == 1;
  }
  siginfo_t anInfo {};
  return ::waitid (P_PID, static_cast<id_t> (theWorker.myPid), &anInfo, WEXITED | WNOHANG | WNOWAIT) == 0
      && anInfo.si_pid == theWorker.myPid;
}

void QuorinTool_BatchPool::Finish (Worker& theWorker)
{
  int aStatus = 0;
  while (::waitpid (theWorker.myPid, &aStatus, 0) < 0 && errno == EINTR)
  {
  }
  theWorker.myOutcome.mySeconds = std::chrono::duration<double> (Clock::now() - theWorker.myStart).count();
  if (WIFEXITED (aStatus))
  {
    theWorker.myOutcome.myExitCode = WEXITSTATUS (aStatus);
  }
  else if (WIFSIGNALED (aStatus))
  {
    theWorker.myOutcome.mySignal = WTERMSIG (aStatus);
  }
  // What it wrote before it ended; a descendant that still holds a pipe is not waited for.
  ReadAvailable (theWorker.myOutput, theWorker.myOutcome.myOutput);
  ReadAvailable (theWorker.myError, theWorker.myOutcome.myError, THE_KEPT_ERROR);
  CloseDescriptor (theWorker.myOutput);
  CloseDescriptor (theWorker.myError);
  CloseDescriptor (theWorker.myProcess);
}

QuorinTool_BatchOutcome QuorinTool_BatchPool::WaitOne()
{
  for (;;)
  {
    if (!myEnded.empty())
    {
      const QuorinTool_BatchOutcome anOutcome = myEnded.back();
      myEnded.pop_back();
      return anOutcome;
    }
    std::vector<pollfd> aPolled;
    for (const Worker& aWorker : myWorkers)
    {
      for (const int aDescriptor : {aWorker.myProcess, aWorker.myOutput, aWorker.myError})
      {
        if (aDescriptor >= 0)
        {
          aPolled.push_back (pollfd {aDescriptor, POLLIN, 0});
        }
      }
    }
    if (::poll (aPolled.data(), aPolled.size(), PollTimeout()) < 0 && errno != EINTR)
    {
      aPolled.clear();
    }
    QuorinTool_Supervisor::CheckStopping();
    KillLate();
    for (auto aWorker = myWorkers.begin(); aWorker != myWorkers.end(); ++aWorker)
    {
      ReadAvailable (aWorker->myOutput, aWorker->myOutcome.myOutput);
      ReadAvailable (aWorker->myError, aWorker->myOutcome.myError, THE_KEPT_ERROR);
      if (HasExited (*aWorker))
      {
        Finish (*aWorker);
        const QuorinTool_BatchOutcome anOutcome = aWorker->myOutcome;
        myWorkers.erase (aWorker);
        return anOutcome;
      }
    }
  }
}

} // namespace tool
} // namespace quorin
