// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Warnings.hxx>

#include <QuorinTool_Error.hxx>

#include <iostream>
#include <mutex>

namespace quorin {
namespace tool {

namespace {

// Keeps one list of warnings and one strict switch for the whole process, both guarded by the same
// mutex. Each message is flattened to a single line, then thrown as an error or stored and
// printed, depending on the switch at that moment.
struct WarningState
{
  std::mutex               myMutex;
  bool                     myIsStrict = false;
  std::vector<std::string> myWarnings;
};

WarningState& State()
{
  // Built on the first call, which C++ makes thread-safe, so the mutex exists before anyone locks
  // it.
  static WarningState THE_STATE;
  return THE_STATE;
}

//! One line, whatever the message holds.
std::string OneLine (const std::string& theMessage)
{
  std::string aLine = theMessage;
  for (char& aChar : aLine)
  {
    // Replaced one for one: "a\r\nb" becomes "a", two spaces, "b".
    if (aChar == '\n' || aChar == '\r')
    {
      aChar = ' ';
    }
  }
  return aLine;
}

} // namespace

void QuorinTool_Warnings::SetStrict (bool theIsStrict)
{
  const std::lock_guard<std::mutex> aLock (State().myMutex);
  State().myIsStrict = theIsStrict;
}

bool QuorinTool_Warnings::IsStrict()
{
  const std::lock_guard<std::mutex> aLock (State().myMutex);
  return State().myIsStrict;
}

void QuorinTool_Warnings::Warn (const std::string& theMessage)
{
  const std::string aLine = OneLine (theMessage);
  {
    const std::lock_guard<std::mutex> aLock (State().myMutex);
    // A strict warning throws before it is stored or printed; unwinding releases the lock.
    if (State().myIsStrict)
    {
      throw QuorinTool_Error (QuorinTool_Status_InputFailed, std::string (aLine).append (" (--strict)"));
    }
    State().myWarnings.push_back (aLine);
  }
  // Printed outside the lock, so concurrent warnings may appear in another order than they are
  // stored.
  std::cerr << "quorinxde: warning: " << aLine << std::endl;
}

std::vector<std::string> QuorinTool_Warnings::All()
{
  const std::lock_guard<std::mutex> aLock (State().myMutex);
  // The copy is made while the lock is still held.
  return State().myWarnings;
}

} // namespace tool
} // namespace quorin
