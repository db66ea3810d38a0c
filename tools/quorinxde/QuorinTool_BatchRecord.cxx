// Copyright (c) QuorinXDE developers.

#include <QuorinTool_BatchRecord.hxx>

#include <QuorinTool_Error.hxx>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstring>
#include <sstream>

namespace quorin {
namespace tool {

namespace {

using Json = nlohmann::ordered_json;

//! "SIGSEGV" and the like; the number for a signal without a name.
std::string SignalName (int theSignal)
{
  const char* anAbbreviation = ::sigabbrev_np (theSignal);
  return anAbbreviation != nullptr ? std::string ("SIG") + anAbbreviation : std::to_string (theSignal);
}

//! The most bytes of a worker's line that a record's message holds.
const size_t THE_LONGEST_MESSAGE = 4096;

//! The last line of the text that holds more than blanks, its first THE_LONGEST_MESSAGE bytes
//! when it is longer; empty when none does.
std::string LastLine (const std::string& theText)
{
  std::istringstream aLines (theText);
  std::string        aLast;
  for (std::string aLine; std::getline (aLines, aLine);)
  {
    if (!aLine.empty() && aLine.back() == '\r')
    {
      aLine.pop_back();
    }
    if (aLine.find_first_not_of (" \t") != std::string::npos)
    {
      aLast = aLine;
    }
  }
  if (aLast.size() > THE_LONGEST_MESSAGE)
  {
    aLast =
      aLast.substr (0, THE_LONGEST_MESSAGE) + "... (" + std::to_string (aLast.size() - THE_LONGEST_MESSAGE) + " bytes more)";
  }
  return aLast;
}

//! A command's output: its JSON when it printed JSON, else its text; null when it printed
//! nothing.
Json ResultOf (const std::string& theOutput)
{
  if (theOutput.empty())
  {
    return nullptr;
  }
  Json aParsed = Json::parse (theOutput, nullptr, false);
  return aParsed.is_discarded() ? Json (theOutput) : aParsed;
}

std::string SecondsText (double theSeconds)
{
  std::ostringstream aText;
  aText << theSeconds;
  return aText.str();
}

} // namespace

const char* QuorinTool_BatchRecord::Schema()
{
  return "quorinxde-batch/1";
}

QuorinTool_BatchRecord::QuorinTool_BatchRecord (const std::string& thePath,
                                                const std::string& theCommand,
                                                const std::string& theOutput)
: myPath (thePath),
  myCommand (theCommand),
  myOutput (theOutput)
{
}

bool QuorinTool_BatchRecord::AddStep (const std::string& theStep, const QuorinTool_BatchOutcome& theOutcome, double theTimeout)
{
  myTimings.emplace_back (theStep, theOutcome.mySeconds);
  if (theStep == "diff")
  {
    hasDiff = true;
    myDiff  = theOutcome.myOutput;
  }
  else
  {
    myResult = theOutcome.myOutput;
  }
  myExitCode = theOutcome.myExitCode;
  myMessage  = LastLine (theOutcome.myError);
  if (!theOutcome.myStartError.empty())
  {
    myStatus  = "failed";
    myMessage = theOutcome.myStartError;
  }
  else if (theOutcome.myIsKilled)
  {
    myStatus  = "timeout";
    mySignal  = SignalName (theOutcome.mySignal != 0 ? theOutcome.mySignal : SIGKILL);
    myMessage = "killed after " + SecondsText (theOutcome.mySeconds) + " seconds (--timeout " + SecondsText (theTimeout) + ")";
  }
  else if (theOutcome.mySignal != 0)
  {
    myStatus = "crashed";
    mySignal = SignalName (theOutcome.mySignal);
    if (myMessage.empty())
    {
      myMessage = "worker ended by " + mySignal;
    }
  }
  else if (theOutcome.myExitCode == QuorinTool_Status_Timeout)
  {
    myStatus = "timeout";
  }
  else if (theStep == "diff" && theOutcome.myExitCode == QuorinTool_Status_Differ)
  {
    myStatus = "differs";
  }
  else if (theOutcome.myExitCode != QuorinTool_Status_Success)
  {
    myStatus = "failed";
  }
  return IsSuccess();
}

void QuorinTool_BatchRecord::Refuse (const std::string& theMessage)
{
  myStatus   = "failed";
  myExitCode = -1;
  myMessage  = theMessage;
}

std::string QuorinTool_BatchRecord::Line() const
{
  Json aTimings = Json::object();
  for (const std::pair<std::string, double>& aTiming : myTimings)
  {
    aTimings[aTiming.first] = aTiming.second;
  }
  Json aRecord = {
    {"schema", Schema()},
    {"path", myPath},
    {"command", myCommand},
    {"output", myOutput.empty() ? Json (nullptr) : Json (myOutput)},
    {"status", myStatus},
    {"exit_code", myExitCode < 0 ? Json (nullptr) : Json (myExitCode)},
    {"signal", mySignal.empty() ? Json (nullptr) : Json (mySignal)},
    {"message", myMessage},
    {"timings", aTimings},
    {"result", ResultOf (myResult)},
  };
  if (hasDiff)
  {
    aRecord["diff"] = ResultOf (myDiff);
  }
  // File names need not be UTF-8; their bytes are replaced rather than failing the record.
  return aRecord.dump (-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace tool
} // namespace quorin
