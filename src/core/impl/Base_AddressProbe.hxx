// Copyright (c) QuorinXDE developers.

#ifndef Base_AddressProbe_HeaderFile
#define Base_AddressProbe_HeaderFile

// Private to the libraries: header-only, nothing of it is exported.

#include <cstddef>
#include <cstdint>

namespace quorin {
namespace internal {

//! The slots an address visits in a table keyed by addresses, with open addressing and linear
//! probing in an array whose capacity is a power of two, held at most half full.
class Base_AddressProbe
{
public:
  //! The capacity to grow to before one more entry is added, or 0 when the table has room.
  //! @param[in] theSize      entries held
  //! @param[in] theCapacity  slots the table has
  static std::size_t Growth (std::size_t theSize, std::size_t theCapacity)
  {
    if ((theSize + 1) * 2 <= theCapacity)
    {
      return 0;
    }
    return theCapacity == 0 ? 16 : theCapacity * 2;
  }

  //! Probes a table of the capacity from now on.
  //! @param[in] theCapacity  a power of two
  void SetCapacity (std::size_t theCapacity)
  {
    myMask  = theCapacity - 1;
    myShift = 64;
    for (std::size_t aCapacity = theCapacity; aCapacity > 1; aCapacity /= 2)
    {
      --myShift;
    }
  }

  //! The slot to start from: the address's bits mixed by a multiplication, so that objects
  //! allocated at a fixed stride do not fall into a few runs of slots.
  std::size_t First (const void* theKey) const
  {
    const std::uint64_t aBits = static_cast<std::uint64_t> (reinterpret_cast<std::uintptr_t> (theKey));
    return static_cast<std::size_t> ((aBits * 0x9E3779B97F4A7C15ULL) >> myShift) & myMask;
  }

  //! The slot after this one, wrapping around.
  std::size_t Next (std::size_t theIndex) const { return (theIndex + 1) & myMask; }

private:
  std::size_t myMask  = 0;
  unsigned    myShift = 64;
};

} // namespace internal
} // namespace quorin

#endif
