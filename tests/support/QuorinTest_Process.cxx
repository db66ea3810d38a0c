// Copyright (c) QuorinXDE developers.

#include <QuorinTest_Process.hxx>

#include <dirent.h>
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

void RemoveTree (const std::string& thePath)
{
  struct stat aStat;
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

} // namespace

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

ProcessResult RunProcess (const std::string&                        theProgram,
                          const std::vector<std::string>&           theArgs,
                          const std::map<std::string, std::string>& theEnvironment)
{
  std::vector<std::string> anArgs {theProgram};
  anArgs.insert (anArgs.end(), theArgs.begin(), theArgs.end());
  std::vector<std::string> anEnv;
  for (const auto& aPair : theEnvironment)
  {
    anEnv.push_back (aPair.first + "=" + aPair.second);
  }
  std::vector<char*> anArgv = CStrings (anArgs);
  std::vector<char*> anEnvp = CStrings (anEnv);

  int aPipe[2];
  if (::pipe (aPipe) != 0)
  {
    throw std::system_error (errno, std::generic_category(), "pipe");
  }
  posix_spawn_file_actions_t anActions;
  posix_spawn_file_actions_init (&anActions);
  posix_spawn_file_actions_adddup2 (&anActions, aPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose (&anActions, aPipe[0]);
  posix_spawn_file_actions_addclose (&anActions, aPipe[1]);
  pid_t aChild = 0;
  const int aSpawned = ::posix_spawn (&aChild, theProgram.c_str(), &anActions, nullptr,
                                      anArgv.data(), anEnvp.data());
  posix_spawn_file_actions_destroy (&anActions);
  ::close (aPipe[1]);
  if (aSpawned != 0)
  {
    ::close (aPipe[0]);
    throw std::system_error (aSpawned, std::generic_category(), "posix_spawn " + theProgram);
  }

  ProcessResult aResult;
  char aBuffer[4096];
  for (ssize_t aRead; (aRead = ::read (aPipe[0], aBuffer, sizeof (aBuffer))) != 0;)
  {
    if (aRead < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      break;
    }
    aResult.myOutput.append (aBuffer, static_cast<size_t> (aRead));
  }
  ::close (aPipe[0]);
  int aStatus = 0;
  while (::waitpid (aChild, &aStatus, 0) < 0 && errno == EINTR)
  {
  }
  aResult.myExitCode = WIFEXITED (aStatus) ? WEXITSTATUS (aStatus) : -1;
  return aResult;
}

ScratchDirectory::ScratchDirectory()
{
  const char* aBase = std::getenv ("TMPDIR");
  std::string aTemplate = std::string (aBase != nullptr && *aBase != '\0' ? aBase : "/tmp")
                        + "/quorintest-XXXXXX";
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
  std::sort (aNames.begin(), aNames.end());
  return aNames;
}

bool PathExists (const std::string& thePath)
{
  struct stat aStat;
  return ::lstat (thePath.c_str(), &aStat) == 0;
}

std::string ReadFile (const std::string& thePath)
{
  std::ifstream aFile (thePath, std::ios::binary);
  std::ostringstream aContent;
  aContent << aFile.rdbuf();
  return aContent.str();
}

void WriteFile (const std::string& thePath, const std::string& theContent)
{
  std::ofstream aFile (thePath, std::ios::binary | std::ios::trunc);
  aFile << theContent;
}

} // namespace test
} // namespace quorin
