// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Json_HeaderFile
#define QuorinTool_Json_HeaderFile

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>

namespace quorin {
namespace tool {

//! A JSON value whose keys keep the order they were added in, as the schemas list them.
using QuorinTool_JsonValue = nlohmann::ordered_json;

//! How the program writes JSON: names need not be valid UTF-8, and such bytes are replaced
//! by U+FFFD rather than refused; numbers are exact (integers as integers, doubles as the
//! shortest text that reads back as the same double); -0 is written as 0.
class QuorinTool_Json
{
public:
  //! The value on one line, for a document written piece by piece.
  static std::string Compact (const QuorinTool_JsonValue& theValue);

  //! The value as a document of its own, indented by two spaces, with a final newline.
  static void Print (const QuorinTool_JsonValue& theValue, std::ostream& theOut);

  //! A double for JSON: 0 for -0 and for what JSON cannot hold (infinities, NaN).
  static QuorinTool_JsonValue Number (double theValue);

  QuorinTool_Json() = delete;
};

} // namespace tool
} // namespace quorin

#endif
