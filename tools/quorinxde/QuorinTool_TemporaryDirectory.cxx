// Copyright (c) QuorinXDE developers.

#include <QuorinTool_TemporaryDirectory.hxx>

#include <QuorinTool_Error.hxx>
#include <QuorinTool_Supervisor.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorin {
namespace tool {

namespace {

std::string TemporaryRoot()
{
  const char* aRoot = std::getenv ("TMPDIR");
  return aRoot != nullptr && *aRoot != '\0' ? std::string (aRoot) : std::string ("/tmp");
}

//! Writes the whole buffer, going on after a partial write or an interruption.
//! @return 0, or the errno of the failed write
int WriteAll (int theDescriptor, const char* theData, size_t theSize)
{
  while (theSize > 0)
  {
    const ssize_t aWritten = ::write (theDescriptor, theData, theSize);
    if (aWritten < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      return errno;
    }
    theData += aWritten;
    theSize -= static_cast<size_t> (aWritten);
  }
  return 0;
}

} // namespace

QuorinTool_TemporaryDirectory::QuorinTool_TemporaryDirectory (const std::string& theFor, int theStatus)
{
  std::string aTemplate = TemporaryRoot() + "/quorinxde-XXXXXX";
  if (::mkdtemp (&aTemplate[0]) == nullptr)
  {
    throw QuorinTool_Error (static_cast<QuorinTool_Status> (theStatus),
                            "cannot make a temporary directory in " + TemporaryRoot() + " for " + theFor + ": "
                              + std::strerror (errno));
  }
  QuorinTool_Supervisor::Exclusive ([&] {
    myPath = aTemplate;
    QuorinTool_Supervisor::AddTemporary (myPath);
  });
}

QuorinTool_TemporaryDirectory::~QuorinTool_TemporaryDirectory()
{
  QuorinTool_Supervisor::Exclusive ([this] {
    for (auto aFile = myFiles.rbegin(); aFile != myFiles.rend(); ++aFile)
    {
      ::unlink (aFile->c_str());
      QuorinTool_Supervisor::RemoveTemporary (*aFile);
    }
    ::rmdir (myPath.c_str());
    QuorinTool_Supervisor::RemoveTemporary (myPath);
  });
}

std::string QuorinTool_TemporaryDirectory::File (const std::string& theName)
{
  const std::string aPath = myPath + "/" + theName;
  QuorinTool_Supervisor::Exclusive ([&] {
    myFiles.push_back (aPath);
    QuorinTool_Supervisor::AddTemporary (aPath);
  });
  return aPath;
}

int QuorinTool_TemporaryDirectory::CopyFrom (int theDescriptor, const std::string& theFile)
{
  const int aFile = ::open (theFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (aFile < 0)
  {
    return errno;
  }
  int  anError = 0;
  char aBuffer[1 << 16];
  for (;;)
  {
    const ssize_t aRead = ::read (theDescriptor, aBuffer, sizeof (aBuffer));
    if (aRead < 0 && errno == EINTR)
    {
      continue;
    }
    if (aRead <= 0)
    {
      anError = aRead < 0 ? -errno : 0;
      break;
    }
    anError = WriteAll (aFile, aBuffer, static_cast<size_t> (aRead));
    if (anError != 0)
    {
      break;
    }
  }
  if (::close (aFile) != 0 && anError == 0)
  {
    anError = errno;
  }
  return anError;
}

} // namespace tool
} // namespace quorin
