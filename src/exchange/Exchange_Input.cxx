// Copyright (c) QuorinXDE developers.

#include <Exchange_Input.hxx>

#include <Exchange_Messages.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace quorin {

namespace {

Exchange_Input::Ends FileEnds (const std::string& thePath, const std::string& theName)
{
  struct stat aStat;
  if (::stat (thePath.c_str(), &aStat) != 0)
  {
    throw Exchange_Messages::Input (theName, std::strerror (errno));
  }
  if (S_ISDIR (aStat.st_mode))
  {
    throw Exchange_Messages::Input (theName, "is a directory");
  }
  if (!S_ISREG (aStat.st_mode))
  {
    // Opening a pipe or a device could wait for ever, and the readers need to seek.
    throw Exchange_Messages::Input (theName, "not a regular file");
  }
  const int aFile = ::open (thePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (aFile < 0)
  {
    throw Exchange_Messages::Input (theName, std::strerror (errno));
  }
  Exchange_Input::Ends anEnds;
  char                 aBuffer[Exchange_Input::THE_END_SIZE];
  ssize_t              aRead = ::pread (aFile, aBuffer, sizeof (aBuffer), 0);
  if (aRead > 0)
  {
    anEnds.myHead.assign (aBuffer, static_cast<size_t> (aRead));
    const off_t aTailStart = std::max<off_t> (0, aStat.st_size - static_cast<off_t> (sizeof (aBuffer)));
    aRead                  = ::pread (aFile, aBuffer, sizeof (aBuffer), aTailStart);
    anEnds.myTail.assign (aBuffer, static_cast<size_t> (std::max<ssize_t> (aRead, 0)));
  }
  const int anError = errno;
  ::close (aFile);
  if (aRead < 0)
  {
    throw Exchange_Messages::Input (theName, std::strerror (anError));
  }
  if (anEnds.myHead.empty())
  {
    throw Exchange_Messages::Input (theName, "the file is empty");
  }
  return anEnds;
}

} // namespace

Exchange_Input Exchange_Input::File (const std::string& thePath, const std::string& theName)
{
  Exchange_Input anInput;
  anInput.myIsFile = true;
  anInput.myPath   = thePath;
  anInput.myName   = theName;
  return anInput;
}

Exchange_Input Exchange_Input::Memory (std::string&& theData, const std::string& theName)
{
  Exchange_Input anInput;
  anInput.myData = std::move (theData);
  anInput.myName = theName;
  return anInput;
}

Exchange_Input::Ends Exchange_Input::ReadEnds() const
{
  if (myIsFile)
  {
    return FileEnds (myPath, myName);
  }
  if (myData.empty())
  {
    throw Exchange_Messages::Input (myName, "the stream is empty");
  }
  Ends anEnds;
  anEnds.myHead = myData.substr (0, THE_END_SIZE);
  anEnds.myTail = myData.substr (myData.size() - std::min (myData.size(), THE_END_SIZE));
  return anEnds;
}

std::unique_ptr<std::istream> Exchange_Input::Open() const
{
  if (!myIsFile)
  {
    return std::unique_ptr<std::istream> (new Exchange_MemoryStream (myData.data(), myData.size()));
  }
  // Opened here rather than by Open CASCADE, which decodes a file name as UTF-8 and would not
  // find a file whose name holds other bytes.
  std::unique_ptr<std::istream> aStream (new std::ifstream (myPath, std::ios::binary));
  if (!*aStream)
  {
    throw Exchange_Messages::Input (myName, std::strerror (errno));
  }
  return aStream;
}

Exchange_MemoryStream::Buffer::Buffer (const char* theData, size_t theSize)
{
  char* aData = const_cast<char*> (theData);
  setg (aData, aData, aData + theSize);
}

Exchange_MemoryStream::Buffer::pos_type Exchange_MemoryStream::Buffer::seekoff (off_type                theOffset,
                                                                                std::ios_base::seekdir  theWay,
                                                                                std::ios_base::openmode theMode)
{
  if ((theMode & std::ios_base::in) == 0)
  {
    return pos_type (off_type (-1));
  }
  const off_type aBase   = theWay == std::ios_base::beg ? 0
                         : theWay == std::ios_base::cur ? off_type (gptr() - eback())
                                                        : off_type (egptr() - eback());
  const off_type aTarget = aBase + theOffset;
  if (aTarget < 0 || aTarget > off_type (egptr() - eback()))
  {
    return pos_type (off_type (-1));
  }
  setg (eback(), eback() + aTarget, egptr());
  return pos_type (aTarget);
}

Exchange_MemoryStream::Buffer::pos_type Exchange_MemoryStream::Buffer::seekpos (pos_type                thePosition,
                                                                                std::ios_base::openmode theMode)
{
  return seekoff (off_type (thePosition), std::ios_base::beg, theMode);
}

Exchange_MemoryStream::Exchange_MemoryStream (const char* theData, size_t theSize)
: std::istream (nullptr),
  myBuffer (theData, theSize)
{
  rdbuf (&myBuffer);
}

} // namespace quorin
