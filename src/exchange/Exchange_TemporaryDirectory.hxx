// Copyright (c) QuorinXDE developers.

#ifndef Exchange_TemporaryDirectory_HeaderFile
#define Exchange_TemporaryDirectory_HeaderFile

#include <Exchange_Macro.hxx>
#include <Exchange_Report.hxx>

#include <string>
#include <vector>

namespace quorin {

//! A private directory (mode 0700) of the program's own in $TMPDIR, or /tmp when it is not
//! set, for files that stand in for standard input or output: the readers and writers of
//! Open CASCADE need a file they can seek in. It and the files named through it are removed
//! when the object goes; a program that ends itself early removes them through
//! Exchange_TemporaryRegistry.
class Exchange_TemporaryDirectory
{
public:
  //! @param[in] theFor  what the directory is for, as the user sees it ("standard input"),
  //!                    for the message when it cannot be made
  //! @param[in] theStatus  the status of that failure
  //! @throw Exchange_Failure with theStatus when the directory cannot be made
  QuorinExchange_EXPORT Exchange_TemporaryDirectory (const std::string& theFor, Exchange_Status theStatus);

  QuorinExchange_EXPORT ~Exchange_TemporaryDirectory();

  Exchange_TemporaryDirectory (const Exchange_TemporaryDirectory&)            = delete;
  Exchange_TemporaryDirectory& operator= (const Exchange_TemporaryDirectory&) = delete;

  //! The path of a file of the directory, removed with it; the file is not made.
  QuorinExchange_EXPORT std::string File (const std::string& theName);

  //! Copies everything the descriptor gives into a new file of the directory (mode 0600).
  //! @return the errno of the failed read (negated) or write (positive); 0 on success
  QuorinExchange_EXPORT int CopyFrom (int theDescriptor, const std::string& theFile);

private:
  std::string              myPath;
  std::vector<std::string> myFiles;
};

} // namespace quorin

#endif
