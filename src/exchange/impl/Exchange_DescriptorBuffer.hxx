// Copyright (c) QuorinXDE developers.

#ifndef Exchange_DescriptorBuffer_HeaderFile
#define Exchange_DescriptorBuffer_HeaderFile

#include <Exchange_Macro.hxx>

#include <streambuf>
#include <vector>

namespace quorin {

//! An output stream buffer over a file descriptor that checks every write: the first
//! failure is kept, with its errno, and every later write fails, so that a writer that
//! ignores its stream's state still cannot make a short file pass for a complete one.
//! It seeks when the descriptor does, as the binary storage writer needs. The descriptor is
//! not closed by the buffer.
class QuorinExchange_EXPORT Exchange_DescriptorBuffer : public std::streambuf
{
public:
  //! @param[in] theDescriptor  an open descriptor, written from its current offset
  explicit Exchange_DescriptorBuffer (int theDescriptor);

  Exchange_DescriptorBuffer (const Exchange_DescriptorBuffer&)            = delete;
  Exchange_DescriptorBuffer& operator= (const Exchange_DescriptorBuffer&) = delete;

  //! Writes what is buffered.
  //! @return false when this or an earlier write failed
  bool Flush();

  //! The errno of the first failed write; 0 while none failed.
  int Error() const { return myError; }

protected:
  int_type        overflow (int_type theChar) override;
  std::streamsize xsputn (const char* theData, std::streamsize theSize) override;
  int             sync() override;
  pos_type        seekoff (off_type theOffset, std::ios_base::seekdir theWay, std::ios_base::openmode theMode) override;
  pos_type        seekpos (pos_type thePosition, std::ios_base::openmode theMode) override;

private:
  //! Writes all of the bytes, retrying interrupted and partial writes.
  bool WriteAll (const char* theData, size_t theSize);

private:
  int               myDescriptor;
  std::vector<char> myBuffer;
  int               myError = 0;
};

} // namespace quorin

#endif
