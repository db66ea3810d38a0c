// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Batch.hxx>

#include <QuorinTool_BatchInputs.hxx>
#include <QuorinTool_BatchOutputs.hxx>
#include <QuorinTool_BatchPool.hxx>
#include <QuorinTool_BatchRecord.hxx>
#include <QuorinTool_Document.hxx>
#include <QuorinTool_MeshOutput.hxx>
#include <QuorinTool_OutputFile.hxx>
#include <QuorinTool_Progress.hxx>

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>

namespace quorin {
namespace tool {

namespace {

const char THE_USAGE[] = "batch [--command stats|convert] [--jobs N] [--shard K/N] [--out-dir DIR --to EXT]\n"
                         "        [--diff] [--force] [--json-lines FILE|-] (FILE|DIR|@LIST)...";

const char THE_HELP[] = "runs the command (default stats) on every input, each in a\n"
                        "worker process of its own, at most N at once (default: the\n"
                        "number of cores), and writes one JSON line per input as it\n"
                        "finishes (schema \"quorinxde-batch/1\", see docs/cli.md) to\n"
                        "FILE or standard output (default), FILE refused as convert's\n"
                        "OUT is (an input of the batch included, --force as there);\n"
                        "a DIR gives every readable\n"
                        "file below it, @LIST the paths in LIST, one a line; --shard\n"
                        "takes the share K of N by a hash of each path; convert writes\n"
                        "DIR/<the input's relative path with extension EXT>, --diff\n"
                        "then compares each input with its output; --timeout applies\n"
                        "to each input (default 600 seconds, 0 for none); a failed,\n"
                        "crashed or timed-out input is its record and the batch goes\n"
                        "on; exit status 6 when some input did not succeed";

//! Each input's deadline when --timeout is not given: some damaged files make Open CASCADE's
//! readers run for ever, which would hold a worker for the rest of the batch.
const double THE_DEFAULT_TIMEOUT = 600.0;

//! The most workers at once: far more than cores, and few enough descriptors.
const unsigned long THE_MOST_JOBS = 4096;

size_t JobsArgument (const std::string& theValue)
{
  const unsigned long aCount = !theValue.empty() && theValue.find_first_not_of ("0123456789") == std::string::npos
                               ? std::strtoul (theValue.c_str(), nullptr, 10)
                               : 0;
  if (aCount < 1 || aCount > THE_MOST_JOBS)
  {
    throw QuorinTool_CommandLine::UsageError ("invalid number of jobs '" + theValue + "' for --jobs; use 1 to "
                                              + std::to_string (THE_MOST_JOBS));
  }
  return aCount;
}

void AddOptions (CLI::App& theApp, QuorinTool_BatchOptions& theOptions)
{
  using Line = QuorinTool_CommandLine;
  Line::AddValue (theApp, "--command", "a command",
                  [&theOptions] (const std::string& theValue) { theOptions.myCommand = theValue; });
  Line::AddValue (theApp, "-j,--jobs", "a number",
                  [&theOptions] (const std::string& theValue) { theOptions.myJobs = JobsArgument (theValue); });
  Line::AddValue (theApp, "--shard", "K/N",
                  [&theOptions] (const std::string& theValue) { theOptions.myShard = QuorinTool_BatchShard::Parse (theValue); });
  Line::AddValue (theApp, "--out-dir", "a directory",
                  [&theOptions] (const std::string& theValue) { theOptions.myOutDir = theValue; });
  Line::AddValue (theApp, "--to", "an extension", [&theOptions] (const std::string& theValue) {
    theOptions.myTo = theValue.compare (0, 1, ".") == 0 ? theValue.substr (1) : theValue;
  });
  Line::AddValue (theApp, "--json-lines", "a file or -",
                  [&theOptions] (const std::string& theValue) { theOptions.myJsonLines = theValue; });
  Line::AddFlag (theApp, "--diff", theOptions.myDiff);
  Line::AddFlag (theApp, "--force", theOptions.myForce);
}

//! How long a worker may take past its own --timeout to end by itself, removing its
//! temporary files, before it is killed.
const double THE_GRACE_SECONDS = 3.0;

//! --format's name of a format; empty for none.
std::string FormatName (QuorinTool_Format theFormat)
{
  switch (theFormat)
  {
    case QuorinTool_Format_STEP: return "step";
    case QuorinTool_Format_IGES: return "iges";
    case QuorinTool_Format_XBF: return "xbf";
    case QuorinTool_Format_XML: return "xml";
    case QuorinTool_Format_BREP: return "brep";
    case QuorinTool_Format_Unknown: break;
  }
  return std::string();
}

QuorinTool_Error BatchUsageError (const std::string& theMessage)
{
  return QuorinTool_Error (QuorinTool_Status_Usage, "batch: " + theMessage + " (see quorinxde --help)");
}

void CheckOptions (const QuorinTool_BatchOptions& theOptions)
{
  if (theOptions.myCommand != "stats" && theOptions.myCommand != "convert")
  {
    throw BatchUsageError ("unknown command '" + theOptions.myCommand + "' for --command; use stats or convert");
  }
  const bool isConvert = theOptions.myCommand == "convert";
  if (isConvert && (theOptions.myOutDir.empty() || theOptions.myTo.empty()))
  {
    throw BatchUsageError ("--command convert needs --out-dir DIR and --to EXT");
  }
  if (!isConvert && (!theOptions.myOutDir.empty() || !theOptions.myTo.empty() || theOptions.myDiff))
  {
    throw BatchUsageError ("--out-dir, --to and --diff go with --command convert only");
  }
  Exchange_Format aMeshFormat = Exchange_Format_Unknown;
  const bool      isMesh      = QuorinTool_MeshOutput::FormatOf ("output." + theOptions.myTo, aMeshFormat);
  if (isConvert && !isMesh)
  {
    try
    {
      QuorinTool_Document::CheckWritableFormat ("output." + theOptions.myTo);
    }
    catch (const QuorinTool_Error& theError)
    {
      const std::string aText   = theError.what();
      const size_t      aReason = aText.find ("; ");
      throw BatchUsageError ("cannot write format '" + theOptions.myTo + "' for --to"
                             + (aReason == std::string::npos ? std::string() : aText.substr (aReason)));
    }
  }
  if (theOptions.myDiff && isMesh)
  {
    throw BatchUsageError ("--diff cannot read the ." + theOptions.myTo + " outputs back; convert to a readable format");
  }
  if (theOptions.myInputs.empty())
  {
    throw BatchUsageError ("takes at least one FILE, DIR or @LIST");
  }
}

//! The options every worker is given before its files.
std::vector<std::string> CommonArguments (const std::string& theCommand, const QuorinTool_BatchOptions& theOptions)
{
  // Each command the batch runs prints its result as JSON.
  std::vector<std::string> anArguments {theCommand, "-q", "--json"};
  if (!theOptions.myFormat.empty())
  {
    anArguments.insert (anArguments.end(), {"--format", theOptions.myFormat});
  }
  if (theOptions.myStrict)
  {
    anArguments.push_back ("--strict");
  }
  if (theOptions.myForce && theCommand == "convert")
  {
    anArguments.push_back ("--force");
  }
  if (!theOptions.myCodePage.empty())
  {
    anArguments.insert (anArguments.end(), {"--codepage", theOptions.myCodePage});
  }
  if (theOptions.myNoHealing)
  {
    anArguments.push_back ("--no-healing");
  }
  if (theOptions.myTimeout > 0.0)
  {
    // The shortest text that reads back as the same number: "0.2", not "0.20000000000000001".
    char                       aSeconds[64];
    const std::to_chars_result aText = std::to_chars (aSeconds, aSeconds + sizeof (aSeconds), theOptions.myTimeout);
    anArguments.insert (anArguments.end(), {"--timeout", std::string (aSeconds, aText.ptr)});
  }
  // A file name that begins with '-' is still a file name.
  anArguments.push_back ("--");
  return anArguments;
}

//! Where the records go, each written whole as it comes so that a reader sees it at once. A
//! file is refused as any output is (QuorinTool_OutputFile::CheckDestination()), an input of
//! the batch included, and a record that cannot be written whole is cut off again, so that
//! the file ends with the last whole record.
class RecordSink
{
public:
  RecordSink (const std::string& theTarget, const std::vector<QuorinTool_BatchInput>& theInputs, std::ostream& theOut)
  : myName (theTarget == "-" ? std::string ("standard output") : theTarget)
  {
    if (theTarget == "-")
    {
      myStream = &theOut;
      return;
    }
    std::vector<std::string> aPaths;
    aPaths.reserve (theInputs.size());
    for (const QuorinTool_BatchInput& anInput : theInputs)
    {
      aPaths.push_back (anInput.myPath);
    }
    const std::string aTarget = QuorinTool_OutputFile::CheckDestination (theTarget, aPaths);
    myDescriptor              = ::open (aTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (myDescriptor < 0)
    {
      throw Failure (errno);
    }
  }

  ~RecordSink()
  {
    if (myDescriptor >= 0)
    {
      ::close (myDescriptor);
    }
  }

  RecordSink (const RecordSink&)            = delete;
  RecordSink& operator= (const RecordSink&) = delete;

  void Write (const std::string& theLine)
  {
    if (myStream != nullptr)
    {
      *myStream << theLine << '\n';
      myStream->flush();
      if (!*myStream)
      {
        throw QuorinTool_Error (QuorinTool_Status_OutputFailed, "batch: cannot write the records to " + myName);
      }
      return;
    }
    const std::string aRecord = theLine + '\n';
    for (size_t aDone = 0; aDone < aRecord.size();)
    {
      const ssize_t aWritten = ::write (myDescriptor, aRecord.data() + aDone, aRecord.size() - aDone);
      if (aWritten < 0 && errno == EINTR)
      {
        continue;
      }
      if (aWritten <= 0)
      {
        const int anError = aWritten < 0 ? errno : EIO;
        const int aCut    = ::ftruncate (myDescriptor, myWhole);
        (void) aCut;
        throw Failure (anError);
      }
      aDone += static_cast<size_t> (aWritten);
    }
    myWhole += static_cast<off_t> (aRecord.size());
  }

private:
  QuorinTool_Error Failure (int theError) const
  {
    return QuorinTool_Error (QuorinTool_Status_OutputFailed, "cannot write " + myName + ": " + std::strerror (theError));
  }

private:
  std::string   myName;
  std::ostream* myStream     = nullptr; //!< standard output; null for a file
  int           myDescriptor = -1;
  off_t         myWhole      = 0; //!< the bytes of the whole records written to the file
};

//! The line on a terminal's standard error that tells how far the batch is.
class ProgressLine
{
public:
  ProgressLine (bool theIsShown, size_t theTotal)
  : myIsShown (theIsShown),
    myTotal (theTotal),
    myStart (std::chrono::steady_clock::now())
  {
    Show();
  }

