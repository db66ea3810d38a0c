// Copyright (c) QuorinXDE developers.

#include <QuorinBench_TableReporter.hxx>

#include <cstdio>
#include <ostream>

namespace quorin {
namespace bench {

namespace {

double CounterValue (const benchmark::UserCounters& theCounters, const std::string& theName)
{
  const auto aFound = theCounters.find (theName);
  return aFound == theCounters.end() ? 0.0 : aFound->second.value;
}

//! A duration given in nanoseconds, in the unit that keeps it between 1 and 1000.
std::string FormatTime (double theNanoseconds)
{
  static const char* THE_UNITS[] = {"ns", "us", "ms", "s"};
  int                aUnit       = 0;
  double             aValue      = theNanoseconds;
  while (aValue >= 1000.0 && aUnit < 3)
  {
    aValue /= 1000.0;
    ++aUnit;
  }
  char aBuffer[32];
  std::snprintf (aBuffer, sizeof (aBuffer), "%.3g %s", aValue, THE_UNITS[aUnit]);
  return aBuffer;
}

//! A size given in bytes, in binary units.
std::string FormatBytes (double theBytes)
{
  static const char* THE_UNITS[] = {"B", "KiB", "MiB", "GiB"};
  int                aUnit       = 0;
  double             aValue      = theBytes;
  while (aValue >= 1024.0 && aUnit < 3)
  {
    aValue /= 1024.0;
    ++aUnit;
  }
  char aBuffer[32];
  std::snprintf (aBuffer, sizeof (aBuffer), "%.3g %s", aValue, THE_UNITS[aUnit]);
  return aBuffer;
}

} // namespace

void QuorinBench_TableReporter::ReportRuns (const std::vector<Run>& theRuns)
{
  for (const Run& aRun : theRuns)
  {
    if (aRun.run_type != Run::RT_Iteration)
    {
      continue;
    }
    myLines.push_back (ToLine (aRun, ""));
    // A second operation of ours against the same baseline, reported under a prefix.
    if (aRun.counters.count ("labels_ours_ns") != 0)
    {
      myLines.push_back (ToLine (aRun, "labels_"));
      myLines.back().myRow += " [labels]";
    }
  }
  benchmark::ConsoleReporter::ReportRuns (theRuns);
}

QuorinBench_TableReporter::Line QuorinBench_TableReporter::ToLine (const Run& theRun, const std::string& thePrefix)
{
  // Names are "<size>/<row>" followed by what Google Benchmark appends.
  const std::string aName  = theRun.run_name.function_name;
  const size_t      aSlash = aName.find ('/');
  Line              aLine;
  aLine.mySize                             = aName.substr (0, aSlash);
  aLine.myRow                              = aSlash == std::string::npos ? aName : aName.substr (aSlash + 1);
  aLine.myError                            = theRun.error_occurred ? theRun.error_message : std::string();
  const benchmark::UserCounters& aCounters = theRun.counters;
  aLine.myIsBytes                          = aCounters.count (thePrefix + "ours_bytes") != 0;
  const std::string anOurs                 = thePrefix + "ours_" + (aLine.myIsBytes ? "bytes" : "ns");
  aLine.myOurs                             = CounterValue (aCounters, anOurs);
  aLine.myBaseline      = CounterValue (aCounters, thePrefix + "baseline_" + (aLine.myIsBytes ? "bytes" : "ns"));
  aLine.myRatio         = CounterValue (aCounters, thePrefix + "ratio");
  aLine.myPerLabel      = CounterValue (aCounters, anOurs + "_per_label");
  aLine.myPerOccurrence = CounterValue (aCounters, anOurs + "_per_occurrence");
  aLine.myLabels        = CounterValue (aCounters, "labels");
  aLine.myOccurrences   = CounterValue (aCounters, "occurrences");
  return aLine;
}

void QuorinBench_TableReporter::Finalize()
{
  std::vector<std::string> aSizes;
  for (const Line& aLine : myLines)
  {
    if (aSizes.empty() || aSizes.back() != aLine.mySize)
    {
      aSizes.push_back (aLine.mySize);
    }
  }
  for (const std::string& aSize : aSizes)
  {
    PrintSize (aSize);
  }
  benchmark::ConsoleReporter::Finalize();
}

void QuorinBench_TableReporter::PrintSize (const std::string& theSize) const
{
  std::ostream& anOut = GetOutputStream();
  char          aBuffer[256];
  bool          isHeaderPrinted = false;
  for (const Line& aLine : myLines)
  {
    if (aLine.mySize != theSize)
    {
      continue;
    }
    if (!isHeaderPrinted)
    {
      std::snprintf (aBuffer, sizeof (aBuffer), "\n%s: %.0f distinct labels, %.0f expanded occurrences\n", theSize.c_str(),
                     aLine.myLabels, aLine.myOccurrences);
      anOut << aBuffer;
      std::snprintf (aBuffer, sizeof (aBuffer), "%-30s %12s %12s %8s %12s %14s\n", "row", "ours", "baseline", "ratio",
                     "per label", "per occurrence");
      anOut << aBuffer;
      isHeaderPrinted = true;
    }
    if (!aLine.myError.empty())
    {
      anOut << aLine.myRow << ": not measured: " << aLine.myError << "\n";
      continue;
    }
    const auto aFormat = aLine.myIsBytes ? &FormatBytes : &FormatTime;
    std::snprintf (aBuffer, sizeof (aBuffer), "%-30s %12s %12s %8.2f %12s %14s\n", aLine.myRow.c_str(),
                   aFormat (aLine.myOurs).c_str(), aFormat (aLine.myBaseline).c_str(), aLine.myRatio,
                   aFormat (aLine.myPerLabel).c_str(), aFormat (aLine.myPerOccurrence).c_str());
    anOut << aBuffer;
  }
}

} // namespace bench
} // namespace quorin
