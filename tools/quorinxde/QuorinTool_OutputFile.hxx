// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_OutputFile_HeaderFile
#define QuorinTool_OutputFile_HeaderFile

#include <QuorinTool_DescriptorBuffer.hxx>

#include <Standard_Handle.hxx>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class OSD_FileSystem;

namespace quorin {
namespace tool {

//! A file the program writes, so that the name the user gave gets the complete result or
//! nothing. The result is written into a new file of a private directory made beside the
//! destination (so that the final rename stays on one file system), through a descriptor
//! the program holds and checks: no other user can swap a name under it, and no file name is
//! ever decoded on the way, whatever bytes the user's name holds. Commit() syncs the file,
//! renames it onto the destination and syncs the destination's directory; until then, and
//! when anything fails, the destination is left as it was. The private directory and its
//! file are removed when the object goes, and when a signal or the deadline ends the program
//! (QuorinTool_Supervisor). As with cp, a destination that is a symbolic link has the file
//! it points to replaced (beside it, atomically), and a file replaced keeps its mode and,
//! where permitted, its owner and group; and as cp does, it refuses to write through a
//! dangling link, over what is not a regular file, or over a file it may not write
//! (unless SetForced()).
class QuorinTool_OutputFile
{
public:
  //! @param[in] theDestination  the file to write, as the user named it
  //! @throw QuorinTool_Error (output failed) when the destination is refused (see
  //!        CheckDestination()), or the private directory or the file cannot be made
  explicit QuorinTool_OutputFile (const std::string& theDestination);

  //! Refuses a destination as cp refuses it, before anything is read or written: one that,
  //! its links followed, leads nowhere (a dangling link), is no regular file (a directory, a
  //! FIFO, a device), is a file the user may not write (unless SetForced()), or is one of the
  //! inputs under any name (a link, a hard link, the same path).
  //! @param[in] theDestination  the file to write, as the user named it
  //! @param[in] theInputs       the files the command reads; "-" stands for standard input
  //! @return the file written: the destination with its links followed
  //! @throw QuorinTool_Error (output failed) naming the destination and why
  static std::string CheckDestination (const std::string& theDestination, const std::vector<std::string>& theInputs);

  //! Whether a destination the user may not write (a read-only file of theirs) is replaced
  //! all the same, as cp -f does (--force); false until set.
  static void SetForced (bool theIsForced);

  ~QuorinTool_OutputFile();

  QuorinTool_OutputFile (const QuorinTool_OutputFile&) = delete;
  QuorinTool_OutputFile& operator= (const QuorinTool_OutputFile&) = delete;

  //! The stream to write the result to.
  std::ostream& Stream() { return myStream; }

  //! A name under which Open CASCADE's writers that open their file by name, through its
  //! default file system, open this file's stream instead; valid until the object goes.
  const std::string& OpenCascadeName();

  //! The errno of the first failed write; 0 while none failed.
  int Error() const { return myBuffer->Error(); }

  //! Makes the complete file durable, short of putting it in place: what a file written
  //! together with others does for each of them before the first is committed, so that
  //! only the renames are left to fail. Does nothing once done.
  //! @throw QuorinTool_Error (output failed) when any write, the sync or the close failed
  void Sync();

  //! Puts the complete file in place of the destination, syncing it first unless Sync()
  //! did.
  //! @throw QuorinTool_Error (output failed) when any write, the sync, the close or the
  //!        rename failed; the destination is then left as it was
  void Commit();

private:
  void Fail (int theError) const;
  void RemoveTemporaries();

private:
  std::string                                  myDestination; //!< as the user named it, for messages
  std::string                                  myTarget;      //!< the file written: the destination with its links followed
  std::string                                  myDirectory; //!< the private directory; empty once removed
  std::string                                  myPath;      //!< the file in it; empty once moved or removed
  int                                          myDescriptor = -1;
  std::unique_ptr<QuorinTool_DescriptorBuffer> myBuffer;
  std::ostream                                 myStream;
  opencascade::handle<OSD_FileSystem>          myFileSystem; //!< registered while OpenCascadeName() is in use
  std::string                                  myName;
};

} // namespace tool
} // namespace quorin

#endif
