// Copyright (c) QuorinXDE developers.

#include <Exchange_OutputFile.hxx>

#include <Exchange_DescriptorBuffer.hxx>
#include <Exchange_Failure.hxx>
#include <Exchange_TemporaryRegistry.hxx>

#include <OSD_FileSystem.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace quorin {

namespace {

//! Serves one name, and only for writing, with the stream buffer of an output file, to
//! Open CASCADE's writers that open their file through the default file system.
class OutputFileSystem : public OSD_FileSystem
{
  DEFINE_STANDARD_RTTI_INLINE (OutputFileSystem, OSD_FileSystem)
public:
  OutputFileSystem (const std::string& theName, std::streambuf* theBuffer) : myName (theName.c_str()), myBuffer (theBuffer) {}

  Standard_Boolean IsSupportedPath (const TCollection_AsciiString& theUrl) const override { return theUrl == myName; }

  Standard_Boolean IsOpenIStream (const std::shared_ptr<std::istream>&) const override { return Standard_False; }

  Standard_Boolean IsOpenOStream (const std::shared_ptr<std::ostream>& theStream) const override
  {
    return theStream && theStream->rdbuf() == myBuffer;
  }

  std::shared_ptr<std::streambuf> OpenStreamBuffer (const TCollection_AsciiString& theUrl,
                                                    const std::ios_base::openmode  theMode,
                                                    const int64_t,
                                                    int64_t*) override
  {
    if (theUrl != myName || (theMode & std::ios_base::out) == 0 || (theMode & std::ios_base::in) != 0)
    {
      return std::shared_ptr<std::streambuf>();
    }
    // The buffer belongs to the output file; the writer only borrows it.
    return std::shared_ptr<std::streambuf> (myBuffer, [] (std::streambuf*) {});
  }

private:
  TCollection_AsciiString myName;
  std::streambuf*         myBuffer;
};

Exchange_Failure OutputError (const std::string& thePath, int theError)
{
  return Exchange_Failure (Exchange_Status_OutputFailed, "cannot write " + thePath + ": " + std::strerror (theError));
}

//! The directory part of a path, with its final slash; empty for a bare name.
std::string DirectoryOf (const std::string& thePath)
{
  const size_t aSlash = thePath.find_last_of ('/');
  return aSlash == std::string::npos ? std::string() : thePath.substr (0, aSlash + 1);
}

//! Makes the directory's entries durable, such as a file just renamed into it.
int SyncDirectory (const std::string& theDirectory)
{
  const int aDirectory = ::open (theDirectory.empty() ? "." : theDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (aDirectory < 0)
  {
    return errno;
  }
  const int anError = ::fsync (aDirectory) == 0 || errno == EINVAL ? 0 : errno;
  ::close (aDirectory);
  return anError;
}

//! How many symbolic links are followed at most, as the kernel does.
const int THE_MOST_LINKS = 40;

//! The file a name stands for once the symbolic links it is are followed, as cp writes the
//! file a link points to; the name itself when it is no link (or does not exist yet). A link
//! to nothing is refused, as cp refuses it: a planted dangling link would otherwise make the
//! program create a file wherever the link points.
std::string FollowLinks (const std::string& theDestination)
{
  std::string aPath = theDestination;
  for (int aHop = 0; aHop < THE_MOST_LINKS; ++aHop)
  {
    struct stat aStat;
    if (::lstat (aPath.c_str(), &aStat) != 0)
    {
      if (aHop > 0 && errno == ENOENT)
      {
        throw Exchange_Failure (Exchange_Status_OutputFailed,
                                "cannot write " + theDestination + ": not writing through a dangling symbolic link");
      }
      return aPath;
    }
    if (!S_ISLNK (aStat.st_mode))
    {
      return aPath;
    }
    std::string   aTarget (static_cast<size_t> (aStat.st_size > 0 ? aStat.st_size : PATH_MAX) + 1, '\0');
    const ssize_t aLength = ::readlink (aPath.c_str(), &aTarget[0], aTarget.size());
    if (aLength < 0)
    {
      throw OutputError (theDestination, errno);
    }
    aTarget.resize (static_cast<size_t> (aLength));
    aPath = !aTarget.empty() && aTarget[0] == '/' ? aTarget : DirectoryOf (aPath) + aTarget;
  }
  throw OutputError (theDestination, ELOOP);
}

//! Refuses to replace what cp would not: what is no regular file, and a file the user may
//! not write unless forced. A destination that does not exist yet is no concern.
void CheckReplaceable (const std::string& theTarget, const std::string& theDestination, bool theIsForced)
{
  struct stat aStat;
  if (::stat (theTarget.c_str(), &aStat) != 0)
  {
    return;
  }
  if (S_ISDIR (aStat.st_mode))
  {
    throw OutputError (theDestination, EISDIR);
  }
  if (!S_ISREG (aStat.st_mode))
  {
    throw Exchange_Failure (Exchange_Status_OutputFailed, "cannot write " + theDestination + ": not a regular file");
  }
  if (!theIsForced && ::faccessat (AT_FDCWD, theTarget.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
  {
    throw Exchange_Failure (Exchange_Status_OutputFailed,
                            "cannot write " + theDestination + ": the file is read-only (--force replaces it)");
  }
}

//! Gives the new file the mode and, where permitted, the owner and group of the file it
//! replaces, as cp does when it overwrites; a new name keeps what the umask gives.
void KeepModeAndOwner (int theDescriptor, const std::string& theReplaced)
{
  struct stat anOld;
  if (::stat (theReplaced.c_str(), &anOld) != 0 || !S_ISREG (anOld.st_mode))
  {
    return;
  }
  mode_t aMode = anOld.st_mode & 07777;
  if (anOld.st_uid != ::geteuid() || anOld.st_gid != ::getegid())
  {
    if (::fchown (theDescriptor, anOld.st_uid, anOld.st_gid) != 0)
    {
      // Only the group may be ours to give; set-id bits never go to another owner.
      const bool isGroupKept = ::fchown (theDescriptor, static_cast<uid_t> (-1), anOld.st_gid) == 0;
      aMode &= isGroupKept ? ~static_cast<mode_t> (S_ISUID) : ~static_cast<mode_t> (S_ISUID | S_ISGID);
    }
  }
  ::fchmod (theDescriptor, aMode);
}

std::atomic<unsigned> theNames {0};

} // namespace

std::string Exchange_OutputFile::CheckDestination (const std::string&              theDestination,
                                                   const std::vector<std::string>& theInputs,
                                                   bool                            theIsForced)
{
  const std::string aTarget = FollowLinks (theDestination);
  CheckReplaceable (aTarget, theDestination, theIsForced);
  struct stat aWritten;
  if (::stat (aTarget.c_str(), &aWritten) != 0)
  {
    return aTarget;
  }
  for (const std::string& anInput : theInputs)
  {
    struct stat aRead;
    if (anInput != "-" && ::stat (anInput.c_str(), &aRead) == 0 && aRead.st_dev == aWritten.st_dev
        && aRead.st_ino == aWritten.st_ino)
    {
      throw Exchange_Failure (Exchange_Status_OutputFailed, "cannot write " + theDestination + ": it is the input " + anInput);
    }
  }
  return aTarget;
}

Exchange_OutputFile::Exchange_OutputFile (const std::string& theDestination, bool theIsForced)
: myDestination (theDestination),
  myTarget (CheckDestination (theDestination, {}, theIsForced)),
  myStream (nullptr)
{
  // Plain ASCII names of our own, beside the file written: nothing of the user's name needs
  // decoding, nothing another user made can be in the way, and however long the user's
  // name is, ours are short.
  // Each temporary is made and registered at once, so that an early end never misses one.
  std::string aTemplate    = DirectoryOf (myTarget) + ".quorinxde-XXXXXX";
  int         aMakingError = 0;
  Exchange_TemporaryRegistry::Current().Exclusive ([&] {
    if (::mkdtemp (&aTemplate[0]) == nullptr)
    {
      aMakingError = errno;
      return;
    }
    myDirectory = aTemplate;
    Exchange_TemporaryRegistry::Current().Add (myDirectory);
  });
  if (aMakingError != 0)
  {
    throw OutputError (theDestination, aMakingError);
  }
  const std::string aPath = myDirectory + "/output";
  Exchange_TemporaryRegistry::Current().Exclusive ([&] {
    // A new file has the modes the umask gives; the directory keeps it private meanwhile.
    myDescriptor = ::open (aPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (myDescriptor >= 0)
    {
      myPath = aPath;
      Exchange_TemporaryRegistry::Current().Add (myPath);
    }
  });
  if (myDescriptor < 0)
  {
    const int anError = errno;
    RemoveTemporaries();
    throw OutputError (theDestination, anError);
  }
  KeepModeAndOwner (myDescriptor, myTarget);
  myBuffer.reset (new Exchange_DescriptorBuffer (myDescriptor));
  myStream.rdbuf (myBuffer.get());
}

Exchange_OutputFile::~Exchange_OutputFile()
{
  if (!myFileSystem.IsNull())
  {
    OSD_FileSystem::RemoveDefaultProtocol (myFileSystem);
  }
  if (myDescriptor >= 0)
  {
    ::close (myDescriptor);
  }
  RemoveTemporaries();
}

const std::string& Exchange_OutputFile::OpenCascadeName()
{
  if (myFileSystem.IsNull())
  {
    myName       = "quorinxde-output:" + std::to_string (::getpid()) + "-" + std::to_string (theNames++);
    myFileSystem = new OutputFileSystem (myName, myBuffer.get());
    OSD_FileSystem::AddDefaultProtocol (myFileSystem, true);
  }
  return myName;
}

void Exchange_OutputFile::RemoveTemporaries()
{
  Exchange_TemporaryRegistry::Current().Exclusive ([this] {
    if (!myPath.empty())
    {
      ::unlink (myPath.c_str());
      Exchange_TemporaryRegistry::Current().Remove (myPath);
      myPath.clear();
    }
    if (!myDirectory.empty())
    {
      ::rmdir (myDirectory.c_str());
      Exchange_TemporaryRegistry::Current().Remove (myDirectory);
      myDirectory.clear();
    }
  });
}

void Exchange_OutputFile::Fail (int theError) const
{
  throw OutputError (myDestination, theError);
}

int Exchange_OutputFile::Error() const
{
  return myBuffer->Error();
}

void Exchange_OutputFile::Sync()
{
  if (myDescriptor < 0)
  {
    return;
  }
  myStream.flush();
  if (!myBuffer->Flush())
  {
    Fail (myBuffer->Error());
  }
  if (!myStream)
  {
    Fail (EIO);
  }
  if (::fsync (myDescriptor) != 0)
  {
    Fail (errno);
  }
  const int aDescriptor = myDescriptor;
  myDescriptor          = -1;
  if (::close (aDescriptor) != 0)
  {
    Fail (errno);
  }
}

void Exchange_OutputFile::Commit()
{
  Sync();
  int aRenameError = 0;
  Exchange_TemporaryRegistry::Current().Exclusive ([&] {
    if (::rename (myPath.c_str(), myTarget.c_str()) != 0)
    {
      aRenameError = errno;
      return;
    }
    Exchange_TemporaryRegistry::Current().Remove (myPath);
    myPath.clear();
  });
  if (aRenameError != 0)
  {
    Fail (aRenameError);
  }
  RemoveTemporaries();
  const int aSyncError = SyncDirectory (DirectoryOf (myTarget));
  if (aSyncError != 0)
  {
    Fail (aSyncError);
  }
}

} // namespace quorin
