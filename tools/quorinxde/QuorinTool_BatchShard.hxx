// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_BatchShard_HeaderFile
#define QuorinTool_BatchShard_HeaderFile

#include <cstdint>
#include <string>

namespace quorin {
namespace tool {

//! One share K of N of a batch's inputs, chosen by a hash of each input's path, so that the
//! same inputs give the same shares on every machine and in every run, and shards 1 to N
//! together hold every input exactly once.
class QuorinTool_BatchShard
{
public:
  //! The whole batch: shard 1 of 1.
  QuorinTool_BatchShard() = default;

  //! Reads "K/N": two decimal integers, 1 <= K <= N.
  //! @throw QuorinTool_Error (usage) for anything else
  static QuorinTool_BatchShard Parse (const std::string& theText);

  //! The 64-bit FNV-1a hash of the bytes of thePath, exactly as given.
  static uint64_t Hash (const std::string& thePath);

  //! True when the input thePath belongs to this shard: Hash (thePath) mod N is K - 1.
  bool Contains (const std::string& thePath) const;

  uint64_t Index() const { return myIndex; }
  uint64_t Count() const { return myCount; }

private:
  QuorinTool_BatchShard (uint64_t theIndex, uint64_t theCount) : myIndex (theIndex), myCount (theCount) {}

private:
  uint64_t myIndex = 1; //!< K, from 1
  uint64_t myCount = 1; //!< N
};

} // namespace tool
} // namespace quorin

#endif
