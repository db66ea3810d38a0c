// Copyright (c) QuorinXDE developers.

#include <QuorinTest_Process.hxx>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <cerrno>

namespace quorin {
namespace test {

namespace {

//! Settings of the sanitizers a test run may be under: they configure the checking, not the
//! program, so a child gets them as the test runner got them.
const char* const THE_SANITIZER_SETTINGS[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"};

// The pointers lead into the given strings, so those must outlive the result and stay unchanged
// while it is used. The parameter is not const because argv and envp take writable pointers. The
// closing null marks the end of the array, as the exec family requires.
std::vector<char*> CStrings (std::vector<std::string>& theStrings)
{
  std::vector<char*> aPointers;
  for (std::string& aString : theStrings)
  {
    aPointers.push_back (&aString[0]);
  }
  aPointers.push_back (nullptr);
  return aPointers;
}

// Removes a path and everything below it, children first because rmdir() takes only empty
// directories. A path that does not exist is simply skipped.
void RemoveTree (const std::string& thePath)
{
  struct stat aStat;
  // lstat() looks at a symbolic link itself, so a link to a directory is unlinked and the
  // directory it points to is left alone.
  if (::lstat (thePath.c_str(), &aStat) != 0)
  {
    return;
  }
  if (S_ISDIR (aStat.st_mode))
  {
    if (DIR* aDir = ::opendir (thePath.c_str()))
    {
      while (const dirent* anEntry = ::readdir (aDir))
      {
        const std::string aName = anEntry->d_name;
        if (aName != "." && aName != "..")
        {
          RemoveTree (thePath + "/" + aName);
        }
      }
      ::closedir (aDir);
    }
    ::rmdir (thePath.c_str());
    return;
  }
  ::unlink (thePath.c_str());
}

//! The parent's end and the child's end of the channel that becomes a child's standard
//! error: a pipe, or a pseudo-terminal whose secondary side the child opens.
class ErrorChannel
{
public:
  // A pipe gives the parent the read end and the child the write end. For a terminal the parent
  // holds the primary side and only the name of the other is kept, so myChild stays -1.
  explicit ErrorChannel (ErrorStream theStream)
  {
    if (theStream == ErrorStream::Pipe)
    {
      int aPipe[2];
      if (::pipe (aPipe) != 0)
      {
        throw std::system_error (errno, std::generic_category(), "pipe");
      }
      myParent = aPipe[0];
      myChild  = aPipe[1];
      return;
    }
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. The
    // secondary side can be opened only after grantpt() and unlockpt().
    myParent = ::posix_openpt (O_RDWR | O_NOCTTY);
    if (myParent < 0 || ::grantpt (myParent) != 0 || ::unlockpt (myParent) != 0)
    {
      throw std::system_error (errno, std::generic_category(), "posix_openpt");
    }
    // ptsname() may return a static buffer that a later call overwrites, so the name is copied.
    myTerminal = ::ptsname (myParent);
  }

  ~ErrorChannel()
  {
    CloseChildEnd();
    if (myParent >= 0)
    {
      ::close (myParent);
    }
  }

  ErrorChannel (const ErrorChannel&) = delete;
  ErrorChannel& operator= (const ErrorChannel&) = delete;

  // Only records steps; posix_spawn() performs them in the child, in the order they were added.
  // The duplicate onto standard error must therefore come before the close of the original
  // descriptor.
  void Attach (posix_spawn_file_actions_t& theActions) const
  {
    if (myTerminal.empty())
    {
      posix_spawn_file_actions_adddup2 (&theActions, myChild, STDERR_FILENO);
      posix_spawn_file_actions_addclose (&theActions, myChild);
    }
    else
    {
      posix_spawn_file_actions_addopen (&theActions, STDERR_FILENO, myTerminal.c_str(), O_RDWR | O_NOCTTY, 0);
    }
    posix_spawn_file_actions_addclose (&theActions, myParent);
  }

  void CloseChildEnd()
  {
    if (myChild >= 0)
    {
      ::close (myChild);
      // Marks the end as closed. RunProcess() closes it early and the destructor calls this again,
      // which could otherwise close an unrelated descriptor that had been given the same number.
      myChild = -1;
    }
  }

  int ParentEnd() const { return myParent; }

private:
  int         myParent = -1;
  int         myChild  = -1;
  std::string myTerminal; //!< name of the secondary side; empty for a pipe
};

//! Reads both descriptors until each reports its end: end of file for a pipe, EIO for a
//! pseudo-terminal whose last user has gone.
void ReadBoth (int theFirst, std::string& theFirstText, int theSecond, std::string& theSecondText)
{
  // Both streams are served in one loop because a child that fills one pipe blocks until it is
  // read; draining them one after the other could leave parent and child waiting for each other.
  pollfd aPolls[2] = {{theFirst, POLLIN, 0}, {theSecond, POLLIN, 0}};
  std::string* aTexts[2] = {&theFirstText, &theSecondText};
  int anOpen = 2;
  while (anOpen > 0)
  {
    if (::poll (aPolls, 2, -1) < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      break;
    }
    for (int anIndex = 0; anIndex < 2; ++anIndex)
    {
      // Hang-ups and errors are reported in revents even though only POLLIN was asked for, so they
      // also lead to a read, which then tells the end. Entries that have ended carry a negative
      // descriptor, which poll() ignores.
      if (aPolls[anIndex].fd < 0 || aPolls[anIndex].revents == 0)
      {
        continue;
      }
      char aBuffer[4096];
      const ssize_t aRead = ::read (aPolls[anIndex].fd, aBuffer, sizeof (aBuffer));
      if (aRead > 0)
      {
        aTexts[anIndex]->append (aBuffer, static_cast<size_t> (aRead));
      }
      else if (aRead == 0 || errno != EINTR)
      {
        // End of file and every error but EINTR finish this stream; the other goes on until the
        // count reaches zero.
        aPolls[anIndex].fd = -1;
        --anOpen;
      }
    }
  }
}

} // namespace

// Returns the rest of the first line that starts with the key and an equals sign. The sign is part
// of the prefix, so key "size" takes "4" from "size=4" but passes over "size2=4". A missing key
// and an empty value both give an empty string.
std::string ProcessResult::Value (const std::string& theKey) const
{
  std::istringstream aLines (myOutput);
  const std::string aPrefix = theKey + "=";
  for (std::string aLine; std::getline (aLines, aLine);)
  {
    if (aLine.compare (0, aPrefix.size(), aPrefix) == 0)
    {
      return aLine.substr (aPrefix.size());
    }
  }
  return std::string();
}

// Starts the program, collects both output streams to their end and then waits for it. The child's
// environment is just the given map plus the sanitizer settings, so even PATH is absent unless the
// caller passes it. The program is used as a path, without a search.
ProcessResult RunProcess (const std::string&                        theProgram,
                          const std::vector<std::string>&           theArgs,
                          const std::map<std::string, std::string>& theEnvironment,
                          ErrorStream                               theErrorStream)
{
  std::vector<std::string> anArgs {theProgram};
  anArgs.insert (anArgs.end(), theArgs.begin(), theArgs.end());
  std::vector<std::string> anEnv;
  for (const auto& aPair : theEnvironment)
  {
    anEnv.push_back (aPair.first + "=" + aPair.second);
  }
  for (const char* aSetting : THE_SANITIZER_SETTINGS)
  {
    const char* aValue = std::getenv (aSetting);
    // A value given by the caller wins over the one inherited from the test runner.
    if (aValue != nullptr && theEnvironment.count (aSetting) == 0)
    {
      anEnv.push_back (std::string (aSetting) + "=" + aValue);
    }
  }
  // Both string lists must be complete by now, since adding to them later could move the strings
  // and leave these pointers dangling.
  std::vector<char*> anArgv = CStrings (anArgs);
  std::vector<char*> anEnvp = CStrings (anEnv);

  int anOutput[2];
  if (::pipe (anOutput) != 0)
  {
    throw std::system_error (errno, std::generic_category(), "pipe");
  }
  ErrorChannel anError (theErrorStream);
  posix_spawn_file_actions_t anActions;
  posix_spawn_file_actions_init (&anActions);
  posix_spawn_file_actions_adddup2 (&anActions, anOutput[1], STDOUT_FILENO);
  anError.Attach (anActions);
  posix_spawn_file_actions_addclose (&anActions, anOutput[0]);
  posix_spawn_file_actions_addclose (&anActions, anOutput[1]);
  pid_t aChild = 0;
  const int aSpawned = ::posix_spawn (&aChild, theProgram.c_str(), &anActions, nullptr,
                                      anArgv.data(), anEnvp.data());
  posix_spawn_file_actions_destroy (&anActions);
  ::close (anOutput[1]);
  // The parent must drop its copies of the write ends before it reads, since a pipe reports end of
  // file only when no writer is left.
  anError.CloseChildEnd();
  if (aSpawned != 0)
  {
    ::close (anOutput[0]);
    // posix_spawn() returns its error number and does not promise to set errno, so the returned
    // value goes into the exception.
    throw std::system_error (aSpawned, std::generic_category(), "posix_spawn " + theProgram);
  }

  ProcessResult aResult;
  // Reading comes before waiting: a child with more output than a pipe holds would never exit if
  // the parent waited first.
  ReadBoth (anOutput[0], aResult.myOutput, anError.ParentEnd(), aResult.myError);
  ::close (anOutput[0]);
  int aStatus = 0;
  while (::waitpid (aChild, &aStatus, 0) < 0 && errno == EINTR)
  {
  }
  // An exit with code 3 gives 3; a child ended by a signal has no exit code and gives -1.
  aResult.myExitCode = WIFEXITED (aStatus) ? WEXITSTATUS (aStatus) : -1;
  return aResult;
}

ScratchDirectory::ScratchDirectory()
{
  const char* aBase = std::getenv ("TMPDIR");
  std::string aTemplate = std::string (aBase != nullptr && *aBase != '\0' ? aBase : "/tmp")
                        + "/quorintest-XXXXXX";
  // mkdtemp() replaces the six X characters in place, so it needs a writable string, and the
  // template holds the real path afterwards.
  if (::mkdtemp (&aTemplate[0]) == nullptr)
  {
    throw std::system_error (errno, std::generic_category(), "mkdtemp");
  }
  myPath = aTemplate;
}

ScratchDirectory::~ScratchDirectory()
{
  RemoveTree (myPath);
}

std::vector<std::string> ScratchDirectory::Entries() const
{
  std::vector<std::string> aNames;
  if (DIR* aDir = ::opendir (myPath.c_str()))
  {
    while (const dirent* anEntry = ::readdir (aDir))
    {
      const std::string aName = anEntry->d_name;
      if (aName != "." && aName != "..")
      {
        aNames.push_back (aName);
      }
    }
    ::closedir (aDir);
  }
  // readdir() promises no order, so sorting lets tests compare the list directly.
  std::sort (aNames.begin(), aNames.end());
  return aNames;
}

bool PathExists (const std::string& thePath)
{
  struct stat aStat;
  // lstat() does not follow links, so a symbolic link with a missing target still counts as
  // existing.
  return ::lstat (thePath.c_str(), &aStat) == 0;
}

std::string ReadFile (const std::string& thePath)
{
  // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
  // just as an empty file does.
  std::ifstream aFile (thePath, std::ios::binary);
  std::ostringstream aContent;
  aContent << aFile.rdbuf();
  return aContent.str();
}

void WriteFile (const std::string& thePath, const std::string& theContent)
{
  // Earlier content is discarded; the stream is flushed and closed when it goes out of scope.
  std::ofstream aFile (thePath, std::ios::binary | std::ios::trunc);
  aFile << theContent;
}

} // namespace test
} // namespace quorin
