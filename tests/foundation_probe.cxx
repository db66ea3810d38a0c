// Copyright (c) QuorinXDE developers.

// Runs one process-wide scenario of the document foundation and reports what it saw as
// "key=value" lines, so that the tests can check environment, files and once-only set-up
// in a process of their own.

#include <BaseXDE_ApplicationLock.hxx>
#include <BaseXDE_DocModelImpl.hxx>
#include <BaseXDE_Helper.hxx>

#include <Base_Helper.hxx>

#include <XCAFApp_Application.hxx>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using quorin::BaseXDE_ApplicationLock;
using quorin::internal::BaseXDE_DocModelImpl;
using quorin::internal::BaseXDE_Helper;

namespace {

std::string Escaped (const std::string& theText)
{
  std::string anOut;
  for (char aChar : theText)
  {
    if (aChar == '\n')
    {
      anOut += "\\n";
    }
    else if (aChar == '\r')
    {
      anOut += "\\r";
    }
    else if (aChar == '\\')
    {
      anOut += "\\\\";
    }
    else
    {
      anOut += aChar;
    }
  }
  return anOut;
}

std::string ReadFile (const std::string& thePath)
{
  std::ifstream aFile (thePath, std::ios::binary);
  if (!aFile)
  {
    return "<missing>";
  }
  std::ostringstream aContent;
  aContent << aFile.rdbuf();
  return aContent.str();
}

//! Entries of $TMPDIR that the plug-in set-up made.
int CountPrivateDirectories()
{
  const char* aTmp   = std::getenv ("TMPDIR");
  int         aCount = 0;
  if (DIR* aDir = ::opendir (aTmp != nullptr ? aTmp : "/tmp"))
  {
    while (const dirent* anEntry = ::readdir (aDir))
    {
      if (std::string (anEntry->d_name).rfind ("quorinxde-", 0) == 0)
      {
        ++aCount;
      }
    }
    ::closedir (aDir);
  }
  return aCount;
}

void Report (const std::string& theKey, const std::string& theValue)
{
  std::cout << theKey << "=" << theValue << "\n";
}

//! The variable, the private directory's mode and the resource file's exact bytes.
void ReportResource (const std::string& thePrefix)
{
  const char* aValue = std::getenv ("CSF_PluginDefaults");
  Report (thePrefix + "env-set", aValue != nullptr ? "1" : "0");
  if (aValue == nullptr)
  {
    return;
  }
  Report (thePrefix + "env", aValue);
  struct stat aStat;
  if (*aValue != '\0' && ::stat (aValue, &aStat) == 0)
  {
    char aMode[8];
    std::snprintf (aMode, sizeof (aMode), "%o", static_cast<unsigned> (aStat.st_mode & 07777));
    Report (thePrefix + "dir-mode", aMode);
    Report (thePrefix + "file", Escaped (ReadFile (std::string (aValue) + "Plugin")));
  }
}

//! Runs theBody on theThreads threads released at the same moment.
void RunTogether (int theThreads, const std::function<void()>& theBody)
{
  std::atomic<int>         aReady {0};
  std::atomic<bool>        aGo {false};
  std::vector<std::thread> aThreads;
  for (int i = 0; i < theThreads; ++i)
  {
    aThreads.emplace_back ([&] {
      ++aReady;
      while (!aGo.load())
      {
        std::this_thread::yield();
      }
      theBody();
    });
  }
  while (aReady.load() < theThreads)
  {
    std::this_thread::yield();
  }
  aGo = true;
  for (std::thread& aThread : aThreads)
  {
    aThread.join();
  }
}

int ScenarioHolder (bool theAdoptNull)
{
  std::unique_ptr<BaseXDE_DocModelImpl> aHolder =
    theAdoptNull ? std::make_unique<BaseXDE_DocModelImpl> (opencascade::handle<TDocStd_Document>())
                 : std::make_unique<BaseXDE_DocModelImpl>();
  ReportResource ("");
  Report ("private-dirs", std::to_string (CountPrivateDirectories()));
  return 0;
}

//! Set by the exit-environment scenario: unsetenv() then reports what it removes.
std::atomic<bool> theIsUnsetReported {false};

void WriteLine (const std::string& theLine)
{
  std::cout.flush();
  const ssize_t aWritten = ::write (STDOUT_FILENO, theLine.data(), theLine.size());
  (void) aWritten;
}

//! The holder's clean-up runs at exit, after anything this program could still print from
//! its own exit-time code; unsetenv() below, which takes the library's calls in place of the
//! C library's, reports the clean-up's removal of the variable when it happens.
int ScenarioExitEnvironment()
{
  {
    BaseXDE_DocModelImpl aHolder;
  }
  ReportResource ("");
  std::cout.flush();
  theIsUnsetReported = true;
  return 0;
}

int ScenarioSecondHolder()
{
  BaseXDE_DocModelImpl aFirst;
  ReportResource ("first-");
  const char*       aValue = std::getenv ("CSF_PluginDefaults");
  const std::string aFile  = aValue != nullptr ? std::string (aValue) + "Plugin" : std::string();
  if (!aFile.empty() && ReadFile (aFile) != "<missing>")
  {
    std::ofstream (aFile, std::ios::trunc) << "tampered";
  }
  ::unsetenv ("CSF_PluginDefaults");
  BaseXDE_DocModelImpl aSecond;
  ReportResource ("second-");
  if (!aFile.empty())
  {
    Report ("second-file", Escaped (ReadFile (aFile)));
  }
  Report ("private-dirs", std::to_string (CountPrivateDirectories()));
  return 0;
}

int ScenarioCreateDocument()
{
  opencascade::handle<TDocStd_Document> aDoc;
  BaseXDE_DocModelImpl::CreateDocument (aDoc);
  Report ("document", aDoc.IsNull() ? "0" : "1");
  ReportResource ("");
  Report ("private-dirs", std::to_string (CountPrivateDirectories()));
  return 0;
}

int ScenarioRacingHolders()
{
  RunTogether (16, [] { BaseXDE_DocModelImpl aHolder {opencascade::handle<TDocStd_Document>()}; });
  ReportResource ("");
  Report ("private-dirs", std::to_string (CountPrivateDirectories()));
  return 0;
}

//! Holders on many threads at once, each creating and closing documents of its own in the
//! process-wide application.
int ScenarioRacingDocuments()
{
  const opencascade::handle<TDocStd_Application> anApp   = XCAFApp_Application::GetApplication();
  const int                                      aBefore = anApp->NbDocuments();
  RunTogether (16, [] {
    for (int i = 0; i < 200; ++i)
    {
      BaseXDE_DocModelImpl aHolder;
    }
  });
  Report ("documents-left", std::to_string (anApp->NbDocuments() - aBefore));
  return 0;
}

//! From the first document of the process on, half of the threads make and close holders
//! while the other half use the process-wide application directly, under the library's lock
//! and from its construction on, as a program that opens documents itself does.
int ScenarioLockedApplication()
{
  BaseXDE_Helper::InitStatic();
  std::atomic<int> aThread {0};
  RunTogether (16, [&aThread] {
    const bool isDirect = aThread++ % 2 == 1;
    for (int i = 0; i < 100; ++i)
    {
      if (!isDirect)
      {
        BaseXDE_DocModelImpl aHolder;
        continue;
      }
      const BaseXDE_ApplicationLock                  aLock;
      const opencascade::handle<TDocStd_Application> anApp = XCAFApp_Application::GetApplication();
      opencascade::handle<TDocStd_Document>          aDoc;
      anApp->NewDocument ("XmlXCAF", aDoc);
      anApp->Close (aDoc);
    }
  });
  Report ("documents-left", std::to_string (XCAFApp_Application::GetApplication()->NbDocuments()));
  return 0;
}

//! A cold start: after the warm-up alone, the first holders of the process, on many threads
//! at once, make the application and create and close documents in it. Reports how many
//! documents were made, how many applications they went to and how many stayed open.
int ScenarioColdStart()
{
  BaseXDE_Helper::InitStatic();
  const int                                          aThreads = 16, aRounds = 8;
  std::mutex                                         aMutex;
  std::set<const Standard_Transient*>                anApplications;
  std::vector<opencascade::handle<TDocStd_Document>> aCreated;
  std::atomic<int>                                   aDocuments {0};
  RunTogether (aThreads, [&] {
    BaseXDE_DocModelImpl                               aHolder;
    std::set<const Standard_Transient*>                aSeen {aHolder.Document()->Application().get()};
    std::vector<opencascade::handle<TDocStd_Document>> aMine;
    for (int i = 0; i < aRounds; ++i)
    {
      aMine.emplace_back();
      BaseXDE_DocModelImpl::CreateDocument (aMine.back());
      BaseXDE_DocModelImpl       anAdopting (aMine.back());
      const BaseXDE_DocModelImpl anOwning;
      aSeen.insert (aMine.back()->Application().get());
      aSeen.insert (anOwning.Document()->Application().get());
    }
    aDocuments += 1 + 2 * aRounds;
    std::lock_guard<std::mutex> aLock (aMutex);
    anApplications.insert (aSeen.begin(), aSeen.end());
    aCreated.insert (aCreated.end(), aMine.begin(), aMine.end());
  });
  const opencascade::handle<TDocStd_Application> anApp = XCAFApp_Application::GetApplication();
  Report ("documents", std::to_string (aDocuments.load()));
  Report ("applications", std::to_string (anApplications.size()));
  Report ("the-application", anApplications.count (anApp.get()) == 1 ? "1" : "0");
  Report ("open", std::to_string (anApp->NbDocuments()));
  for (opencascade::handle<TDocStd_Document>& aDoc : aCreated)
  {
    anApp->Close (aDoc);
  }
  Report ("documents-left", std::to_string (anApp->NbDocuments()));
  return 0;
}

int ScenarioInitStaticThreads()
{
  RunTogether (32, [] { BaseXDE_Helper::InitStatic(); });
  Report ("count", std::to_string (quorin::internal::Base_Helper::InitStaticCount()));
  BaseXDE_Helper::InitStatic();
  Report ("count-after", std::to_string (quorin::internal::Base_Helper::InitStaticCount()));
  return 0;
}

int ScenarioForkedChild()
{
  BaseXDE_DocModelImpl aHolder;
  std::cout.flush();
  const pid_t aChild = ::fork();
  if (aChild == 0)
  {
    std::exit (0); // runs the inherited exit-time clean-up
  }
  int aStatus = 0;
  ::waitpid (aChild, &aStatus, 0);
  const char* aValue = std::getenv ("CSF_PluginDefaults");
  struct stat aStat;
  Report ("file-after-child", aValue != nullptr && ::stat ((std::string (aValue) + "Plugin").c_str(), &aStat) == 0 ? "1" : "0");
  return 0;
}

} // namespace

