// Copyright (c) QuorinXDE developers.

#include <QuorinBench_Alternation.hxx>

#include <algorithm>
#include <chrono>
#include <utility>

namespace quorin {
namespace bench {

QuorinBench_Alternation::QuorinBench_Alternation (std::vector<QuorinBench_Side> theSides)
: mySides (std::move (theSides)),
  mySamples (mySides.size())
{
}

double QuorinBench_Alternation::Round()
{
  const size_t aCount = mySides.size();
  for (size_t aStep = 0; aStep < aCount; ++aStep)
  {
    const size_t aSide = (myRounds + aStep) % aCount;
    mySamples[aSide].push_back (Time (mySides[aSide]));
  }
  ++myRounds;
  return aCount == 0 ? 0.0 : mySamples.front().back();
}

void QuorinBench_Alternation::WarmUp()
{
  for (const QuorinBench_Side& aSide : mySides)
  {
    Time (aSide);
  }
}

double QuorinBench_Alternation::Median (size_t theSide) const
{
  if (theSide >= mySamples.size() || mySamples[theSide].empty())
  {
    return 0.0;
  }
  std::vector<double> aSamples = mySamples[theSide];
  std::sort (aSamples.begin(), aSamples.end());
  const size_t aMiddle = aSamples.size() / 2;
  const double aMedian = aSamples.size() % 2 == 1 ? aSamples[aMiddle] : (aSamples[aMiddle - 1] + aSamples[aMiddle]) / 2.0;
  return aMedian * 1e9;
}

double QuorinBench_Alternation::Time (const QuorinBench_Side& theSide)
{
  if (theSide.myPrepare)
  {
    theSide.myPrepare();
  }
  const auto aStart = std::chrono::steady_clock::now();
  theSide.myRun();
  const auto anEnd = std::chrono::steady_clock::now();
  if (theSide.myFinish)
  {
    theSide.myFinish();
  }
  return std::chrono::duration<double> (anEnd - aStart).count();
}

} // namespace bench
} // namespace quorin
