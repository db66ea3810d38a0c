// Copyright (c) QuorinXDE developers.

#include <Exchange_TemporaryDirectory.hxx>

#include <Exchange_Failure.hxx>
#include <Exchange_TemporaryRegistry.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorin {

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

Exchange_TemporaryDirectory::Exchange_TemporaryDirectory (const std::string& theFor, Exchange_Status theStatus)
{
  // Made and registered at once, so that an early end never misses it.
  std::string aTemplate = TemporaryRoot() + "/quorinxde-XXXXXX";
  int         anError   = 0;
  Exchange_TemporaryRegistry::Current().Exclusive ([&] {
    if (::mkdtemp (&aTemplate[0]) == nullptr)
    {
      anError = errno;
      return;
    }
    myPath = aTemplate;
    Exchange_TemporaryRegistry::Current().Add (myPath);
  });
  if (anError != 0)
  {
    throw Exchange_Failure (theStatus, "cannot make a temporary directory in " + TemporaryRoot() + " for " + theFor + ": "
                                         + std::strerror (anError));
  }
}

Exchange_TemporaryDirectory::~Exchange_TemporaryDirectory()
{
  Exchange_TemporaryRegistry::Current().Exclusive ([this] {
    for (auto aFile = myFiles.rbegin(); aFile != myFiles.rend(); ++aFile)
    {
      ::unlink (aFile->c_str());
      Exchange_TemporaryRegistry::Current().Remove (*aFile);
    }
    ::rmdir (myPath.c_str());
    Exchange_TemporaryRegistry::Current().Remove (myPath);
  });
}

std::string Exchange_TemporaryDirectory::File (const std::string& theName)
{
  const std::string aPath = myPath + "/" + theName;
  Exchange_TemporaryRegistry::Current().Exclusive ([&] {
    myFiles.push_back (aPath);
    Exchange_TemporaryRegistry::Current().Add (aPath);
  });
  return aPath;
}

int Exchange_TemporaryDirectory::CopyFrom (int theDescriptor, const std::string& theFile)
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

} // namespace quorin