//! Takes the place of the C library's unsetenv() for the whole process, the library's calls
//! included, and reports the removal of the plug-in variable once the scenario asks.
extern "C" __attribute__ ((visibility ("default"))) int unsetenv (const char* theName) noexcept
{
  using Unset                   = int (*) (const char*);
  static const Unset aReal      = reinterpret_cast<Unset> (::dlsym (RTLD_NEXT, "unsetenv"));
  const bool         isReported = theIsUnsetReported.load() && std::string (theName) == "CSF_PluginDefaults";
  const char*        aValue     = isReported ? std::getenv (theName) : nullptr;
  if (isReported)
  {
    WriteLine (std::string ("exit-unset=") + (aValue != nullptr ? aValue : "") + "\n");
  }
  const int aResult = aReal (theName);
  if (isReported)
  {
    WriteLine (std::string ("exit-after=") + (std::getenv (theName) != nullptr ? "set" : "unset") + "\n");
  }
  return aResult;
}

int main (int theArgc, char** theArgv)
{
  const std::map<std::string, std::function<int()>> aScenarios = {
    {"holder", [] { return ScenarioHolder (false); }},
    {"adopt-null", [] { return ScenarioHolder (true); }},
    {"second-holder", ScenarioSecondHolder},
    {"create-document", ScenarioCreateDocument},
    {"racing-holders", ScenarioRacingHolders},
    {"racing-documents", ScenarioRacingDocuments},
    {"locked-application", ScenarioLockedApplication},
    {"init-static-threads", ScenarioInitStaticThreads},
    {"cold-start", ScenarioColdStart},
    {"forked-child", ScenarioForkedChild},
    {"exit-environment", ScenarioExitEnvironment},
  };
  const auto aScenario = theArgc == 2 ? aScenarios.find (theArgv[1]) : aScenarios.end();
  if (aScenario == aScenarios.end())
  {
    std::cerr << "usage: foundation_probe SCENARIO\n";
    return 2;
  }
  return aScenario->second();
}
