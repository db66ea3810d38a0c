// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_BinaryCheck_HeaderFile
#define QuorinTool_BinaryCheck_HeaderFile

#include <string>

namespace quorin {
namespace tool {

//! Checks what Open CASCADE's binary storage reader takes from a file without checking it.
//!
//! The file's header (the "BINFILE" magic, thirteen numbers, the number of objects, the
//! storage version and other texts, the user's lines, the comments) is followed by the table of its
//! sections, each named by a text of its own length; the reader copies that name into a
//! buffer of 512 bytes on its stack, whatever the length the file gives, so that a damaged
//! length overwrites the stack.
class QuorinTool_BinaryCheck
{
public:
  //! Reads the header and the table of sections as the reader does.
  //! @param[in] thePath  the binary document
  //! @return empty when the reader may read the file; otherwise what is wrong with it. A file
  //!         too short or of another kind is left to the reader, which reports it.
  static std::string CheckSections (const std::string& thePath);
};

} // namespace tool
} // namespace quorin

#endif
