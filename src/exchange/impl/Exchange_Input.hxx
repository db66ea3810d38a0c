// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Input_HeaderFile
#define Exchange_Input_HeaderFile

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace quorin {

//! What a read reads: a file, or the bytes of a stream held in memory, and its name in
//! messages.
class Exchange_Input
{
public:
  //! The first and last bytes, enough to tell whether the input is of the format its name
  //! gives and whether it is complete.
  struct Ends
  {
    std::string myHead;
    std::string myTail;
  };

  //! How many bytes each end holds at most.
  static constexpr size_t THE_END_SIZE = 512;

  static Exchange_Input File (const std::string& thePath, const std::string& theName);

  static Exchange_Input Memory (std::string&& theData, const std::string& theName);

  bool IsFile() const { return myIsFile; }

  //! The file; empty for memory.
  const std::string& Path() const { return myPath; }

  //! The bytes held in memory; empty for a file.
  const std::string& Data() const { return myData; }

  const std::string& Name() const { return myName; }

  //! The ends of the input.
  //! @throw Exchange_Failure (input failed) for a path that is not a readable regular file,
  //!        and for an empty input
  Ends ReadEnds() const;

  //! A stream over the input from its start, seekable.
  //! @throw Exchange_Failure (input failed) when the file cannot be opened
  std::unique_ptr<std::istream> Open() const;

private:
  Exchange_Input() = default;

private:
  bool        myIsFile = false;
  std::string myPath;
  std::string myData;
  std::string myName;
};

//! A seekable stream over bytes it does not own, which must outlive it.
class Exchange_MemoryStream : public std::istream
{
public:
  Exchange_MemoryStream (const char* theData, size_t theSize);

private:
  class Buffer : public std::streambuf
  {
  public:
    Buffer (const char* theData, size_t theSize);

  protected:
    pos_type seekoff (off_type theOffset, std::ios_base::seekdir theWay, std::ios_base::openmode theMode) override;
    pos_type seekpos (pos_type thePosition, std::ios_base::openmode theMode) override;
  };

private:
  Buffer myBuffer;
};

} // namespace quorin

#endif
