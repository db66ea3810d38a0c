// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Progress.hxx>

#include <QuorinTool_Supervisor.hxx>

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace quorin {
namespace tool {

QuorinTool_Progress::QuorinTool_Progress (const std::string& theTitle, bool theIsShown)
: myTitle (theTitle),
  myIsShown (theIsShown)
{
  if (myIsShown)
  {
    Print (0);
  }
}

QuorinTool_Progress::~QuorinTool_Progress()
{
  if (!myIsShown)
  {
    return;
  }
  // Clears the line so that what the program prints next starts at its beginning.
  std::fprintf (stderr, "\r\033[K");
  std::fflush (stderr);
}

bool QuorinTool_Progress::IsWanted (bool theQuiet)
{
  return !theQuiet && ::isatty (STDERR_FILENO) == 1;
}

void QuorinTool_Progress::Show (const Message_ProgressScope&, const Standard_Boolean theIsForce)
{
  const int aPercent = static_cast<int> (std::floor (GetPosition() * 100.0));
  if (myIsShown && (aPercent != myShown || theIsForce))
  {
    Print (aPercent);
  }
}

Standard_Boolean QuorinTool_Progress::UserBreak()
{
  return QuorinTool_Supervisor::IsStopping();
}

void QuorinTool_Progress::Print (int thePercent)
{
  myShown = thePercent;
  std::fprintf (stderr, "\r%s: %3d%%", myTitle.c_str(), thePercent);
  std::fflush (stderr);
}

} // namespace tool
} // namespace quorin
