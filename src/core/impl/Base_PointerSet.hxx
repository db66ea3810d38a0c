// Copyright (c) QuorinXDE developers.

#ifndef Base_PointerSet_HeaderFile
#define Base_PointerSet_HeaderFile

// Private to the library's sources.

#include <impl/Base_AddressProbe.hxx>

#include <cstddef>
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
    if (const std::size_t aCapacity = Base_AddressProbe::Growth (mySize, mySlots.size()))
    {
      Rehash (aCapacity);
    }
    std::size_t anIndex = myProbe.First (theObject);
    for (; mySlots[anIndex] != nullptr; anIndex = myProbe.Next (anIndex))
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
    for (std::size_t anIndex = myProbe.First (theObject); mySlots[anIndex] != nullptr; anIndex = myProbe.Next (anIndex))
    {
      if (mySlots[anIndex] == theObject)
      {
        return true;
      }
    }
    return false;
  }

private:
  void Rehash (std::size_t theCapacity)
  {
    std::vector<const void*> anOld (theCapacity, nullptr);
    anOld.swap (mySlots);
    myProbe.SetCapacity (theCapacity);
    for (const void* anObject : anOld)
    {
      if (anObject == nullptr)
      {
        continue;
      }
      std::size_t anIndex = myProbe.First (anObject);
      while (mySlots[anIndex] != nullptr)
      {
        anIndex = myProbe.Next (anIndex);
      }
      mySlots[anIndex] = anObject;
    }
  }

private:
  std::vector<const void*> mySlots;
  std::size_t              mySize = 0;
  Base_AddressProbe        myProbe;
};

} // namespace internal
} // namespace quorin

#endif
