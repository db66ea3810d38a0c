// Copyright (c) QuorinXDE developers.

#ifndef Base_OCCHelper_HeaderFile
#define Base_OCCHelper_HeaderFile

#include <Base_Macro.hxx>

class TCollection_ExtendedString;
class TopLoc_Location;

namespace quorin {
namespace internal {

//! Small queries on Open CASCADE values that the conversions share.
class QuorinCore_EXPORT Base_OCCHelper
{
public:
  //! True when the string is not empty and holds only blanks (space U+0020 or tab U+0009);
  //! false for an empty string.
  static bool IsSpace (const TCollection_ExtendedString& theString);

  //! The identity location, one object for the whole process.
  static const TopLoc_Location& IdentityLocation();

  Base_OCCHelper() = delete;
};

} // namespace internal
} // namespace quorin

#endif
