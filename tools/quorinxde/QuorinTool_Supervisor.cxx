// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Supervisor.hxx>

#include <Exchange_TemporaryRegistry.hxx>

#include <OSD.hxx>
#include <Standard_Failure.hxx>

#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorin {
namespace tool {

namespace {

using Clock = std::chrono::steady_clock;

//! Stops the main thread while the program is ended from the waiting thread.
const int THE_PARK_SIGNAL = SIGUSR2;

const std::chrono::seconds THE_PARK_WAIT = QuorinTool_Supervisor::THE_PARK_WAIT;
const std::chrono::seconds THE_EXIT_WAIT = QuorinTool_Supervisor::THE_EXIT_WAIT;

//! The stack the fault handlers run on, so that a stack overflow can be contained too.
const size_t THE_ALTERNATE_STACK_SIZE = 1 << 16;

//! What ends the program early, as shared by the main thread and the waiting one. Never
//! destroyed: the exit-time clean-up runs while it is held.
struct State
{
  std::mutex               myMutex;
  std::vector<std::string> myTemporaries;
  std::string              myActivity;
  QuorinTool_Status        myActivityFailure = QuorinTool_Status_Success; //!< see SetActivity()
  bool                     myIsFinished      = false;
  bool                     myIsEnding        = false;
  int                      mySignal          = 0;     //!< what ends the program; 0 for the deadline
  bool                     myIsStopThrown    = false; //!< CheckStopping() threw the ending
  bool                     myIsParkSent      = false; //!< the working thread is being stopped
  pthread_t                myMain {};
  pthread_t                myWorker {}; //!< the thread doing the command's work
  double                   myTimeout = 0.0;
  std::chrono::seconds     myStopWait {QuorinTool_Supervisor::THE_STOP_WAIT};
};

State& TheState()
{
  static State* const aState = new State();
  return *aState;
}

std::atomic<bool> theIsEnding {false};
std::atomic<bool> theIsParked {false};
//! Set by Finish() when the command has stopped by itself.
std::atomic<bool> theIsStoppedByItself {false};

static_assert (std::atomic<bool>::is_always_lock_free, "the park handler needs lock-free flags");

extern "C" void Park (int)
{
  if (!theIsEnding.load())
  {
    return;
  }
  theIsParked.store (true);
  for (;;)
  {
    ::pause();
  }
}

sigset_t EndingSignals()
{
  sigset_t aSet;
  sigemptyset (&aSet);
  sigaddset (&aSet, SIGINT);
  sigaddset (&aSet, SIGTERM);
  sigaddset (&aSet, SIGHUP);
  return aSet;
}

sigset_t ParkSignal()
{
  sigset_t aSet;
  sigemptyset (&aSet);
  sigaddset (&aSet, THE_PARK_SIGNAL);
  return aSet;
}

//! Runs the fault handlers of the calling thread on the stack; false when it cannot.
bool SetAlternateStack (char* theStack)
{
  stack_t aStack {};
  aStack.ss_sp    = theStack;
  aStack.ss_size  = THE_ALTERNATE_STACK_SIZE;
  aStack.ss_flags = 0;
  return ::sigaltstack (&aStack, nullptr) == 0;
}

//! Runs Open CASCADE's fault handlers on the alternate stack of the main thread.
void UseAlternateStack()
{
  static char theStack[THE_ALTERNATE_STACK_SIZE];
  SetAlternateStack (theStack);
  for (const int aSignal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
  {
    struct sigaction anAction
    {
    };
    if (::sigaction (aSignal, nullptr, &anAction) == 0 && anAction.sa_handler != SIG_DFL && anAction.sa_handler != SIG_IGN)
    {
      anAction.sa_flags |= SA_ONSTACK;
      ::sigaction (aSignal, &anAction, nullptr);
    }
  }
}

int EndingStatus (int theSignal)
{
  return theSignal == 0 ? QuorinTool_Status_Timeout : 128 + theSignal;
}

const char* SignalName (int theSignal)
{
  switch (theSignal)
  {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "SIGHUP";
  }
}

//! Writes the line that says why the program ends. Nothing here allocates: the working
//! thread may have been stopped inside the allocator, holding its lock.
void WriteEndingLine (const State& theState)
{
  const int theSignal = theState.mySignal;
  char      aLine[1024];
  int       aLength = 0;
  if (theSignal == 0)
  {
    aLength = std::snprintf (aLine, sizeof (aLine), "quorinxde: %s%sgave up after %g seconds (--timeout)\n",
                             theState.myActivity.c_str(), theState.myActivity.empty() ? "" : ": ", theState.myTimeout);
  }
  else
  {
    aLength = std::snprintf (aLine, sizeof (aLine), "quorinxde: stopped by %s\n", SignalName (theSignal));
  }
  if (aLength > 0)
  {
    const ssize_t aWritten = ::write (STDERR_FILENO, aLine, std::min (static_cast<size_t> (aLength), sizeof (aLine) - 1));
    (void) aWritten;
  }
}

//! The status the program leaves with if its ending does not finish in time.
std::atomic<int> theForcedStatus {0};

void ForceExit (int)
{
  ::_exit (theForcedStatus.load());
}

//! Waits until the flag is set or the time has passed; the flag's value.
bool WaitFor (const std::atomic<bool>& theFlag, Clock::duration theWait)
{
  for (const Clock::time_point aStart = Clock::now(); !theFlag.load() && Clock::now() - aStart < theWait;)
  {
    std::this_thread::sleep_for (std::chrono::milliseconds (1));
  }
  return theFlag.load();
}

void RemoveTemporaries (State& theState)
{
  for (auto aPath = theState.myTemporaries.rbegin(); aPath != theState.myTemporaries.rend(); ++aPath)
  {
    ::remove (aPath->c_str());
  }
  theState.myTemporaries.clear();
}

//! Ends the program for the signal, or for the deadline when theSignal is 0, unless the
//! command has finished: asks the command to stop, and stops it where it is when it does not.
void End (int theSignal)
{
  State& aState = TheState();
  {
    const std::lock_guard<std::mutex> aLock (aState.myMutex);
    if (aState.myIsFinished)
    {
      return;
    }
    aState.myIsEnding = true;
    aState.mySignal   = theSignal;
    theIsEnding.store (true);
  }
  // Whatever the ending waits for, the program leaves with its status in the end. An alarm
  // needs no memory, which a new thread would: the working thread may hold the allocator's lock.
  const int aStatus = EndingStatus (theSignal);
  theForcedStatus.store (aStatus);
  ::signal (SIGALRM, &ForceExit);
  ::alarm (static_cast<unsigned> (QuorinTool_Supervisor::EndingTime (aState.myStopWait).count()));
  if (WaitFor (theIsStoppedByItself, aState.myStopWait))
  {
    return;
  }
  {
    const std::lock_guard<std::mutex> aLock (aState.myMutex);
    if (theIsStoppedByItself.load())
    {
      return;
    }
    // Sent with the registry held, so that the worker is still running: it unregisters
    // itself under the registry, with this signal blocked.
    aState.myIsParkSent = true;
    ::pthread_kill (aState.myWorker, THE_PARK_SIGNAL);
  }
  const bool isParked = WaitFor (theIsParked, THE_PARK_WAIT);
  // Held until the process ends: nothing is registered or moved into place from now on.
  aState.myMutex.lock();
  if (!theIsStoppedByItself.load())
  {
    RemoveTemporaries (aState);
    WriteEndingLine (aState);
    if (isParked)
    {
      // The clean-up at exit would wait for what the stopped thread holds (the threads of
      // a parallel loop it runs), and everything of ours is removed.
      ::_exit (aStatus);
    }
  }
  std::exit (aStatus);
}

//! Ends the program for what nothing could catch during an activity that names a failure
//! status, as a failure of that activity; otherwise returns.
void EndUncaught (const char* theWhat)
{
  State& aState = TheState();
  // The registry may be held by this very thread; the alarm leaves without the clean-up then.
  const QuorinTool_Status aStatus = aState.myActivityFailure;
  if (aStatus == QuorinTool_Status_Success)
  {
    return;
  }
  theForcedStatus.store (aStatus);
  ::signal (SIGALRM, &ForceExit);
  ::alarm (static_cast<unsigned> (THE_EXIT_WAIT.count()));
  aState.myMutex.lock();
  aState.myIsFinished = true;
  RemoveTemporaries (aState);
  char      aLine[1024];
  const int aLength = std::snprintf (aLine, sizeof (aLine), "quorinxde: %s: %s\n", aState.myActivity.c_str(), theWhat);
  if (aLength > 0)
  {
    const ssize_t aWritten = ::write (STDERR_FILENO, aLine, std::min (static_cast<size_t> (aLength), sizeof (aLine) - 1));
    (void) aWritten;
  }
  std::exit (aStatus);
}

std::terminate_handler theDefaultTerminate = nullptr;

//! std::terminate: an exception that left a destructor or a function that may not throw.
void Terminate()
{
  std::string aWhat = "an exception escaped inside Open CASCADE";
  if (const std::exception_ptr anException = std::current_exception())
  {
    try
    {
      std::rethrow_exception (anException);
    }
    catch (const Standard_Failure& theFailure)
    {
      aWhat                = std::string ("Open CASCADE failed: ") + theFailure.DynamicType()->Name();
      const char* aMessage = theFailure.GetMessageString();
      if (aMessage != nullptr && *aMessage != '\0')
      {
        aWhat += std::string (": ") + aMessage;
      }
    }
    catch (const std::exception& theError)
    {
      aWhat = std::string ("failed: ") + theError.what();
    }
    catch (...)
    {
    }
  }
  EndUncaught (aWhat.c_str());
  theDefaultTerminate();
}

//! SIGABRT, from an abort() that no exception caused, during an activity that names a failure
//! status: the program leaves from the handler with that status, without the clean-up at exit,
//! since the aborting code may hold any lock. Otherwise the abort goes on as usual.
extern "C" void Abort (int)
{
  const State& aState  = TheState();
  const int    aStatus = aState.myActivityFailure;
  if (aStatus == QuorinTool_Status_Success)
  {
    ::signal (SIGABRT, SIG_DFL);
    ::raise (SIGABRT);
    return;
  }
  static const char THE_LINE[] = ": aborted\n";
  const ssize_t     aWritten   = ::write (STDERR_FILENO, "quorinxde: ", 11)
                         + ::write (STDERR_FILENO, aState.myActivity.c_str(), aState.myActivity.size())
                         + ::write (STDERR_FILENO, THE_LINE, sizeof (THE_LINE) - 1);
  (void) aWritten;
  for (auto aPath = aState.myTemporaries.rbegin(); aPath != aState.myTemporaries.rend(); ++aPath)
  {
    if (::unlink (aPath->c_str()) != 0)
    {
      ::rmdir (aPath->c_str());
    }
  }
  ::_exit (aStatus);
}

//! Set by the waiting thread once it runs.
std::atomic<bool> theIsWaiting {false};

void Wait()
{
  theIsWaiting.store (true);
  const sigset_t          aSignals = EndingSignals();
  const double            aTimeout = TheState().myTimeout;
  const Clock::time_point aDeadline =
    Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (aTimeout));
  for (;;)
  {
    int aSignal = 0;
    if (aTimeout <= 0.0)
    {
      if (::sigwait (&aSignals, &aSignal) != 0)
      {
        continue;
      }
    }
    else
    {
      const Clock::duration aLeft = aDeadline - Clock::now();
      if (aLeft > Clock::duration::zero())
      {
        const auto aNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds> (aLeft).count();
        timespec   aWait {};
        aWait.tv_sec  = static_cast<time_t> (aNanoseconds / 1000000000);
        aWait.tv_nsec = static_cast<long> (aNanoseconds % 1000000000);
        aSignal       = ::sigtimedwait (&aSignals, nullptr, &aWait);
        if (aSignal < 0)
        {
          continue;
        }
      }
    }
    End (aSignal);
    return;
  }
}

} // namespace

QuorinTool_Supervisor::Lock::Lock()
{
  const sigset_t aPark = ParkSignal();
  ::pthread_sigmask (SIG_BLOCK, &aPark, nullptr);
  TheState().myMutex.lock();
}

QuorinTool_Supervisor::Lock::~Lock()
{
  TheState().myMutex.unlock();
  const sigset_t aPark = ParkSignal();
  ::pthread_sigmask (SIG_UNBLOCK, &aPark, nullptr);
}

namespace {

//! The library's temporaries, registered with the program's own, so that an early end
//! removes them too.
class SupervisedTemporaries : public Exchange_TemporaryRegistry
{
public:
  void Exclusive (const std::function<void()>& theAction) override { QuorinTool_Supervisor::Exclusive (theAction); }
  void Add (const std::string& thePath) override { QuorinTool_Supervisor::AddTemporary (thePath); }
  void Remove (const std::string& thePath) override { QuorinTool_Supervisor::RemoveTemporary (thePath); }
};

SupervisedTemporaries THE_SUPERVISED_TEMPORARIES;

} // namespace

void QuorinTool_Supervisor::Prepare()
{
  Exchange_TemporaryRegistry::SetCurrent (&THE_SUPERVISED_TEMPORARIES);
  // Floating-point traps stay off: Open CASCADE's algorithms rely on quiet infinities.
  OSD::SetSignal (Standard_False);
  UseAlternateStack();
  ::signal (SIGPIPE, SIG_IGN);
  // A write past the file size limit (ulimit -f) then fails with EFBIG, reported as any
  // failed write, rather than ending the program where it stands.
  ::signal (SIGXFSZ, SIG_IGN);
  theDefaultTerminate = std::set_terminate (&Terminate);
  ::signal (SIGABRT, &Abort);
  struct sigaction aPark
  {
  };
  aPark.sa_handler = &Park;
  sigemptyset (&aPark.sa_mask);
  ::sigaction (THE_PARK_SIGNAL, &aPark, nullptr);
  // Blocked here, before any thread starts, so that every thread inherits it and only the
  // waiting thread takes them.
  const sigset_t anEnding = EndingSignals();
  ::pthread_sigmask (SIG_BLOCK, &anEnding, nullptr);
  TheState().myMain   = ::pthread_self();
  TheState().myWorker = TheState().myMain;
}

void QuorinTool_Supervisor::Start (double theTimeout, std::chrono::seconds theStopWait)
{
  TheState().myTimeout  = theTimeout;
  TheState().myStopWait = theStopWait;
  // The waiting thread never takes the park signal.
  const sigset_t aPark = ParkSignal();
  sigset_t       aKept;
  ::pthread_sigmask (SIG_BLOCK, &aPark, &aKept);
  std::thread (&Wait).detach();
  ::pthread_sigmask (SIG_SETMASK, &aKept, nullptr);
  // Until the thread runs, what it was started with is reachable from no thread, and a
  // process that ends that early would report it as leaked under LeakSanitizer.
  while (!theIsWaiting.load())
  {
    std::this_thread::yield();
  }
}

int QuorinTool_Supervisor::Finish (int theStatus)
{
  const Lock aLock;
  State&     aState = TheState();
  if (!aState.myIsEnding)
  {
    aState.myIsFinished = true;
    // Past the command no scope catches a fault: Open CASCADE's handler would report it
    // and exit with 1, the status of a usage error. A fault at exit shows as what it is.
    for (const int aSignal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
    {
      ::signal (aSignal, SIG_DFL);
    }
    return theStatus;
  }
  theIsStoppedByItself.store (true);
  RemoveTemporaries (aState);
  if (!aState.myIsStopThrown)
  {
    WriteEndingLine (aState);
  }
  return EndingStatus (aState.mySignal);
}

bool QuorinTool_Supervisor::IsStopping()
{
  return theIsEnding.load();
}

void QuorinTool_Supervisor::CheckStopping()
{
  if (!theIsEnding.load())
  {
    return;
  }
  std::string aLine;
  int         aStatus = 0;
  {
    const Lock aLock;
    State&     aState     = TheState();
    aState.myIsStopThrown = true;
    aStatus               = EndingStatus (aState.mySignal);
    if (aState.mySignal != 0)
    {
      aLine = std::string ("stopped by ") + SignalName (aState.mySignal);
    }
    else
    {
      char aSeconds[32];
      std::snprintf (aSeconds, sizeof (aSeconds), "%g", aState.myTimeout);
      aLine = aState.myActivity + (aState.myActivity.empty() ? "" : ": ") + "gave up after " + aSeconds + " seconds (--timeout)";
    }
  }
  throw QuorinTool_Error (static_cast<QuorinTool_Status> (aStatus), aLine);
}

QuorinTool_Supervisor::Worker::Worker() : myStack (new char[THE_ALTERNATE_STACK_SIZE])
{
  myIsStackSet = SetAlternateStack (myStack.get());
  bool isLate  = false;
  {
    const Lock aLock;
    TheState().myWorker = ::pthread_self();
    isLate              = TheState().myIsParkSent;
  }
  if (isLate)
  {
    // The thread that started this one was stopped in its place; this one stops too.
    ::pthread_kill (::pthread_self(), THE_PARK_SIGNAL);
  }
}

QuorinTool_Supervisor::Worker::~Worker()
{
  {
    const Lock aLock;
    TheState().myWorker = TheState().myMain;
  }
  if (myIsStackSet)
  {
    stack_t aStack {};
    aStack.ss_flags = SS_DISABLE;
    ::sigaltstack (&aStack, nullptr);
  }
}

void QuorinTool_Supervisor::AddTemporary (const std::string& thePath)
{
  TheState().myTemporaries.push_back (thePath);
}

void QuorinTool_Supervisor::RemoveTemporary (const std::string& thePath)
{
  std::vector<std::string>& aPaths = TheState().myTemporaries;
  for (auto aPath = aPaths.begin(); aPath != aPaths.end(); ++aPath)
  {
    if (*aPath == thePath)
    {
      aPaths.erase (aPath);
      return;
    }
  }
}

void QuorinTool_Supervisor::SetActivity (const std::string& theActivity, QuorinTool_Status theFailure)
{
  const Lock aLock;
  TheState().myActivity        = theActivity;
  TheState().myActivityFailure = theFailure;
}

} // namespace tool
} // namespace quorin
