// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_TableReporter_HeaderFile
#define QuorinBench_TableReporter_HeaderFile

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quorin {
namespace bench {

//! Google Benchmark's console output, followed at the end by a table per size of what the
//! rows' counters say: ours, the baseline, their ratio, and our cost per distinct label and
//! per expanded occurrence.
class QuorinBench_TableReporter : public benchmark::ConsoleReporter
{
public:
  //! @param[in] theOptions  the console reporter's options
  explicit QuorinBench_TableReporter (OutputOptions theOptions) : benchmark::ConsoleReporter (theOptions) {}

  void ReportRuns (const std::vector<Run>& theRuns) override;

  void Finalize() override;

private:
  //! One row of the table, as the counters of its run gave it.
  struct Line
  {
    std::string mySize;
    std::string myRow;
    std::string myError;
    bool        myIsBytes       = false;
    double      myOurs          = 0.0;
    double      myBaseline      = 0.0;
    double      myRatio         = 0.0;
    double      myPerLabel      = 0.0;
    double      myPerOccurrence = 0.0;
    double      myLabels        = 0.0;
    double      myOccurrences   = 0.0;
  };

  //! The line of a run, read from the counters whose names begin with thePrefix.
  static Line ToLine (const Run& theRun, const std::string& thePrefix);
  void        PrintSize (const std::string& theSize) const;

private:
  std::vector<Line> myLines;
};

} // namespace bench
} // namespace quorin

#endif
