// Copyright (c) QuorinXDE developers.

#include <Exchange_Messages.hxx>

#include <cstdio>

namespace quorin {

std::string Exchange_Messages::Quoted (const std::string& theText)
{
  std::string aQuoted = "\"";
  for (const char aChar : theText)
  {
    switch (aChar)
    {
      case '"': aQuoted += "\\\""; break;
      case '\\': aQuoted += "\\\\"; break;
      case '\n': aQuoted += "\\n"; break;
      case '\r': aQuoted += "\\r"; break;
      case '\t': aQuoted += "\\t"; break;
      default:
        if (static_cast<unsigned char> (aChar) < 0x20)
        {
          char anEscape[8];
          std::snprintf (anEscape, sizeof (anEscape), "\\u%04x", static_cast<unsigned> (aChar));
          aQuoted += anEscape;
        }
        else
        {
          aQuoted += aChar;
        }
    }
  }
  return aQuoted + "\"";
}

} // namespace quorin
