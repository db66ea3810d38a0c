// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_CodePage_HeaderFile
#define QuorinTool_CodePage_HeaderFile

#include <string>
#include <vector>

namespace quorin {
namespace tool {

//! The code pages Open CASCADE's STEP reader decodes the text of a file from, by the names
//! its setting read.step.codepage takes, and the one a STEP file is read from. IGES and the
//! XCAF storage formats have no such setting.
class QuorinTool_CodePage
{
public:
  //! What --codepage takes for deciding by the text of each file, the default.
  static const char* Auto() { return "auto"; }

  //! The names the setting takes, in Open CASCADE's order and spelling.
  static std::vector<std::string> Names();

  //! The name as Open CASCADE spells it, for a name in any letter case; empty when the
  //! setting takes no such name.
  static std::string Find (const std::string& theName);

  //! The code page uchardet finds the text written in, as Find() names it: empty when it
  //! finds none, or one that the setting has no equivalent of.
  //! @param[in]  theText     the bytes to look at, known not to be UTF-8
  //! @param[out] theCharset  in the latter case what uchardet found, as it names it (iconv's
  //!                         names); else empty
  static std::string Detect (const std::string& theText, std::string& theCharset);

  //! The code page a STEP file is read from, and what to tell the user of it.
  struct Choice
  {
    std::string myName;    //!< as Find() names it
    std::string myWarning; //!< without the file's name; empty when there is nothing to tell
  };

  //! Decides the code page of a STEP file from its text (QuorinTool_StepText). A file that is
  //! UTF-8 already is read as UTF-8, whatever was given: its string literals are valid UTF-8,
  //! or its header tells that this program wrote it or declares UTF-8. Another is read
  //! from the code page given, or, when none is, from the one Detect() finds, with a warning
  //! that names it; when it finds none, as UTF-8 with a warning that says so.
  //! @param[in] thePath   the STEP file
  //! @param[in] theGiven  the code page given, as Find() names it; empty to detect it
  static Choice ForStep (const std::string& thePath, const std::string& theGiven);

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
