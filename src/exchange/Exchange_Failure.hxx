// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Failure_HeaderFile
#define Exchange_Failure_HeaderFile

#include <Exchange_Report.hxx>

#include <stdexcept>
#include <string>

namespace quorin {

//! A failure of the library's file services (Exchange_OutputFile,
//! Exchange_TemporaryDirectory): one line naming the file and the reason, and the status
//! a report of it would carry.
class Exchange_Failure : public std::runtime_error
{
public:
  Exchange_Failure (Exchange_Status theStatus, const std::string& theMessage)
  : std::runtime_error (theMessage),
    myStatus (theStatus)
  {
  }

  Exchange_Status Status() const { return myStatus; }

private:
  Exchange_Status myStatus;
};

} // namespace quorin

#endif
