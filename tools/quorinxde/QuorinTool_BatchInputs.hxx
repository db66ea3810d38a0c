// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_BatchInputs_HeaderFile
#define QuorinTool_BatchInputs_HeaderFile

#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! One input of a batch.
struct QuorinTool_BatchInput
{
  std::string myPath;     //!< as the records name it: as given, or below the directory given
  std::string myRelative; //!< where its output goes below --out-dir, without ".." or a leading "/"
};

//! The inputs a batch's arguments name.
class QuorinTool_BatchInputs
{
public:
  //! Expands each argument, in order:
  //! - a directory: every file below it, recursively, whose extension names a readable
  //!   format, sorted by path; symbolic links to directories are not followed. Relative
  //!   path: the path below the directory.
  //! - "@LIST": the paths of the file LIST, one a line (empty lines skipped, a trailing
  //!   carriage return removed), each taken as a FILE, relative to the working directory.
  //! - anything else: a FILE, whatever its extension and even when it does not exist, so
  //!   that its worker reports why it cannot be read. Relative path: the path as given when
  //!   it is relative and goes through no "..", else its file name.
  //! @param[in] theArguments  the batch's FILE, DIR and @LIST arguments
  //! @throw QuorinTool_Error (input failed) when a LIST or a directory cannot be read
  static std::vector<QuorinTool_BatchInput> List (const std::vector<std::string>& theArguments);

  QuorinTool_BatchInputs() = delete;
};

} // namespace tool
} // namespace quorin

#endif
