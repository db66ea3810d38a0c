// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Batch_HeaderFile
#define QuorinTool_Batch_HeaderFile

#include <QuorinTool_BatchShard.hxx>
#include <QuorinTool_CommandLine.hxx>
#include <QuorinTool_Document.hxx>
#include <QuorinTool_Error.hxx>

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! What `quorinxde batch` was asked for.
struct QuorinTool_BatchOptions
{
  std::vector<std::string> myInputs;            //!< FILE, DIR and @LIST arguments
  std::string              myCommand = "stats"; //!< stats or convert
  bool                     myDiff    = false;   //!< convert only: diff each input with its output
  size_t                   myJobs    = 0;       //!< workers at once; 0 for the number of usable cores
  QuorinTool_BatchShard    myShard;             //!< the whole batch unless given
  std::string              myOutDir;            //!< convert only
  std::string              myTo;                //!< convert only: the outputs' extension, without its dot
  std::string              myJsonLines = "-";   //!< where the records go; "-" for standard output
  double                   myTimeout   = 0.0;   //!< seconds per input; 0 for no deadline
  bool                     myQuiet     = false; //!< no progress line
  std::string              myCodePage;          //!< passed on to every worker; empty when not given
  bool                     myNoHealing = false; //!< passed on to every worker
  bool                     myStrict    = false; //!< passed on to every worker
  bool                     myForce     = false; //!< read-only outputs and records' file replaced; passed on to convert
  std::string              myFormat;            //!< --format, passed on to every worker; empty when not given
};

//! Runs a command on many inputs, each in a worker process of its own (Open CASCADE's STEP
//! translator is not thread-safe), and writes one record per input as it finishes
//! (QuorinTool_BatchRecord). A worker that fails, crashes or hangs fails its own input only.
class QuorinTool_Batch
{
public:
  //! Runs the batch.
  //! @param[in] theOptions  what to run on which inputs
  //! @param[in] theOut      standard output, for --json-lines -
  //! @return QuorinTool_Status_Success when every input succeeded, else
  //!         QuorinTool_Status_BatchFailed
  //! @throw QuorinTool_Error (usage) for options that do not go together; (input failed)
  //!        when a directory or list cannot be read; (output failed) when the records cannot
  //!        be written
  static QuorinTool_Status Run (const QuorinTool_BatchOptions& theOptions, std::ostream& theOut);

  //! The batch command of the program's command line: its options, which go with the
  //! global -q, --timeout (each input's) and --codepage, and its run.
  static QuorinTool_Command Command();

  //! The program each worker runs: the one named by the environment variable
  //! QUORINXDE_BATCH_WORKER when it is set and not empty, else this program itself. The
  //! worker is given a quorinxde command line and must behave as quorinxde does.
  static std::string WorkerProgram();

  //! The number of cores this process may run on; at least 1.
  static size_t UsableCores();

  //! How long the batch, asked to stop, may take to stop by itself: its workers are given
  //! their own ending first.
  static std::chrono::seconds StopWait();

  QuorinTool_Batch() = delete;
};

} // namespace tool
} // namespace quorin

#endif
