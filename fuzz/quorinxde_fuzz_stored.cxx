// Copyright (c) QuorinXDE developers.

// Fuzz target of stored documents: each input is the bytes of a binary XCAF file (.xbf),
// read as the program reads it and checked as the document fuzzer checks its documents.

#include <QuorinFuzz_Checks.hxx>

#include <BaseXDE_Helper.hxx>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* theArgc, char*** theArgv)
{
  (void) theArgc;
  (void) theArgv;
  quorin::internal::BaseXDE_Helper::InitStatic();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* theData, size_t theSize)
{
  const std::vector<std::string> aFailures = quorin::fuzz::QuorinFuzz_Checks::CheckStoredBytes (theData, theSize);
  for (const std::string& aFailure : aFailures)
  {
    std::fprintf (stderr, "check failed: %s\n", aFailure.c_str());
  }
  if (!aFailures.empty())
  {
    std::abort();
  }
  return 0;
}
