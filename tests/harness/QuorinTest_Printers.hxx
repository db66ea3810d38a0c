// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_Printers_HeaderFile
#define QuorinTest_Printers_HeaderFile

#include <Base_UTF16String.hxx>

#include <ostream>

namespace quorin {

//! Lets failures show names as text; found by GoogleTest through the string's namespace.
inline void PrintTo (const Base_UTF16String& theString, std::ostream* theStream)
{
  *theStream << '"' << theString.ToUTF8() << '"';
}

} // namespace quorin

#endif
