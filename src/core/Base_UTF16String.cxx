// Copyright (c) QuorinXDE developers.

#include <Base_UTF16String.hxx>

#include <TCollection_ExtendedString.hxx>

#include <cstring>

namespace quorin {

namespace {

static_assert (sizeof (Standard_ExtCharacter) == sizeof (char16_t), "Open CASCADE strings must hold UTF-16 code units");

const char32_t THE_REPLACEMENT = 0xFFFD;

bool IsContinuation (unsigned char theByte)
{
  return (theByte & 0xC0) == 0x80;
}

//! Length of the sequence that the lead byte starts, with the smallest code point such a
//! sequence may carry (anything smaller is overlong) and the payload bits of the lead byte;
//! 0 for a byte that cannot lead a multi-byte sequence.
size_t SequenceLength (unsigned char theLead, char32_t& theMin, char32_t& theBits)
{
  if ((theLead & 0xE0) == 0xC0)
  {
    theMin  = 0x80;
    theBits = theLead & 0x1F;
    return 2;
  }
  if ((theLead & 0xF0) == 0xE0)
  {
    theMin  = 0x800;
    theBits = theLead & 0x0F;
    return 3;
  }
  if ((theLead & 0xF8) == 0xF0)
  {
    theMin  = 0x10000;
    theBits = theLead & 0x07;
    return 4;
  }
  return 0;
}

//! Decodes the code point that starts at theIndex and moves theIndex past it. A malformed,
//! overlong or truncated sequence, a surrogate or a value above U+10FFFF consumes one byte
//! and gives U+FFFD, so that decoding resumes at the next byte.
char32_t DecodeUTF8 (const unsigned char* theData, size_t theSize, size_t& theIndex)
{
  const unsigned char aLead = theData[theIndex++];
  if (aLead < 0x80)
  {
    return aLead;
  }
  char32_t     aMin    = 0;
  char32_t     aCode   = 0;
  const size_t aLength = SequenceLength (aLead, aMin, aCode);
  if (aLength == 0 || theSize - theIndex < aLength - 1)
  {
    return THE_REPLACEMENT;
  }
  for (size_t anI = 0; anI + 1 < aLength; ++anI)
  {
    const unsigned char aByte = theData[theIndex + anI];
    if (!IsContinuation (aByte))
    {
      return THE_REPLACEMENT;
    }
    aCode = (aCode << 6) | (aByte & 0x3F);
  }
  if (aCode < aMin || aCode > 0x10FFFF || (aCode >= 0xD800 && aCode <= 0xDFFF))
  {
    return THE_REPLACEMENT;
  }
  theIndex += aLength - 1;
  return aCode;
}

void AppendUTF16 (std::u16string& theTarget, char32_t theCode)
{
  if (theCode < 0x10000)
  {
    theTarget.push_back (static_cast<char16_t> (theCode));
    return;
  }
  theCode -= 0x10000;
  theTarget.push_back (static_cast<char16_t> (0xD800 + (theCode >> 10)));
  theTarget.push_back (static_cast<char16_t> (0xDC00 + (theCode & 0x3FF)));
}

void AppendUTF8 (std::string& theTarget, char32_t theCode)
{
  if (theCode < 0x80)
  {
    theTarget.push_back (static_cast<char> (theCode));
  }
  else if (theCode < 0x800)
  {
    theTarget.push_back (static_cast<char> (0xC0 | (theCode >> 6)));
    theTarget.push_back (static_cast<char> (0x80 | (theCode & 0x3F)));
  }
  else if (theCode < 0x10000)
  {
    theTarget.push_back (static_cast<char> (0xE0 | (theCode >> 12)));
    theTarget.push_back (static_cast<char> (0x80 | ((theCode >> 6) & 0x3F)));
    theTarget.push_back (static_cast<char> (0x80 | (theCode & 0x3F)));
  }
  else
  {
    theTarget.push_back (static_cast<char> (0xF0 | (theCode >> 18)));
    theTarget.push_back (static_cast<char> (0x80 | ((theCode >> 12) & 0x3F)));
    theTarget.push_back (static_cast<char> (0x80 | ((theCode >> 6) & 0x3F)));
    theTarget.push_back (static_cast<char> (0x80 | (theCode & 0x3F)));
  }
}

bool IsHighSurrogate (char16_t theUnit)
{
  return theUnit >= 0xD800 && theUnit <= 0xDBFF;
}
bool IsLowSurrogate (char16_t theUnit)
{
  return theUnit >= 0xDC00 && theUnit <= 0xDFFF;
}

} // namespace

Base_UTF16String::Base_UTF16String (const TCollection_ExtendedString& theString)
: myData (reinterpret_cast<const char16_t*> (theString.ToExtString()), static_cast<size_t> (theString.Length()))
{
}

Base_UTF16String::Base_UTF16String (const char16_t* theString)
{
  if (theString != nullptr)
  {
    myData = theString;
  }
}

Base_UTF16String::Base_UTF16String (const char* theString)
{
  if (theString == nullptr)
  {
    return;
  }
  const size_t               aSize = std::strlen (theString);
  const unsigned char* const aData = reinterpret_cast<const unsigned char*> (theString);
  myData.reserve (aSize);
  for (size_t anIndex = 0; anIndex < aSize;)
  {
    AppendUTF16 (myData, DecodeUTF8 (aData, aSize, anIndex));
  }
}

TCollection_ExtendedString Base_UTF16String::ToExtendedString() const
{
  if (myData.find (u'\0') == std::u16string::npos)
  {
    return TCollection_ExtendedString (reinterpret_cast<Standard_ExtString> (myData.c_str()));
  }
  // The zero-terminated constructor would stop at the first embedded zero.
  TCollection_ExtendedString aResult (static_cast<Standard_Integer> (myData.size()), u' ');
  for (size_t anI = 0; anI < myData.size(); ++anI)
  {
    aResult.SetValue (static_cast<Standard_Integer> (anI + 1), static_cast<Standard_ExtCharacter> (myData[anI]));
  }
  return aResult;
}

std::string Base_UTF16String::ToUTF8() const
{
  std::string aResult;
  aResult.reserve (myData.size());
  for (size_t anI = 0; anI < myData.size(); ++anI)
  {
    const char16_t aUnit = myData[anI];
    if (IsHighSurrogate (aUnit) && anI + 1 < myData.size() && IsLowSurrogate (myData[anI + 1]))
    {
      const char32_t aCode =
        0x10000 + ((static_cast<char32_t> (aUnit) - 0xD800) << 10) + (static_cast<char32_t> (myData[anI + 1]) - 0xDC00);
      AppendUTF8 (aResult, aCode);
      ++anI;
    }
    else if (IsHighSurrogate (aUnit) || IsLowSurrogate (aUnit))
    {
      AppendUTF8 (aResult, THE_REPLACEMENT);
    }
    else
    {
      AppendUTF8 (aResult, aUnit);
    }
  }
  return aResult;
}

} // namespace quorin
