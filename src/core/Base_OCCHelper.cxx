// Copyright (c) QuorinXDE developers.

#include <impl/Base_OCCHelper.hxx>

#include <TCollection_ExtendedString.hxx>
#include <TopLoc_Location.hxx>

namespace quorin {
namespace internal {

bool Base_OCCHelper::IsSpace (const TCollection_ExtendedString& theString)
{
  const Standard_Integer aLength = theString.Length();
  if (aLength == 0)
  {
    return false;
  }
  const Standard_ExtString aData = theString.ToExtString();
  for (Standard_Integer anI = 0; anI < aLength; ++anI)
  {
    if (aData[anI] != u' ' && aData[anI] != u'\t')
    {
      return false;
    }
  }
  return true;
}

const TopLoc_Location& Base_OCCHelper::IdentityLocation()
{
  static const TopLoc_Location THE_IDENTITY;
  return THE_IDENTITY;
}

} // namespace internal
} // namespace quorin
