// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Report_HeaderFile
#define Exchange_Report_HeaderFile

#include <Exchange_Macro.hxx>

#include <string>
#include <vector>

namespace quorin {

//! How a read or a write ended.
enum Exchange_Status
{
  Exchange_Status_Done,          //!< it did its job; warnings may have been reported
  Exchange_Status_BadParameters, //!< the request was wrong: an unknown or unsupported format,
                                 //!< a code page not known, a path refused
  Exchange_Status_InputFailed,   //!< the input could not be read, or holds no shapes
  Exchange_Status_OutputFailed   //!< the output could not be written; nothing was left behind
};

//! The outcome of one read or write: its status, the one-line reason of a failure, and the
//! warnings reported on the way, in their order. Each operation has its own report: there is
//! no process-wide state of warnings.
class Exchange_Report
{
public:
  //! A report of an operation that is done, without warnings.
  Exchange_Report() = default;

  Exchange_Status Status() const { return myStatus; }

  bool IsDone() const { return myStatus == Exchange_Status_Done; }

  //! The one-line reason of the failure; empty when done.
  const std::string& Message() const { return myMessage; }

  const std::vector<std::string>& Warnings() const { return myWarnings; }

  //! Appends a warning, one line.
  QuorinExchange_EXPORT void AddWarning (const std::string& theWarning);

  //! Records the failure; the first failure recorded is kept.
  //! @param[in] theStatus   a status other than Exchange_Status_Done
  //! @param[in] theMessage  one line naming the file and the reason
  QuorinExchange_EXPORT void SetFailure (Exchange_Status theStatus, const std::string& theMessage);

private:
  Exchange_Status          myStatus = Exchange_Status_Done;
  std::string              myMessage;
  std::vector<std::string> myWarnings;
};

} // namespace quorin

#endif
