// Copyright (c) QuorinXDE developers.

#ifndef Exchange_BinaryCheck_HeaderFile
#define Exchange_BinaryCheck_HeaderFile

#include <istream>
#include <string>

namespace quorin {

//! Checks what Open CASCADE's binary storage reader takes from a file without checking it.
//!
//! The file's header (the "BINFILE" magic, thirteen numbers, the number of objects, the
//! storage version and other texts, the user's lines, the comments) is followed by the table of its
//! sections, each named by a text of its own length; the reader copies that name into a
//! buffer of 512 bytes on its stack, whatever the length the file gives, so that a damaged
//! length overwrites the stack.
class Exchange_BinaryCheck
{
public:
  //! Reads the header and the table of sections as the reader does.
  //! @param[in] theStream  the binary document from its start; read past the table
  //! @return empty when the reader may read the file; otherwise what is wrong with it. A file
  //!         too short or of another kind is left to the reader, which reports it.
  static std::string CheckSections (std::istream& theStream);
};

} // namespace quorin

#endif
