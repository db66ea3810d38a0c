// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_TemporaryDirectory_HeaderFile
#define QuorinTool_TemporaryDirectory_HeaderFile

#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! A private directory (mode 0700) of the program's own in $TMPDIR, or /tmp when it is not
//! set, for files that stand in for standard input or output: the readers and writers of
//! Open CASCADE need a file they can seek in. It and the files named through it are removed
//! when the object goes, and when a signal or the deadline ends the program
//! (QuorinTool_Supervisor).
class QuorinTool_TemporaryDirectory
{
public:
  //! @param[in] theFor  what the directory is for, as the user sees it ("standard input"),
  //!                    for the message when it cannot be made
  //! @param[in] theStatus  the exit status of that failure
  QuorinTool_TemporaryDirectory (const std::string& theFor, int theStatus);

  ~QuorinTool_TemporaryDirectory();

  QuorinTool_TemporaryDirectory (const QuorinTool_TemporaryDirectory&) = delete;
  QuorinTool_TemporaryDirectory& operator= (const QuorinTool_TemporaryDirectory&) = delete;

  //! The path of a file of the directory, removed with it; the file is not made.
  std::string File (const std::string& theName);

  //! Copies everything the descriptor gives into a new file of the directory (mode 0600).
  //! @return the errno of the failed read (negated) or write (positive); 0 on success
  int CopyFrom (int theDescriptor, const std::string& theFile);

private:
  std::string              myPath;
  std::vector<std::string> myFiles;
};

} // namespace tool
} // namespace quorin

#endif
