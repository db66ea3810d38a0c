// Copyright (c) QuorinXDE developers.

// Makes the reader resources that switch shape healing off, in a process of its own, and
// prints "key=value" lines about the environment and the file while they live and after.

#include <Exchange_ReadResources.hxx>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using namespace quorin;

namespace {

std::string Variable (const std::string& theName)
{
  const char* aValue = std::getenv (theName.c_str());
  return aValue != nullptr ? std::string (aValue) : std::string ("(unset)");
}

void PrintVariables (const std::string& theWhen, const std::string& theFormat)
{
  std::cout << theWhen << "-defaults=" << Variable ("CSF_" + theFormat + "Defaults") << "\n"
            << theWhen << "-user-defaults=" << Variable ("CSF_" + theFormat + "UserDefaults") << "\n";
}

std::string Contents (const std::string& thePath)
{
  std::ifstream     aFile (thePath);
  std::stringstream aText;
  aText << aFile.rdbuf();
  return aText.str();
}

} // namespace

int main (int theArgc, char** theArgv)
{
  if (theArgc != 2)
  {
    std::cerr << "usage: tool_reading_probe STEP|IGES\n";
    return 1;
  }
  const std::string aFormat = theArgv[1];
  PrintVariables ("before", aFormat);
  std::string aDirectory;
  try
  {
    const Exchange_ReadResources aResources (aFormat, "probe.file");
    aDirectory = aResources.Directory();
    PrintVariables ("during", aFormat);
    struct stat aStat;
    char        aMode[8] = "none";
    if (::lstat (aDirectory.c_str(), &aStat) == 0)
    {
      std::snprintf (aMode, sizeof (aMode), "%o", static_cast<unsigned> (aStat.st_mode & 07777));
    }
    std::cout << "directory=" << aDirectory << "\n"
              << "mode=" << aMode << "\n"
              << "file=" << Contents (aDirectory + aFormat);
  }
  catch (const std::exception& theError)
  {
    std::cout << "error=" << theError.what() << "\n";
  }
  PrintVariables ("after", aFormat);
  struct stat aStat;
  std::cout << "left=" << (!aDirectory.empty() && ::lstat (aDirectory.c_str(), &aStat) == 0 ? "yes" : "no") << "\n";
  return 0;
}
