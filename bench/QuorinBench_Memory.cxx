// Copyright (c) QuorinXDE developers.

#include <QuorinBench_Memory.hxx>

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace quorin {
namespace bench {

namespace {

size_t ResidentBytes()
{
  // statm holds sizes in pages: total program size first, then the resident set.
  std::ifstream aStatm ("/proc/self/statm");
  size_t        aTotalPages = 0, aResidentPages = 0;
  if (!(aStatm >> aTotalPages >> aResidentPages))
  {
    return 0;
  }
  return aResidentPages * static_cast<size_t> (sysconf (_SC_PAGESIZE));
}

size_t Growth (size_t theAfter, size_t theBefore)
{
  return theAfter > theBefore ? theAfter - theBefore : 0;
}

} // namespace

QuorinBench_Memory QuorinBench_Memory::Now()
{
  malloc_trim (0);
  const struct mallinfo2 anInfo = mallinfo2();
  QuorinBench_Memory     aResult;
  aResult.myHeapBytes     = anInfo.uordblks + anInfo.hblkhd;
  aResult.myResidentBytes = ResidentBytes();
  return aResult;
}

QuorinBench_Memory QuorinBench_Memory::Since (const QuorinBench_Memory& theBefore) const
{
  QuorinBench_Memory aResult;
  aResult.myHeapBytes     = Growth (myHeapBytes, theBefore.myHeapBytes);
  aResult.myResidentBytes = Growth (myResidentBytes, theBefore.myResidentBytes);
  return aResult;
}

} // namespace bench
} // namespace quorin