  ~ProgressLine() { Clear(); }

  //! Empties the line, so that a record written to the same terminal starts on a line of its own.
  void Clear() const
  {
    if (myIsShown)
    {
      std::fprintf (stderr, "\r\033[K");
      std::fflush (stderr);
    }
  }

  ProgressLine (const ProgressLine&)            = delete;
  ProgressLine& operator= (const ProgressLine&) = delete;

  void Count (bool theIsSuccess)
  {
    ++myDone;
    myFailed += theIsSuccess ? 0 : 1;
    Show();
  }

private:
  void Show() const
  {
    if (!myIsShown)
    {
      return;
    }
    const double aSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - myStart).count();
    std::fprintf (stderr, "\r\033[Kbatch: %zu/%zu done, %zu failed, %.1f files/s", myDone, myTotal, myFailed,
                  aSeconds > 0.0 ? static_cast<double> (myDone) / aSeconds : 0.0);
    std::fflush (stderr);
  }

private:
  bool                                  myIsShown;
  size_t                                myTotal;
  size_t                                myDone   = 0;
  size_t                                myFailed = 0;
  std::chrono::steady_clock::time_point myStart;
};

//! One input on its way through its steps.
struct Job
{
  QuorinTool_BatchInput  myInput;
  std::string            myOutput; //!< convert only
  QuorinTool_BatchRecord myRecord;
  bool                   isDiffing = false;
};

//! The inputs of the batch's shard, each with its record; makes the outputs' directories.
std::vector<Job> MakeJobs (const QuorinTool_BatchOptions& theOptions, const std::vector<QuorinTool_BatchInput>& theInputs)
{
  std::vector<Job>        aJobs;
  QuorinTool_BatchOutputs anOutputs (theOptions.myOutDir, theOptions.myTo, theInputs);
  for (const QuorinTool_BatchInput& anInput : theInputs)
  {
    if (!theOptions.myShard.Contains (anInput.myPath))
    {
      continue;
    }
    const std::string anOutput = theOptions.myCommand == "convert" ? anOutputs.OutputOf (anInput) : std::string();
    aJobs.push_back ({anInput, anOutput, QuorinTool_BatchRecord (anInput.myPath, theOptions.myCommand, anOutput), false});
    if (!anOutput.empty())
    {
      const std::string aRefusal = anOutputs.Prepare (anOutput);
      if (!aRefusal.empty())
      {
        aJobs.back().myRecord.Refuse (aRefusal);
      }
    }
  }
  return aJobs;
}

//! Descriptors a running worker takes in the batch: its two pipes' reading ends and the
//! descriptor of its process, and its pipes' writing ends while it starts.
const rlim_t THE_WORKER_DESCRIPTORS = 5;
//! Descriptors kept for the batch's own use: the standard streams, the records' file, the
//! libraries' own.
const rlim_t THE_SPARE_DESCRIPTORS = 32;

//! The workers that may run at once within the limit of open descriptors, raised first to
//! its hard limit; says so on standard error when that is fewer than asked for.
size_t WorkersWithinDescriptors (size_t theJobs)
{
  rlimit aLimit {};
  if (::getrlimit (RLIMIT_NOFILE, &aLimit) != 0)
  {
    return theJobs;
  }
  if (aLimit.rlim_cur < aLimit.rlim_max)
  {
    rlimit aRaised   = aLimit;
    aRaised.rlim_cur = aLimit.rlim_max;
    if (::setrlimit (RLIMIT_NOFILE, &aRaised) == 0)
    {
      aLimit = aRaised;
    }
  }
  if (aLimit.rlim_cur == RLIM_INFINITY)
  {
    return theJobs;
  }
  const rlim_t aRoom =
    aLimit.rlim_cur > THE_SPARE_DESCRIPTORS ? (aLimit.rlim_cur - THE_SPARE_DESCRIPTORS) / THE_WORKER_DESCRIPTORS : 0;
  const size_t aMost = static_cast<size_t> (std::max<rlim_t> (aRoom, 1));
  if (theJobs <= aMost)
  {
    return theJobs;
  }
  std::fprintf (stderr,
                "quorinxde: batch: %zu workers at once, not %zu: the limit of open files (%llu) leaves room for no more\n", aMost,
                theJobs, static_cast<unsigned long long> (aLimit.rlim_cur));
  return aMost;
}

//! Runs the jobs and writes each record as its job ends.
class Scheduler
{
public:
  Scheduler (const QuorinTool_BatchOptions& theOptions, std::vector<Job>& theJobs, RecordSink& theSink)
  : myOptions (theOptions),
    myJobs (theJobs),
    mySink (theSink),
    myPool (QuorinTool_Batch::WorkerProgram(),
            WorkersWithinDescriptors (theOptions.myJobs != 0 ? theOptions.myJobs : QuorinTool_Batch::UsableCores())),
    myProgress (QuorinTool_Progress::IsWanted (theOptions.myQuiet), theJobs.size())
  {
  }

