// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_BatchRecord_HeaderFile
#define QuorinTool_BatchRecord_HeaderFile

#include <QuorinTool_BatchPool.hxx>

#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace tool {

//! What a batch tells about one input: one JSON object on one line, of schema
//! "quorinxde-batch/1" (keys in docs/cli.md). Its steps are the command run on the input and,
//! when asked, the diff of the input with the command's output; the first step that does not
//! succeed decides the status, exit code, signal and message.
class QuorinTool_BatchRecord
{
public:
  //! The schema version string of every record.
  static const char* Schema();

  //! @param[in] thePath     the input, as listed
  //! @param[in] theCommand  the command run on it
  //! @param[in] theOutput   the file it writes; empty when it writes none
  QuorinTool_BatchRecord (const std::string& thePath, const std::string& theCommand, const std::string& theOutput);

  //! Adds how a step's worker ended.
  //! @param[in] theStep     the step's name: the command, or "diff"
  //! @param[in] theOutcome  its worker's outcome
  //! @param[in] theTimeout  the --timeout its worker was given, for the message; 0 for none
  //! @return true when the step succeeded and the next may run
  bool AddStep (const std::string& theStep, const QuorinTool_BatchOutcome& theOutcome, double theTimeout);

  //! Fails the input before any step ran.
  void Refuse (const std::string& theMessage);

  //! True when every step so far succeeded.
  bool IsSuccess() const { return myStatus == "ok"; }

  //! The record as one line of JSON, without its line end.
  std::string Line() const;

private:
  std::string                                 myPath;
  std::string                                 myCommand;
  std::string                                 myOutput;
  std::string                                 myStatus   = "ok";
  int                                         myExitCode = 0; //!< -1 when the deciding worker did not exit
  std::string                                 mySignal;       //!< the signal's name; empty for none
  std::string                                 myMessage;
  std::string                                 myResult; //!< the command's standard output
  std::string                                 myDiff;   //!< the diff's standard output
  bool                                        hasDiff = false;
  std::vector<std::pair<std::string, double>> myTimings;
};

} // namespace tool
} // namespace quorin

#endif
