// Copyright (c) QuorinXDE developers.

#ifndef Base_PointerSet_HeaderFile
#define Base_PointerSet_HeaderFile

// Private to the library's sources.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorin {
namespace internal {

//! A set of object addresses in one array, with open addressing and linear probing: adding
//! allocates nothing until the set grows, where a node-based set allocates a node per entry.
//! It holds no reference to the objects, and entries are never removed.
class Base_PointerSet
{
public:
  //! Number of addresses held.
  std::size_t Size() const { return mySize; }

  //! Adds the address; false when it was there already.
  //! @param[in] theObject  the address; never null
  bool Insert (const void* theObject)
  {
    if ((mySize + 1) * 2 > mySlots.size())
    {
      Rehash (mySlots.empty() ? 16 : mySlots.size() * 2);
    }
    std::size_t anIndex = IndexOf (theObject);
    for (; mySlots[anIndex] != nullptr; anIndex = (anIndex + 1) & myMask)
    {
      if (mySlots[anIndex] == theObject)
      {
        return false;
      }
    }
    mySlots[anIndex] = theObject;
    ++mySize;
    return true;
  }

  //! True when the address was added.
  bool Contains (const void* theObject) const
  {
    if (mySlots.empty() || theObject == nullptr)
    {
      return false;
    }
    for (std::size_t anIndex = IndexOf (theObject); mySlots[anIndex] != nullptr; anIndex = (anIndex + 1) & myMask)
    {
      if (mySlots[anIndex] == theObject)
      {
        return true;
      }
    }
    return false;
  }

private:
  //! The slot to start from: the address's bits mixed by a multiplication, so that objects
  //! allocated at a fixed stride do not fall into a few runs of slots.
  std::size_t IndexOf (const void* theObject) const
  {
    const std::uint64_t aBits = static_cast<std::uint64_t> (reinterpret_cast<std::uintptr_t> (theObject));
    return static_cast<std::size_t> ((aBits * 0x9E3779B97F4A7C15ULL) >> myShift) & myMask;
  }

  void Rehash (std::size_t theCapacity)
  {
    std::vector<const void*> anOld (theCapacity, nullptr);
    anOld.swap (mySlots);
    myMask  = theCapacity - 1;
    myShift = 64;
    for (std::size_t aCapacity = theCapacity; aCapacity > 1; aCapacity /= 2)
    {
      --myShift;
    }
    for (const void* anObject : anOld)
    {
      if (anObject == nullptr)
      {
        continue;
      }
      std::size_t anIndex = IndexOf (anObject);
      while (mySlots[anIndex] != nullptr)
      {
        anIndex = (anIndex + 1) & myMask;
      }
      mySlots[anIndex] = anObject;
    }
  }

private:
  std::vector<const void*> mySlots;
  std::size_t              mySize  = 0;
  std::size_t              myMask  = 0;
  unsigned                 myShift = 64;
};

} // namespace internal
} // namespace quorin

#endif