  //! @return true when every job succeeded
  bool Run()
  {
    size_t aNext = 0;
    while (aNext < myJobs.size() || !myPool.IsIdle())
    {
      for (; aNext < myJobs.size() && myPool.HasRoom(); ++aNext)
      {
        StartFirst (aNext);
      }
      if (!myPool.IsIdle())
      {
        Continue (myPool.WaitOne());
      }
    }
    return isSuccess;
  }

private:
  void StartFirst (size_t theJob)
  {
    Job& aJob = myJobs[theJob];
    if (!aJob.myRecord.IsSuccess())
    {
      End (aJob);
      return;
    }
    std::vector<std::string> anArguments = CommonArguments (myOptions.myCommand, myOptions);
    anArguments.push_back (aJob.myInput.myPath);
    if (!aJob.myOutput.empty())
    {
      anArguments.push_back (aJob.myOutput);
    }
    myPool.Start (theJob, anArguments, Deadline());
  }

  void Continue (const QuorinTool_BatchOutcome& theOutcome)
  {
    Job&        aJob  = myJobs[theOutcome.myTask];
    const char* aStep = aJob.isDiffing ? "diff" : myOptions.myCommand.c_str();
    if (aJob.myRecord.AddStep (aStep, theOutcome, myOptions.myTimeout) && myOptions.myDiff && !aJob.isDiffing)
    {
      aJob.isDiffing                       = true;
      std::vector<std::string> anArguments = CommonArguments ("diff", myOptions);
      anArguments.insert (anArguments.end(), {aJob.myInput.myPath, aJob.myOutput});
      myPool.Start (theOutcome.myTask, anArguments, Deadline());
      return;
    }
    End (aJob);
  }

