// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Warnings_HeaderFile
#define QuorinTool_Warnings_HeaderFile

#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! What the program tells users about a file it could still read or write: one line each on
//! standard error, "quorinxde: warning: ...", kept for the commands' JSON. With --strict a
//! warning is a failure instead. The program runs one command, so they are the process's.
class QuorinTool_Warnings
{
public:
  //! Makes every later warning a failure to read (status 2); off by default.
  static void SetStrict (bool theIsStrict);

  static bool IsStrict();

  //! Prints the warning and keeps it.
  //! @throw QuorinTool_Error (input failed) with the warning's text when strict
  static void Warn (const std::string& theMessage);

  //! The warnings so far, in order.
  static std::vector<std::string> All();

  QuorinTool_Warnings() = delete;
};

} // namespace tool
} // namespace quorin

#endif
