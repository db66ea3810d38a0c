// Copyright (c) QuorinXDE developers.

#include <Exchange_Report.hxx>

namespace quorin {

void Exchange_Report::AddWarning (const std::string& theWarning)
{
  myWarnings.push_back (theWarning);
}

void Exchange_Report::SetFailure (Exchange_Status theStatus, const std::string& theMessage)
{
  if (myStatus == Exchange_Status_Done && theStatus != Exchange_Status_Done)
  {
    myStatus  = theStatus;
    myMessage = theMessage;
  }
}

} // namespace quorin
