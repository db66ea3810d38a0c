// Copyright (c) QuorinXDE developers.

#include <QuorinFuzz_Checks.hxx>

#include <BaseXDE_DocModelImpl.hxx>

#include <QuorinTest_CaseName.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace quorin;

namespace {

//! One input of a fuzzer: a seed or the input of a crash it found.
struct FuzzInput
{
  std::string myWhat; //!< folder and file name, as "corpus/one_part"
  std::string myPath;
  bool        myIsStored; //!< a stored document's bytes (quorinxde_fuzz_stored), not a document program
};

void PrintTo (const FuzzInput& theInput, std::ostream* theStream)
{
  *theStream << theInput.myWhat;
}

//! Every file of the folders, sorted by name; the README is not an input.
std::vector<FuzzInput> FuzzInputs()
{
  std::vector<FuzzInput> anInputs;
  for (const char* aFolder : {"corpus", "regressions", "stored-corpus", "stored-regressions"})
  {
    const bool                  isStored = std::string (aFolder).rfind ("stored-", 0) == 0;
    const std::filesystem::path aPath    = std::filesystem::path (QUORINXDE_FUZZ_DIR) / aFolder;
    if (!std::filesystem::is_directory (aPath))
    {
      continue;
    }
    for (const std::filesystem::directory_entry& anEntry : std::filesystem::directory_iterator (aPath))
    {
      if (anEntry.is_regular_file() && anEntry.path().filename() != "README.md")
      {
        anInputs.push_back (
          {std::string (aFolder) + "/" + anEntry.path().filename().string(), anEntry.path().string(), isStored});
      }
    }
  }
  std::sort (anInputs.begin(), anInputs.end(),
             [] (const FuzzInput& theLeft, const FuzzInput& theRight) { return theLeft.myWhat < theRight.myWhat; });
  return anInputs;
}

std::vector<uint8_t> ReadBytes (const std::string& thePath)
{
  std::ifstream aFile (thePath, std::ios::binary);
  return std::vector<uint8_t> (std::istreambuf_iterator<char> (aFile), std::istreambuf_iterator<char>());
}

TEST (FuzzInputs, SeedsAreThere)
{
  const std::vector<FuzzInput> anInputs = FuzzInputs();
  for (const char* aFolder : {"corpus/", "stored-corpus/"})
  {
    EXPECT_TRUE (std::any_of (anInputs.begin(), anInputs.end(),
                              [aFolder] (const FuzzInput& theInput) { return theInput.myWhat.rfind (aFolder, 0) == 0; }))
      << "no seed in " << QUORINXDE_FUZZ_DIR << "/" << aFolder;
  }
}

//! Checks the document of the bytes as their fuzzer does, writes the failed checks on
//! standard error and ends the process: with status 0 when every check passed.
[[noreturn]] void CheckAndExit (const std::vector<uint8_t>& theBytes, bool isStored)
{
  const std::vector<std::string> aFailures = isStored
                                             ? fuzz::QuorinFuzz_Checks::CheckStoredBytes (theBytes.data(), theBytes.size())
                                             : fuzz::QuorinFuzz_Checks::CheckBytes (theBytes.data(), theBytes.size());
  for (const std::string& aFailure : aFailures)
  {
    std::cerr << aFailure << "\n";
  }
  std::cerr.flush();
  std::_Exit (aFailures.empty() ? 0 : 1);
}

class FuzzInputReplay : public ::testing::TestWithParam<FuzzInput>
{
};

// In a child process, so that an input that crashes the library fails its own case only.
TEST_P (FuzzInputReplay, PassesEveryCheck)
{
  const std::vector<uint8_t> aBytes = ReadBytes (GetParam().myPath);
  // The plug-in resource is made here, once, and removed when this process ends: the child
  // uses it, and its quick exit leaves nothing behind.
  {
    const internal::BaseXDE_DocModelImpl aFirstHolder;
  }
  EXPECT_EXIT (CheckAndExit (aBytes, GetParam().myIsStored), ::testing::ExitedWithCode (0), "");
}

INSTANTIATE_TEST_SUITE_P (Fuzz, FuzzInputReplay, ::testing::ValuesIn (FuzzInputs()), test::CaseName());

} // namespace