  void End (const Job& theJob)
  {
    myProgress.Clear();
    mySink.Write (theJob.myRecord.Line());
    isSuccess = isSuccess && theJob.myRecord.IsSuccess();
    myProgress.Count (theJob.myRecord.IsSuccess());
  }

  double Deadline() const { return myOptions.myTimeout > 0.0 ? myOptions.myTimeout + THE_GRACE_SECONDS : 0.0; }

private:
  const QuorinTool_BatchOptions& myOptions;
  std::vector<Job>&              myJobs;
  RecordSink&                    mySink;
  QuorinTool_BatchPool           myPool;
  ProgressLine                   myProgress;
  bool                           isSuccess = true;
};

} // namespace

QuorinTool_Command QuorinTool_Batch::Command()
{
  // The command line fills the batch's own options while parsing; the run takes them with
  // the files and the global options.
  const std::shared_ptr<QuorinTool_BatchOptions> anOptions = std::make_shared<QuorinTool_BatchOptions>();
  return {"batch",
          THE_USAGE,
          THE_HELP,
          1,
          static_cast<size_t> (-1),
          "takes at least one FILE, DIR or @LIST",
          [anOptions] (CLI::App& theApp, QuorinTool_Options&) { AddOptions (theApp, *anOptions); },
          [anOptions] (const QuorinTool_Options& theOptions, std::ostream& theOut) {
            QuorinTool_BatchOptions aBatch = *anOptions;
            aBatch.myInputs                = theOptions.myFiles;
            aBatch.myQuiet                 = theOptions.myQuiet;
            aBatch.myTimeout               = theOptions.myHasTimeout ? theOptions.myTimeout : THE_DEFAULT_TIMEOUT;
            aBatch.myCodePage              = theOptions.myCodePage;
            aBatch.myNoHealing             = theOptions.myNoHealing;
            aBatch.myStrict                = theOptions.myStrict;
            aBatch.myFormat                = FormatName (theOptions.myFormat);
            return Run (aBatch, theOut);
          }};
}

QuorinTool_Status QuorinTool_Batch::Run (const QuorinTool_BatchOptions& theOptions, std::ostream& theOut)
{
  CheckOptions (theOptions);
  QuorinTool_OutputFile::SetForced (theOptions.myForce);
  // Nothing is made before the inputs are listed and the records' file is open.
  const std::vector<QuorinTool_BatchInput> anInputs = QuorinTool_BatchInputs::List (theOptions.myInputs);
  RecordSink                               aSink (theOptions.myJsonLines, anInputs, theOut);
  std::vector<Job>                         aJobs = MakeJobs (theOptions, anInputs);
  Scheduler                                aScheduler (theOptions, aJobs, aSink);
  return aScheduler.Run() ? QuorinTool_Status_Success : QuorinTool_Status_BatchFailed;
}

std::string QuorinTool_Batch::WorkerProgram()
{
  const char* aWorker = std::getenv ("QUORINXDE_BATCH_WORKER");
  return aWorker != nullptr && *aWorker != '\0' ? std::string (aWorker) : std::string ("/proc/self/exe");
}

std::chrono::seconds QuorinTool_Batch::StopWait()
{
  return std::chrono::ceil<std::chrono::seconds> (QuorinTool_BatchPool::StopGrace()) + std::chrono::seconds (1);
}

size_t QuorinTool_Batch::UsableCores()
{
  cpu_set_t aSet;
  CPU_ZERO (&aSet);
  if (::sched_getaffinity (0, sizeof (aSet), &aSet) == 0 && CPU_COUNT (&aSet) > 0)
  {
    return static_cast<size_t> (CPU_COUNT (&aSet));
  }
  const long aCount = ::sysconf (_SC_NPROCESSORS_ONLN);
  return aCount > 0 ? static_cast<size_t> (aCount) : 1;
}

} // namespace tool
} // namespace quorin
