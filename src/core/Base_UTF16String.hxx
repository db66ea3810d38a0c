// Copyright (c) QuorinXDE developers.

#ifndef Base_UTF16String_HeaderFile
#define Base_UTF16String_HeaderFile

#include <Base_Macro.hxx>

#include <cstddef>
#include <string>

class TCollection_ExtendedString;

namespace quorin {

//! A string of UTF-16 code units, the text type of the model (names of elements and layers).
//! It converts without loss to and from Open CASCADE's TCollection_ExtendedString, and
//! to and from UTF-8 for convenience.
class QuorinCore_EXPORT Base_UTF16String
{
public:
  //! An empty string.
  Base_UTF16String() = default;

  //! Copies the code units of an Open CASCADE string, all of them.
  explicit Base_UTF16String (const TCollection_ExtendedString& theString);

  //! Copies a zero-terminated UTF-16 string.
  //! @param[in] theString  the string; null gives an empty string
  Base_UTF16String (const char16_t* theString);

  //! Decodes a zero-terminated UTF-8 string; a malformed sequence becomes U+FFFD.
  //! @param[in] theString  the string; null gives an empty string
  Base_UTF16String (const char* theString);

  //! Takes the code units of a standard string.
  explicit Base_UTF16String (std::u16string theString) : myData (std::move (theString)) {}

  //! The same code units as an Open CASCADE string.
  TCollection_ExtendedString ToExtendedString() const;

  //! The text encoded as UTF-8; an unpaired surrogate becomes U+FFFD.
  std::string ToUTF8() const;

  bool IsEmpty() const { return myData.empty(); }

  //! Number of UTF-16 code units.
  size_t Length() const { return myData.size(); }

  //! The code units, zero-terminated.
  const char16_t* Data() const { return myData.c_str(); }

  //! The code units as a standard string.
  const std::u16string& ToU16String() const { return myData; }

  friend bool operator== (const Base_UTF16String& theLeft, const Base_UTF16String& theRight)
  {
    return theLeft.myData == theRight.myData;
  }

  friend bool operator!= (const Base_UTF16String& theLeft, const Base_UTF16String& theRight)
  {
    return theLeft.myData != theRight.myData;
  }

  //! Orders by code unit values.
  friend bool operator<(const Base_UTF16String& theLeft, const Base_UTF16String& theRight)
  {
    return theLeft.myData < theRight.myData;
  }

private:
  std::u16string myData;
};

} // namespace quorin

#endif
