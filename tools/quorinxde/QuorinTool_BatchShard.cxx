// Copyright (c) QuorinXDE developers.

#include <QuorinTool_BatchShard.hxx>

#include <QuorinTool_Error.hxx>

#include <cerrno>
#include <cstdlib>

namespace quorin {
namespace tool {

namespace {

const uint64_t THE_FNV_OFFSET = 14695981039346656037ULL;
const uint64_t THE_FNV_PRIME  = 1099511628211ULL;

//! A decimal integer of digits only, without sign or spaces, that fits.
bool ParseCount (const std::string& theText, uint64_t& theValue)
{
  if (theText.empty() || theText.find_first_not_of ("0123456789") != std::string::npos)
  {
    return false;
  }
  errno    = 0;
  theValue = std::strtoull (theText.c_str(), nullptr, 10);
  return errno == 0;
}

} // namespace

QuorinTool_BatchShard QuorinTool_BatchShard::Parse (const std::string& theText)
{
  const size_t aSlash  = theText.find ('/');
  uint64_t     anIndex = 0;
  uint64_t     aCount  = 0;
  if (aSlash == std::string::npos || !ParseCount (theText.substr (0, aSlash), anIndex)
      || !ParseCount (theText.substr (aSlash + 1), aCount) || anIndex < 1 || anIndex > aCount)
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage,
                            "invalid shard '" + theText + "' for --shard; use K/N with 1 <= K <= N (see quorinxde --help)");
  }
  return QuorinTool_BatchShard (anIndex, aCount);
}

uint64_t QuorinTool_BatchShard::Hash (const std::string& thePath)
{
  uint64_t aHash = THE_FNV_OFFSET;
  for (const char aChar : thePath)
  {
    aHash ^= static_cast<unsigned char> (aChar);
    aHash *= THE_FNV_PRIME;
  }
  return aHash;
}

bool QuorinTool_BatchShard::Contains (const std::string& thePath) const
{
  return Hash (thePath) % myCount == myIndex - 1;
}

} // namespace tool
} // namespace quorin
