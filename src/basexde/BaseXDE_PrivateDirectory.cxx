// Copyright (c) QuorinXDE developers.

#include <BaseXDE_PrivateDirectory.hxx>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace quorin {
namespace internal {

namespace {

//! A directory that only the user can write: no other user can create, rename or remove
//! entries in it.
bool IsOwnDirectory (const struct stat& theStat)
{
  return S_ISDIR (theStat.st_mode) && theStat.st_uid == ::geteuid() && (theStat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

//! A directory owned by the user or by root in which other users can neither rename nor
//! remove what they do not own: written by its owner alone, or sticky.
bool IsSafeDirectory (const struct stat& theStat)
{
  return S_ISDIR (theStat.st_mode) && (theStat.st_uid == ::geteuid() || theStat.st_uid == 0)
      && ((theStat.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (theStat.st_mode & S_ISVTX) != 0);
}

//! True when every directory above the canonical path is safe, so that no other user can
//! move the path's last entry away or put another in its place.
bool HasSafeParents (const std::string& theCanonical)
{
  struct stat aStat;
  for (size_t aSlash = 0; aSlash != std::string::npos && aSlash + 1 < theCanonical.size();
       aSlash        = theCanonical.find ('/', aSlash + 1))
  {
    const std::string aParent = aSlash == 0 ? std::string ("/") : theCanonical.substr (0, aSlash);
    if (::lstat (aParent.c_str(), &aStat) != 0 || !IsSafeDirectory (aStat))
    {
      return false;
    }
  }
  return true;
}

//! The canonical name of an existing directory that is not a symbolic link, passes theCheck
//! and has safe parents; empty when it is refused.
std::string CheckedDirectory (std::string thePath, bool (*theCheck) (const struct stat&))
{
  while (thePath.size() > 1 && thePath.back() == '/')
  {
    thePath.pop_back(); // a trailing slash would make lstat follow a link
  }
  struct stat aStat, aCanonicalStat;
  if (thePath.empty() || thePath.front() != '/' || ::lstat (thePath.c_str(), &aStat) != 0 || !theCheck (aStat))
  {
    return std::string();
  }
  char* aResolved = ::realpath (thePath.c_str(), nullptr);
  if (aResolved == nullptr)
  {
    return std::string();
  }
  const std::string aCanonical (aResolved);
  std::free (aResolved);
  if (::lstat (aCanonical.c_str(), &aCanonicalStat) != 0 || aCanonicalStat.st_dev != aStat.st_dev
      || aCanonicalStat.st_ino != aStat.st_ino || !HasSafeParents (aCanonical))
  {
    return std::string();
  }
  return aCanonical;
}

//! The same for a directory of the user's own, created with mode 0700 when it is missing.
std::string OwnDirectory (const std::string& thePath)
{
  if (::mkdir (thePath.c_str(), 0700) != 0 && errno != EEXIST)
  {
    return std::string();
  }
  return CheckedDirectory (thePath, IsOwnDirectory);
}

//! An absolute path from the environment; empty when unset, empty or relative.
std::string AbsoluteVariable (const char* theName)
{
  const char* aValue = std::getenv (theName);
  return aValue != nullptr && *aValue == '/' ? std::string (aValue) : std::string();
}

//! $XDG_RUNTIME_DIR when it is the user's own.
std::string RuntimeBase()
{
  const std::string aRuntime = AbsoluteVariable ("XDG_RUNTIME_DIR");
  return aRuntime.empty() ? aRuntime : CheckedDirectory (aRuntime, IsOwnDirectory);
}

//! The directory "quorinxde" of the user's cache ($XDG_CACHE_HOME, else $HOME/.cache),
//! each created when missing and each the user's own.
std::string CacheBase()
{
  std::string aCache = AbsoluteVariable ("XDG_CACHE_HOME");
  if (aCache.empty())
  {
    const std::string aHome = AbsoluteVariable ("HOME");
    if (aHome.empty() || CheckedDirectory (aHome, IsOwnDirectory).empty())
    {
      return std::string();
    }
    aCache = aHome + "/.cache";
  }
  aCache = OwnDirectory (aCache);
  return aCache.empty() ? aCache : OwnDirectory (aCache + "/quorinxde");
}

//! The temporary directory ($TMPDIR when it names an existing directory, otherwise /tmp)
//! when it is the user's own; when it is a shared sticky one, the user's directory
//! "quorinxde-UID" in it, whose name outlives the process so that nobody else can take the
//! names below it. Empty when the directory is missing or refused.
std::string TempBase()
{
  const std::string anEnv = AbsoluteVariable ("TMPDIR");
  struct stat       aStat;
  const std::string aTemp =
    !anEnv.empty() && ::stat (anEnv.c_str(), &aStat) == 0 && S_ISDIR (aStat.st_mode) ? anEnv : std::string ("/tmp");
  const std::string anOwn = CheckedDirectory (aTemp, IsOwnDirectory);
  if (!anOwn.empty())
  {
    return anOwn;
  }
  const std::string aShared = CheckedDirectory (aTemp, IsSafeDirectory);
  if (aShared.empty())
  {
    return aShared;
  }
  char aName[32];
  std::snprintf (aName, sizeof (aName), "/quorinxde-%lu", static_cast<unsigned long> (::geteuid()));
  return OwnDirectory (aShared + aName);
}

bool WriteAll (int theFile, const char* theData, size_t theSize)
{
  while (theSize > 0)
  {
    const ssize_t aWritten = ::write (theFile, theData, theSize);
    if (aWritten < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      return false;
    }
    theData += aWritten;
    theSize -= static_cast<size_t> (aWritten);
  }
  return true;
}

//! Writes theContent into a new file of the user's; refuses to follow or reuse an existing
//! one.
bool WriteNewFile (const std::string& thePath, const std::string& theContent)
{
  const int aFile = ::open (thePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (aFile < 0)
  {
    return false;
  }
  struct stat aStat;
  const bool  isWritten = ::fstat (aFile, &aStat) == 0 && S_ISREG (aStat.st_mode) && aStat.st_uid == ::geteuid()
                      && WriteAll (aFile, theContent.data(), theContent.size());
  return ::close (aFile) == 0 && isWritten;
}

//! When a process started, in clock ticks since the system booted (the 22nd field of
//! /proc/PID/stat); 0 when the process is gone or it cannot be told. With its id it names
//! one process, where its id alone may name a later one.
unsigned long long StartTime (pid_t theProcess)
{
  char aPath[64];
  std::snprintf (aPath, sizeof (aPath), "/proc/%ld/stat", static_cast<long> (theProcess));
  const int aFile = ::open (aPath, O_RDONLY | O_CLOEXEC);
  if (aFile < 0)
  {
    return 0;
  }
  char          aLine[1024];
  const ssize_t aRead = ::read (aFile, aLine, sizeof (aLine) - 1);
  ::close (aFile);
  if (aRead <= 0)
  {
    return 0;
  }
  aLine[aRead] = '\0';
  // The command's name, in parentheses, may hold anything; the fields follow the last ')'.
  const char* aField = std::strrchr (aLine, ')');
  for (int anIndex = 2; aField != nullptr && anIndex < 22; ++anIndex)
  {
    aField = std::strchr (aField + 1, ' ');
  }
  return aField != nullptr ? std::strtoull (aField + 1, nullptr, 10) : 0;
}

//! The name's prefix for the private directories of the calling process.
std::string OwnPrefix()
{
  char aPrefix[64];
  std::snprintf (aPrefix, sizeof (aPrefix), "quorinxde-%ld-%llu-", static_cast<long> (::getpid()), StartTime (::getpid()));
  return aPrefix;
}

//! Whether the entry is the private directory of a process that has ended: named after its
//! process as OwnPrefix() names them, and that process gone or another with its id running.
bool IsOfEndedProcess (const char* theName)
{
  long               aProcess = 0;
  unsigned long long aStart   = 0;
  char               aRest[16];
  if (std::sscanf (theName, "quorinxde-%ld-%llu-%15s", &aProcess, &aStart, aRest) != 3 || std::strlen (aRest) != 6
      || aProcess <= 0 || aStart == 0)
  {
    return false;
  }
  return StartTime (static_cast<pid_t> (aProcess)) != aStart;
}

//! Removes the private directories that processes of the user's left in theBase when they
//! ended without their clean-up (killed, or ended by a sanitizer): only directories, not
//! links to them, of the user's alone, mode 0700, as MakeIn() makes them; only their regular
//! files. Each is opened once, without following a link, and emptied through its descriptor,
//! so that nothing renamed meanwhile leads elsewhere. Nothing is done where the processes'
//! start times cannot be read (no /proc).
void RemoveEnded (const std::string& theBase)
{
  if (StartTime (::getpid()) == 0)
  {
    return;
  }
  const int aBase     = ::open (theBase.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR*      anEntries = aBase >= 0 ? ::fdopendir (::dup (aBase)) : nullptr;
  if (anEntries == nullptr)
  {
    if (aBase >= 0)
    {
      ::close (aBase);
    }
    return;
  }
  while (const dirent* anEntry = ::readdir (anEntries))
  {
    if (!IsOfEndedProcess (anEntry->d_name))
    {
      continue;
    }
    const int   aDirectory = ::openat (aBase, anEntry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat aStat;
    if (aDirectory < 0)
    {
      continue;
    }
    if (::fstat (aDirectory, &aStat) == 0 && IsOwnDirectory (aStat) && (aStat.st_mode & 07777) == 0700)
    {
      if (DIR* aFiles = ::fdopendir (::dup (aDirectory)))
      {
        while (const dirent* aFile = ::readdir (aFiles))
        {
          struct stat aFileStat;
          if (::fstatat (aDirectory, aFile->d_name, &aFileStat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG (aFileStat.st_mode))
          {
            ::unlinkat (aDirectory, aFile->d_name, 0);
          }
        }
        ::closedir (aFiles);
      }
      ::unlinkat (aBase, anEntry->d_name, AT_REMOVEDIR);
    }
    ::close (aDirectory);
  }
  ::closedir (anEntries);
  ::close (aBase);
}

//! Makes the private directory in theBase and the file in it; empty, leaving nothing behind,
//! when either fails or is not the user's alone. The directory is named after the process,
//! so that a later process can tell when it was left behind; those of ended processes are
//! removed first, once per base and process.
std::string MakeIn (const std::string& theBase, const std::string& theFileName, const std::string& theContent)
{
  // The bases are few (one of each kind); each is cleaned once.
  static std::mutex  aMutex;
  static std::string aCleaned[4];
  static size_t      aNbCleaned = 0;
  {
    const std::lock_guard<std::mutex> aLock (aMutex);
    if (std::find (aCleaned, aCleaned + aNbCleaned, theBase) == aCleaned + aNbCleaned && aNbCleaned < 4)
    {
      aCleaned[aNbCleaned++] = theBase;
      RemoveEnded (theBase);
    }
  }
  std::string aTemplate = theBase + "/" + OwnPrefix() + "XXXXXX";
  if (::mkdtemp (&aTemplate[0]) == nullptr)
  {
    return std::string();
  }
  struct stat       aStat;
  const std::string aPath = std::string (aTemplate).append ("/").append (theFileName);
  if (::lstat (aTemplate.c_str(), &aStat) != 0 || !IsOwnDirectory (aStat) || (aStat.st_mode & (S_IRWXG | S_IRWXO)) != 0
      || !WriteNewFile (aPath, theContent))
  {
    ::unlink (aPath.c_str());
    ::rmdir (aTemplate.c_str());
    return std::string();
  }
  return aTemplate + "/";
}

} // namespace

std::string BaseXDE_PrivateDirectory::Make (const std::string& theFileName, const std::string& theContent)
{
  if (theFileName.empty() || theFileName.find ('/') != std::string::npos)
  {
    return std::string();
  }
  for (std::string (*aBase)() : {RuntimeBase, CacheBase, TempBase})
  {
    const std::string aBaseDirectory = aBase();
    if (!aBaseDirectory.empty())
    {
      const std::string aDirectory = MakeIn (aBaseDirectory, theFileName, theContent);
      if (!aDirectory.empty())
      {
        return aDirectory;
      }
    }
  }
  return std::string();
}

void BaseXDE_PrivateDirectory::Remove (const std::string& theDirectory, const std::string& theFileName)
{
  if (theDirectory.empty())
  {
    return;
  }
  ::unlink (std::string (theDirectory).append (theFileName).c_str());
  ::rmdir (theDirectory.c_str());
}

} // namespace internal
} // namespace quorin
