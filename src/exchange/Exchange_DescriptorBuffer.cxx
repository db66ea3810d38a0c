// Copyright (c) QuorinXDE developers.

#include <Exchange_DescriptorBuffer.hxx>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorin {

namespace {

const size_t THE_BUFFER_SIZE = 1 << 16;

} // namespace

Exchange_DescriptorBuffer::Exchange_DescriptorBuffer (int theDescriptor)
: myDescriptor (theDescriptor),
  myBuffer (THE_BUFFER_SIZE)
{
  setp (myBuffer.data(), myBuffer.data() + myBuffer.size());
}

bool Exchange_DescriptorBuffer::WriteAll (const char* theData, size_t theSize)
{
  while (theSize > 0 && myError == 0)
  {
    const ssize_t aWritten = ::write (myDescriptor, theData, theSize);
    if (aWritten < 0)
    {
      if (errno != EINTR)
      {
        myError = errno;
      }
      continue;
    }
    if (aWritten == 0)
    {
      myError = EIO;
      continue;
    }
    theData += aWritten;
    theSize -= static_cast<size_t> (aWritten);
  }
  return myError == 0;
}

bool Exchange_DescriptorBuffer::Flush()
{
  const size_t aPending = static_cast<size_t> (pptr() - pbase());
  setp (myBuffer.data(), myBuffer.data() + myBuffer.size());
  return WriteAll (myBuffer.data(), aPending);
}

Exchange_DescriptorBuffer::int_type Exchange_DescriptorBuffer::overflow (int_type theChar)
{
  if (!Flush())
  {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type (theChar, traits_type::eof()))
  {
    *pptr() = traits_type::to_char_type (theChar);
    pbump (1);
  }
  return traits_type::not_eof (theChar);
}

std::streamsize Exchange_DescriptorBuffer::xsputn (const char* theData, std::streamsize theSize)
{
  if (myError != 0)
  {
    return 0;
  }
  const std::streamsize aRoom = epptr() - pptr();
  if (theSize <= aRoom)
  {
    std::memcpy (pptr(), theData, static_cast<size_t> (theSize));
    pbump (static_cast<int> (theSize));
    return theSize;
  }
  if (!Flush() || !WriteAll (theData, static_cast<size_t> (theSize)))
  {
    return 0;
  }
  return theSize;
}

int Exchange_DescriptorBuffer::sync()
{
  return Flush() ? 0 : -1;
}

Exchange_DescriptorBuffer::pos_type Exchange_DescriptorBuffer::seekoff (off_type               theOffset,
                                                                        std::ios_base::seekdir theWay,
                                                                        std::ios_base::openmode)
{
  if (!Flush())
  {
    return pos_type (off_type (-1));
  }
  const int   aWhence   = theWay == std::ios_base::beg ? SEEK_SET : theWay == std::ios_base::cur ? SEEK_CUR : SEEK_END;
  const off_t aPosition = ::lseek (myDescriptor, static_cast<off_t> (theOffset), aWhence);
  return aPosition < 0 ? pos_type (off_type (-1)) : pos_type (static_cast<off_type> (aPosition));
}

Exchange_DescriptorBuffer::pos_type Exchange_DescriptorBuffer::seekpos (pos_type thePosition, std::ios_base::openmode theMode)
{
  return seekoff (off_type (thePosition), std::ios_base::beg, theMode);
}

} // namespace quorin
