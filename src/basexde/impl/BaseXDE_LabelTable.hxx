// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_LabelTable_HeaderFile
#define BaseXDE_LabelTable_HeaderFile

#include <BaseXDE_LabelHash.hxx>
#include <Base_AddressProbe.hxx>

#include <TDF_Label.hxx>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace quorin {
namespace internal {

//! A map from labels to values for the caches a walk keeps per label: open addressing with
//! linear probing in one array, keyed by the label's node address. A lookup reads one or two
//! adjacent slots where a node-based map reads a bucket and then a node elsewhere, and adding
//! an entry allocates nothing until the table grows. Entries are never removed one by one.
//!
//! Values move when the table grows: a pointer to a value stays valid only until the next
//! insertion.
template <typename Value>
class BaseXDE_LabelTable
{
public:
  //! Number of entries.
  std::size_t Size() const { return mySize; }

  //! The value of the label; null when the label has no entry.
  Value* Find (const TDF_Label& theLabel)
  {
    if (mySlots.empty())
    {
      return nullptr;
    }
    const void* aKey = KeyOf (theLabel);
    for (std::size_t anIndex = myProbe.First (aKey);; anIndex = myProbe.Next (anIndex))
    {
      Slot& aSlot = mySlots[anIndex];
      if (aSlot.myKey == aKey)
      {
        return &aSlot.myValue;
      }
      if (aSlot.myKey == nullptr)
      {
        return nullptr;
      }
    }
  }

  //! The value of the label, added default-constructed when the label had none.
  //! @return the value and true when it was added now
  std::pair<Value*, bool> TryEmplace (const TDF_Label& theLabel)
  {
    if (const std::size_t aCapacity = Base_AddressProbe::Growth (mySize, mySlots.size()))
    {
      Rehash (aCapacity);
    }
    const void* aKey = KeyOf (theLabel);
    for (std::size_t anIndex = myProbe.First (aKey);; anIndex = myProbe.Next (anIndex))
    {
      Slot& aSlot = mySlots[anIndex];
      if (aSlot.myKey == aKey)
      {
        return {&aSlot.myValue, false};
      }
      if (aSlot.myKey == nullptr)
      {
        aSlot.myKey = aKey;
        ++mySize;
        return {&aSlot.myValue, true};
      }
    }
  }

private:
  struct Slot
  {
    const void* myKey = nullptr; //!< the label's node; null for a free slot
    Value       myValue {};
  };

  static const void* KeyOf (const TDF_Label& theLabel)
  {
    const void* aNode = nullptr;
    std::memcpy (&aNode, &theLabel, sizeof (aNode));
    return aNode;
  }

  void Rehash (std::size_t theCapacity)
  {
    std::vector<Slot> anOld;
    anOld.swap (mySlots);
    mySlots.resize (theCapacity);
    myProbe.SetCapacity (theCapacity);
    for (Slot& anEntry : anOld)
    {
      if (anEntry.myKey == nullptr)
      {
        continue;
      }
      std::size_t anIndex = myProbe.First (anEntry.myKey);
      while (mySlots[anIndex].myKey != nullptr)
      {
        anIndex = myProbe.Next (anIndex);
      }
      mySlots[anIndex].myKey   = anEntry.myKey;
      mySlots[anIndex].myValue = std::move (anEntry.myValue);
    }
  }

private:
  std::vector<Slot> mySlots;
  std::size_t       mySize = 0;
  Base_AddressProbe myProbe;
};

} // namespace internal
} // namespace quorin

#endif
