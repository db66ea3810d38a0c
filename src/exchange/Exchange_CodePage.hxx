// Copyright (c) QuorinXDE developers.

#ifndef Exchange_CodePage_HeaderFile
#define Exchange_CodePage_HeaderFile

#include <Exchange_Macro.hxx>

#include <string>
#include <vector>

namespace quorin {

//! The code pages Open CASCADE's STEP reader decodes the text of a file from, by the names
//! its setting read.step.codepage takes (Exchange_ReadParameters::myCodePage). IGES and the
//! XCAF storage formats have no such setting.
class Exchange_CodePage
{
public:
  //! The name a command line may take for deciding by the text of each file, as an empty
  //! Exchange_ReadParameters::myCodePage does.
  static const char* Auto() { return "auto"; }

  //! The names the setting takes, in Open CASCADE's order and spelling.
  QuorinExchange_EXPORT static std::vector<std::string> Names();

  //! The name as Open CASCADE spells it, for a name in any letter case; empty when the
  //! setting takes no such name.
  QuorinExchange_EXPORT static std::string Find (const std::string& theName);

  //! The code page uchardet finds the text written in, as Find() names it: empty when it
  //! finds none, or one that the setting has no equivalent of.
  //! @param[in]  theText     the bytes to look at, known not to be UTF-8
  //! @param[out] theCharset  in the latter case what uchardet found, as it names it (iconv's
  //!                         names); else empty
  QuorinExchange_EXPORT static std::string Detect (const std::string& theText, std::string& theCharset);

  Exchange_CodePage() = delete;
};

} // namespace quorin

#endif
