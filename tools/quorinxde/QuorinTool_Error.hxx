// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Error_HeaderFile
#define QuorinTool_Error_HeaderFile

#include <stdexcept>
#include <string>

namespace quorin {
namespace tool {

//! Exit statuses of the quorinxde program.
enum QuorinTool_Status
{
  QuorinTool_Status_Success     = 0, //!< the command did its job
  QuorinTool_Status_Usage       = 1, //!< the command line was wrong
  QuorinTool_Status_InputFailed = 2, //!< the input could not be read or holds no shapes
  QuorinTool_Status_OutputFailed = 3, //!< the output could not be written
  QuorinTool_Status_Differ       = 4, //!< diff: the files differ
  QuorinTool_Status_Timeout      = 5, //!< --timeout: the command did not finish in time
  QuorinTool_Status_BatchFailed  = 6, //!< batch: some inputs failed
  QuorinTool_Status_Hangup       = 129, //!< ended by SIGHUP
  QuorinTool_Status_Interrupted  = 130, //!< ended by SIGINT
  QuorinTool_Status_BrokenPipe   = 141, //!< standard output was closed by its reader
  QuorinTool_Status_Terminated   = 143  //!< ended by SIGTERM
};

//! A failure the program reports on one line of standard error and exits with.
class QuorinTool_Error : public std::runtime_error
{
public:
  QuorinTool_Error (QuorinTool_Status theStatus, const std::string& theMessage)
  : std::runtime_error (theMessage), myStatus (theStatus) {}

  QuorinTool_Status Status() const { return myStatus; }

private:
  QuorinTool_Status myStatus;
};

} // namespace tool
} // namespace quorin

#endif
