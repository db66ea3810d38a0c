// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_ChainDepth_HeaderFile
#define QuorinTest_ChainDepth_HeaderFile

#include <sched.h>

#include <cstdlib>
#include <iostream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  #define QUORINTEST_SANITIZED 1
#elif defined(__has_feature)
  #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    #define QUORINTEST_SANITIZED 1
  #endif
#endif

namespace quorin {
namespace test {

//! The cores the process may run on (as nproc counts them, within its affinity mask).
inline int AvailableCores()
{
  cpu_set_t aSet;
  CPU_ZERO (&aSet);
  return ::sched_getaffinity (0, sizeof (aSet), &aSet) == 0 ? CPU_COUNT (&aSet) : 1;
}

//! The depth of the deepest chains of assemblies the tests build.
//!
//! The supported depth, 100,000 levels, on a machine of 4 cores or more. Under a sanitizer or
//! on fewer cores 20,000 levels, which still proves that nothing recurses once per level: a
//! recursion of a few hundred bytes a level overruns an 8 MB stack by 16,000 levels.
//! QUORINXDE_TEST_DEPTH, a positive number of levels, sets the depth whatever the build;
//! another value is ignored, and the line printed says so.
//! The first call prints the depth and why it was chosen, so that a test's output says which
//! depth ran.
inline size_t DeepestChainLevels()
{
  static const size_t THE_LEVELS = [] {
    const size_t             THE_SUPPORTED = 100000;
    const size_t             THE_REDUCED   = 20000;
    size_t                   aLevels       = THE_SUPPORTED;
    std::string              aWhy          = "the supported depth";
    const char*              aSetting      = std::getenv ("QUORINXDE_TEST_DEPTH");
    char*                    anEnd         = nullptr;
    const unsigned long long aSet          = aSetting != nullptr ? std::strtoull (aSetting, &anEnd, 10) : 0;
    const bool               isSet         = aSet > 0 && anEnd != nullptr && *anEnd == '\0';
    if (isSet)
    {
      aLevels = static_cast<size_t> (aSet);
      aWhy    = "QUORINXDE_TEST_DEPTH";
    }
#if defined(QUORINTEST_SANITIZED)
    else
    {
      aLevels = THE_REDUCED;
      aWhy    = "built with a sanitizer; QUORINXDE_TEST_DEPTH=100000 for the supported depth";
    }
#else
    else if (AvailableCores() < 4)
    {
      aLevels = THE_REDUCED;
      aWhy    = "fewer than 4 cores; QUORINXDE_TEST_DEPTH=100000 for the supported depth";
    }
#endif
    if (aSetting != nullptr && !isSet)
    {
      aWhy += std::string ("; QUORINXDE_TEST_DEPTH=") + aSetting + " is not a number of levels and is ignored";
    }
    std::cout << "deepest chains: " << aLevels << " levels (" << aWhy << ")" << std::endl;
    return aLevels;
  }();
  return THE_LEVELS;
}

//! A chain's depth as a test case names it: a fixed number of levels, or the deepest of the
//! run (DeepestChainLevels()), named "deepest" whatever it is, so that the tests' names do not
//! depend on the machine that lists them.
struct ChainDepth
{
  size_t myFixedLevels = 0; //!< 0 for the deepest of the run

  static ChainDepth Fixed (size_t theLevels) { return ChainDepth {theLevels}; }
  static ChainDepth Deepest() { return ChainDepth {0}; }

  size_t Levels() const { return myFixedLevels != 0 ? myFixedLevels : DeepestChainLevels(); }

  std::string Name() const { return myFixedLevels != 0 ? std::to_string (myFixedLevels) : std::string ("deepest"); }
};

inline std::ostream& operator<< (std::ostream& theOut, const ChainDepth& theDepth)
{
  return theOut << theDepth.Name();
}

} // namespace test
} // namespace quorin

#endif
