// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Messages_HeaderFile
#define Exchange_Messages_HeaderFile

#include <Exchange_Failure.hxx>
#include <Exchange_Macro.hxx>

#include <string>

namespace quorin {

//! The failures of reads and writes, in the one-line form of their reports.
class Exchange_Messages
{
public:
  //! "cannot read NAME: REASON", input failed.
  static Exchange_Failure Input (const std::string& theName, const std::string& theReason)
  {
    return Exchange_Failure (Exchange_Status_InputFailed, "cannot read " + theName + ": " + theReason);
  }

  //! "cannot write NAME: REASON", output failed.
  static Exchange_Failure Output (const std::string& theName, const std::string& theReason)
  {
    return Exchange_Failure (Exchange_Status_OutputFailed, "cannot write " + theName + ": " + theReason);
  }

  //! The text between double quotes, its quotes, backslashes and control characters
  //! escaped, as messages quote the names a file holds.
  QuorinExchange_EXPORT static std::string Quoted (const std::string& theText);

  Exchange_Messages() = delete;
};

} // namespace quorin

#endif
