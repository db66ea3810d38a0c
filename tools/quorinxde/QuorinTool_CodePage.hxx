// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_CodePage_HeaderFile
#define QuorinTool_CodePage_HeaderFile

#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! The code pages Open CASCADE's STEP reader decodes the text of a file from, by the names
//! its setting read.step.codepage takes. IGES and the XCAF storage formats have no such
//! setting.
class QuorinTool_CodePage
{
public:
  //! The names the setting takes, in Open CASCADE's order and spelling.
  static std::vector<std::string> Names();

  //! The name as Open CASCADE spells it, for a name in any letter case; empty when the
  //! setting takes no such name.
  static std::string Find (const std::string& theName);

  //! Sets read.step.codepage while it lives, so that the STEP files read meanwhile are
  //! decoded from the code page, and gives the setting back the value it had.
  class Scope
  {
  public:
    //! @param[in] theName  a name as Find() gives it; empty leaves the setting as it is
    explicit Scope (const std::string& theName);

    ~Scope();

    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

  private:
    std::string myPrevious; //!< empty when nothing was set
  };

  QuorinTool_CodePage() = delete;
};

} // namespace tool
} // namespace quorin

#endif
