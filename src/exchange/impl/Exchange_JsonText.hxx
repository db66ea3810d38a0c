// Copyright (c) QuorinXDE developers.

#ifndef Exchange_JsonText_HeaderFile
#define Exchange_JsonText_HeaderFile

#include <cstddef>
#include <string>

namespace quorin {

//! The pieces of JSON text the glTF writer appends as it walks a scene: numbers that read
//! back as the same number, and strings whatever bytes the names hold.
class Exchange_JsonText
{
public:
  //! Appends the shortest text that reads back as the same number; 0 for a number that is
  //! not finite, which JSON cannot hold.
  static void AppendNumber (std::string& theJson, double theValue);

  //! The same for a single-precision number, as short as its precision allows.
  static void AppendNumber (std::string& theJson, float theValue);

  static void AppendInteger (std::string& theJson, size_t theValue);

  //! Appends a JSON string; a byte that is no part of well-formed UTF-8 becomes U+FFFD.
  static void AppendString (std::string& theJson, const std::string& theText);

  Exchange_JsonText() = delete;
};

} // namespace quorin

#endif
