// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_FileCases_HeaderFile
#define QuorinTest_FileCases_HeaderFile

#include <QuorinTest_Corpus.hxx>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorin {
namespace test {

//! Calls theCheck with each path, each under a trace of its own, or skips the test with
//! theReason when there is none.
template <typename Check>
void ForEachPath (const std::vector<std::string>& thePaths, const std::string& theReason, Check theCheck)
{
  if (thePaths.empty())
  {
    GTEST_SKIP() << theReason;
  }
  for (const std::string& aPath : thePaths)
  {
    SCOPED_TRACE (aPath);
    theCheck (aPath);
  }
}

//! Calls theCheck on each file the case runs on, found when the test runs.
template <typename Check>
void ForEachFile (const CorpusCase& theCase, Check theCheck)
{
  ForEachPath (CorpusPaths (theCase), CorpusSkipMessage (theCase), theCheck);
}

//! Calls theCheck on each file the case runs on, found when the test runs.
template <typename Check>
void ForEachFile (const RealFileCase& theCase, Check theCheck)
{
  ForEachPath (RealFilePaths (theCase), RealFileSkipMessage (theCase), theCheck);
}

} // namespace test
} // namespace quorin

#endif
