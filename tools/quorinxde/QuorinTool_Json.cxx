// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Json.hxx>

#include <cmath>
#include <ostream>

namespace quorin {
namespace tool {

std::string QuorinTool_Json::Compact (const QuorinTool_JsonValue& theValue)
{
  // The indent of -1 keeps dump() on one line; its default strict handler would throw on invalid
  // UTF-8.
  return theValue.dump (-1, ' ', false, QuorinTool_JsonValue::error_handler_t::replace);
}

void QuorinTool_Json::Print (const QuorinTool_JsonValue& theValue, std::ostream& theOut)
{
  theOut << theValue.dump (2, ' ', false, QuorinTool_JsonValue::error_handler_t::replace) << "\n";
}

QuorinTool_JsonValue QuorinTool_Json::Number (double theValue)
{
  // Since -0.0 == 0.0 is true, both zeros give +0.0; without the isfinite() test dump() would
  // write NaN as null.
  return QuorinTool_JsonValue (theValue == 0.0 || !std::isfinite (theValue) ? 0.0 : theValue);
}

} // namespace tool
} // namespace quorin
