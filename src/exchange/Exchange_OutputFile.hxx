// Copyright (c) QuorinXDE developers.

#ifndef Exchange_OutputFile_HeaderFile
#define Exchange_OutputFile_HeaderFile

#include <Exchange_Macro.hxx>

#include <Standard_Handle.hxx>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class OSD_FileSystem;

namespace quorin {
class Exchange_DescriptorBuffer;
}

namespace quorin {

//! A file the program writes, so that the name the user gave gets the complete result or
//! nothing. The result is written into a new file of a private directory made beside the
//! destination (so that the final rename stays on one file system), through a descriptor
//! the program holds and checks: no other user can swap a name under it, and no file name is
//! ever decoded on the way, whatever bytes the user's name holds. Commit() syncs the file,
//! renames it onto the destination and syncs the destination's directory; until then, and
//! when anything fails, the destination is left as it was. The private directory and its
//! file are removed when the object goes; a program that ends itself early removes them
//! through Exchange_TemporaryRegistry. As with cp, a destination that is a symbolic link has the file
//! it points to replaced (beside it, atomically), and a file replaced keeps its mode and,
//! where permitted, its owner and group; and as cp does, it refuses to write through a
//! dangling link, over what is not a regular file, or over a file it may not write
//! (unless forced).
class Exchange_OutputFile
{
public:
  //! @param[in] theDestination  the file to write, as the user named it
  //! @param[in] theIsForced     whether a destination the user may not write (a read-only
  //!                            file of theirs) is replaced all the same, as cp -f does;
  //!                            false by default
  //! @throw Exchange_Failure (output failed) when the destination is refused (see
  //!        CheckDestination()), or the private directory or the file cannot be made
  QuorinExchange_EXPORT explicit Exchange_OutputFile (const std::string& theDestination, bool theIsForced = false);

  //! Refuses a destination as cp refuses it, before anything is read or written: one that,
  //! its links followed, leads nowhere (a dangling link), is no regular file (a directory, a
  //! FIFO, a device), is a file the user may not write (unless forced), or is one of the
  //! inputs under any name (a link, a hard link, the same path).
  //! @param[in] theDestination  the file to write, as the user named it
  //! @param[in] theInputs       the files the command reads; "-" stands for standard input
  //! @param[in] theIsForced     as for the constructor; false by default
  //! @return the file written: the destination with its links followed
  //! @throw Exchange_Failure (output failed) naming the destination and why
  QuorinExchange_EXPORT static std::string CheckDestination (const std::string&              theDestination,
                                                             const std::vector<std::string>& theInputs,
                                                             bool                            theIsForced = false);

  QuorinExchange_EXPORT ~Exchange_OutputFile();

  Exchange_OutputFile (const Exchange_OutputFile&)            = delete;
  Exchange_OutputFile& operator= (const Exchange_OutputFile&) = delete;

  //! The stream to write the result to.
  std::ostream& Stream() { return myStream; }

  //! A name under which Open CASCADE's writers that open their file by name, through its
  //! default file system, open this file's stream instead; valid until the object goes.
  QuorinExchange_EXPORT const std::string& OpenCascadeName();

  //! The errno of the first failed write; 0 while none failed.
  QuorinExchange_EXPORT int Error() const;

  //! Makes the complete file durable, short of putting it in place: what a file written
  //! together with others does for each of them before the first is committed, so that
  //! only the renames are left to fail. Does nothing once done.
  //! @throw Exchange_Failure (output failed) when any write, the sync or the close failed
  QuorinExchange_EXPORT void Sync();

  //! Puts the complete file in place of the destination, syncing it first unless Sync()
  //! did.
  //! @throw Exchange_Failure (output failed) when any write, the sync, the close or the
  //!        rename failed; the destination is then left as it was
  QuorinExchange_EXPORT void Commit();

private:
  void Fail (int theError) const;
  void RemoveTemporaries();

private:
  std::string                                myDestination; //!< as the user named it, for messages
  std::string                                myTarget;      //!< the file written: the destination with its links followed
  std::string                                myDirectory;   //!< the private directory; empty once removed
  std::string                                myPath;        //!< the file in it; empty once moved or removed
  int                                        myDescriptor = -1;
  std::unique_ptr<Exchange_DescriptorBuffer> myBuffer;
  std::ostream                               myStream;
  opencascade::handle<OSD_FileSystem>        myFileSystem; //!< registered while OpenCascadeName() is in use
  std::string                                myName;
};

} // namespace quorin

#endif
