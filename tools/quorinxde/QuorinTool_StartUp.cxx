// Copyright (c) QuorinXDE developers.

// quorinxde: prints the program's help without loading anything, and hands every other
// command line to the program itself, quorinxde-run beside it, by exec, so that the same
// process runs it with the same arguments, environment and descriptors.
//
// The program needs Open CASCADE's toolkits, which the dynamic loader spends most of a
// short run relocating (Debian builds them to bind every symbol at load); the help needs
// none of them, so its text, which the program printed at build time, is kept here.

#include <QuorinTool_HelpText.inc>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

//! The program's exit status for a reader that went away, and for a failed write.
const int THE_BROKEN_PIPE   = 141;
const int THE_OUTPUT_FAILED = 3;
//! The shell's status for a program that cannot be started.
const int THE_NOT_STARTED = 127;

bool IsHelpOnly (int theArgc, char** theArgv)
{
  return theArgc == 2 && (std::strcmp (theArgv[1], "--help") == 0 || std::strcmp (theArgv[1], "-h") == 0);
}

//! Writes the help as the program does: a closed pipe ends quietly with 141, another failed
//! write is reported with 3.
int PrintHelp()
{
  std::signal (SIGPIPE, SIG_IGN);
  const char* aText = THE_HELP_TEXT;
  size_t      aLeft = sizeof (THE_HELP_TEXT) - 1;
  while (aLeft > 0)
  {
    const ssize_t aWritten = ::write (STDOUT_FILENO, aText, aLeft);
    if (aWritten < 0 && errno == EINTR)
    {
      continue;
    }
    if (aWritten <= 0)
    {
      if (errno == EPIPE)
      {
        return THE_BROKEN_PIPE;
      }
      std::fprintf (stderr, "quorinxde: cannot write to standard output: %s\n", std::strerror (errno));
      return THE_OUTPUT_FAILED;
    }
    aText += aWritten;
    aLeft -= static_cast<size_t> (aWritten);
  }
  return 0;
}

//! The program beside this one, found through the executable's own name so that neither
//! PATH nor the working directory chooses it.
std::string ProgramPath()
{
  char          aSelf[PATH_MAX];
  const ssize_t aLength = ::readlink ("/proc/self/exe", aSelf, sizeof (aSelf) - 1);
  if (aLength <= 0)
  {
    return std::string();
  }
  const std::string aPath (aSelf, static_cast<size_t> (aLength));
  return aPath.substr (0, aPath.find_last_of ('/') + 1) + "quorinxde-run";
}

} // namespace

int main (int theArgc, char** theArgv)
{
  if (IsHelpOnly (theArgc, theArgv))
  {
    return PrintHelp();
  }
  const std::string aProgram = ProgramPath();
  if (!aProgram.empty())
  {
    ::execv (aProgram.c_str(), theArgv);
  }
  std::fprintf (stderr, "quorinxde: cannot start %s: %s\n", aProgram.empty() ? "quorinxde-run" : aProgram.c_str(),
                std::strerror (errno));
  return THE_NOT_STARTED;
}
