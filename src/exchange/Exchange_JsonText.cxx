// Copyright (c) QuorinXDE developers.

#include <Exchange_JsonText.hxx>

#include <charconv>
#include <cmath>

namespace quorin {

namespace {

template <typename theNumber>
void AppendShortest (std::string& theJson, theNumber theValue)
{
  if (!std::isfinite (static_cast<double> (theValue)))
  {
    theValue = 0;
  }
  char       aText[64];
  const auto aResult = std::to_chars (aText, aText + sizeof (aText), theValue);
  theJson.append (aText, aResult.ptr);
}

//! The length of the well-formed UTF-8 sequence at theAt; 0 when there is none.
size_t Utf8Length (const std::string& theText, size_t theAt)
{
  const unsigned char aLead = static_cast<unsigned char> (theText[theAt]);
  const size_t aLength      = aLead < 0x80 ? 1 : (aLead >> 5) == 0x6 ? 2 : (aLead >> 4) == 0xE ? 3 : (aLead >> 3) == 0x1E ? 4 : 0;
  if (aLength == 0 || theAt + aLength > theText.size())
  {
    return 0;
  }
  for (size_t aNext = 1; aNext < aLength; ++aNext)
  {
    if ((static_cast<unsigned char> (theText[theAt + aNext]) & 0xC0) != 0x80)
    {
      return 0;
    }
  }
  return aLength;
}

} // namespace

void Exchange_JsonText::AppendNumber (std::string& theJson, double theValue)
{
  AppendShortest (theJson, theValue);
}

void Exchange_JsonText::AppendNumber (std::string& theJson, float theValue)
{
  AppendShortest (theJson, theValue);
}

void Exchange_JsonText::AppendInteger (std::string& theJson, size_t theValue)
{
  theJson += std::to_string (theValue);
}

void Exchange_JsonText::AppendString (std::string& theJson, const std::string& theText)
{
  static const char THE_HEX[] = "0123456789abcdef";
  theJson += '"';
  for (size_t anAt = 0; anAt < theText.size();)
  {
    const char   aChar   = theText[anAt];
    const size_t aLength = Utf8Length (theText, anAt);
    if (aLength == 0)
    {
      theJson += "\xEF\xBF\xBD";
      ++anAt;
      continue;
    }
    if (aChar == '"' || aChar == '\\')
    {
      theJson += '\\';
      theJson += aChar;
    }
    else if (static_cast<unsigned char> (aChar) < 0x20)
    {
      theJson += "\\u00";
      theJson += THE_HEX[(aChar >> 4) & 0xF];
      theJson += THE_HEX[aChar & 0xF];
    }
    else
    {
      theJson.append (theText, anAt, aLength);
    }
    anAt += aLength;
  }
  theJson += '"';
}

} // namespace quorin
