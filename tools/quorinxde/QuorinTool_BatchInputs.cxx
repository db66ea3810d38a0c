// Copyright (c) QuorinXDE developers.

#include <QuorinTool_BatchInputs.hxx>

#include <QuorinTool_Document.hxx>
#include <QuorinTool_Error.hxx>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quorin {
namespace tool {

namespace {

namespace fs = std::filesystem;

QuorinTool_Error ListingError (const std::string& theWhat, const std::string& thePath, const std::string& theReason)
{
  return QuorinTool_Error (QuorinTool_Status_InputFailed, "cannot read " + theWhat + " " + thePath + ": " + theReason);
}

//! Where a FILE argument's output goes: its own relative path, or its file name when the path
//! would leave the output directory.
std::string RelativeOf (const std::string& thePath)
{
  const fs::path aPath     = fs::path (thePath).lexically_normal();
  const bool     isLeaving = aPath.is_absolute() || aPath.empty() || *aPath.begin() == "..";
  return isLeaving ? aPath.filename().string() : aPath.string();
}

QuorinTool_BatchInput FileInput (const std::string& thePath)
{
  return QuorinTool_BatchInput {thePath, RelativeOf (thePath)};
}

bool IsDirectory (const std::string& thePath)
{
  std::error_code anError;
  return fs::is_directory (thePath, anError);
}

void AddDirectory (const std::string& theDirectory, std::vector<QuorinTool_BatchInput>& theInputs)
{
  std::vector<QuorinTool_BatchInput> aFound;
  std::error_code                    anError;
  fs::recursive_directory_iterator   anEntry (theDirectory, anError);
  for (; !anError && anEntry != fs::recursive_directory_iterator(); anEntry.increment (anError))
  {
    std::error_code aTypeError;
    if (!anEntry->is_regular_file (aTypeError) || FormatOf (anEntry->path().string()) == QuorinTool_Format_Unknown)
    {
      continue;
    }
    const fs::path aRelative = anEntry->path().lexically_relative (theDirectory);
    aFound.push_back ({(fs::path (theDirectory) / aRelative).string(), aRelative.string()});
  }
  if (anError)
  {
    throw ListingError ("directory", theDirectory, anError.message());
  }
  std::sort (aFound.begin(), aFound.end(), [] (const QuorinTool_BatchInput& theLeft, const QuorinTool_BatchInput& theRight) {
    return theLeft.myPath < theRight.myPath;
  });
  theInputs.insert (theInputs.end(), aFound.begin(), aFound.end());
}

void AddList (const std::string& theList, std::vector<QuorinTool_BatchInput>& theInputs)
{
  if (IsDirectory (theList))
  {
    throw ListingError ("list", theList, "is a directory");
  }
  std::ifstream aStream (theList);
  if (!aStream)
  {
    throw ListingError ("list", theList, std::strerror (errno));
  }
  size_t aNumber = 0;
  for (std::string aLine; std::getline (aStream, aLine);)
  {
    ++aNumber;
    if (!aLine.empty() && aLine.back() == '\r')
    {
      aLine.pop_back();
    }
    if (aLine.find ('\0') != std::string::npos)
    {
      // No file name holds one: the worker would be given the name up to it.
      throw ListingError ("list", theList, "line " + std::to_string (aNumber) + " holds a NUL byte, which no file name can");
    }
    if (!aLine.empty())
    {
      theInputs.push_back (FileInput (aLine));
    }
  }
  if (aStream.bad())
  {
    throw ListingError ("list", theList, std::strerror (errno));
  }
}

} // namespace

std::vector<QuorinTool_BatchInput> QuorinTool_BatchInputs::List (const std::vector<std::string>& theArguments)
{
  std::vector<QuorinTool_BatchInput> anInputs;
  for (const std::string& anArgument : theArguments)
  {
    if (anArgument.size() > 1 && anArgument[0] == '@')
    {
      AddList (anArgument.substr (1), anInputs);
    }
    else if (IsDirectory (anArgument))
    {
      AddDirectory (anArgument, anInputs);
    }
    else
    {
      anInputs.push_back (FileInput (anArgument));
    }
  }
  return anInputs;
}

} // namespace tool
} // namespace quorin
