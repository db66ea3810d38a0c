// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_Alternation_HeaderFile
#define QuorinBench_Alternation_HeaderFile

#include <cstddef>
#include <functional>
#include <vector>

namespace quorin {
namespace bench {

//! One side of a comparison: the timed call, with untimed work before and after it (making
//! and closing target documents, dropping results).
struct QuorinBench_Side
{
  std::function<void()> myPrepare; //!< untimed, before each call; may be empty
  std::function<void()> myRun;     //!< the timed call
  std::function<void()> myFinish;  //!< untimed, after each call; may be empty
};

//! Times the sides of one row in alternating rounds, each round running every side once.
//!
//! All sides run in the same process, on the same document, within the same few seconds, so
//! whatever drifts during a run (clock frequency, the heap's state, other load on the machine)
//! weighs on them alike; running them within one Google Benchmark, rather than as benchmarks
//! one after the other, is what keeps them that close. The side that runs first rotates from
//! round to round, so that no side always finds the caches warmed, or the heap fragmented, by
//! another. Medians of the rounds leave out the odd disturbed round.
class QuorinBench_Alternation
{
public:
  //! @param[in] theSides  the library's operation first, then what it is compared with
  explicit QuorinBench_Alternation (std::vector<QuorinBench_Side> theSides);

  //! Runs every side once, starting with a different side each round, and keeps the durations.
  //! @return the duration of the first side, in seconds
  double Round();

  //! Runs every side once, in order, without keeping the durations.
  void WarmUp();

  //! Median duration of a side over the rounds so far, in nanoseconds; 0 before any round.
  //! @param[in] theSide  index of the side, in the order given to the constructor
  double Median (size_t theSide) const;

private:
  static double Time (const QuorinBench_Side& theSide);

private:
  std::vector<QuorinBench_Side>    mySides;
  std::vector<std::vector<double>> mySamples; //!< per side, seconds per round
  size_t                           myRounds = 0;
};

} // namespace bench
} // namespace quorin

#endif
