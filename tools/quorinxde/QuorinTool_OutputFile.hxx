// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_OutputFile_HeaderFile
#define QuorinTool_OutputFile_HeaderFile

#include <Exchange_OutputFile.hxx>

#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! An output file of the program: the library's atomic output file, replacing a read-only
//! destination when the command line says --force.
class QuorinTool_OutputFile : public Exchange_OutputFile
{
public:
  //! @param[in] theDestination  the file to write, as the user named it
  explicit QuorinTool_OutputFile (const std::string& theDestination) : Exchange_OutputFile (theDestination, IsForced()) {}

  //! Exchange_OutputFile::CheckDestination() with the program's --force.
  static std::string CheckDestination (const std::string& theDestination, const std::vector<std::string>& theInputs)
  {
    return Exchange_OutputFile::CheckDestination (theDestination, theInputs, IsForced());
  }

  //! Whether a read-only destination is replaced (--force); false until set.
  static void SetForced (bool theIsForced);

  static bool IsForced();
};

} // namespace tool
} // namespace quorin

#endif
