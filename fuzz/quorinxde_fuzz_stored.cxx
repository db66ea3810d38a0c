// Copyright (c) QuorinXDE developers.

// Fuzz target of stored documents: each input is the bytes of a binary XCAF file (.xbf),
// read as the program reads it and checked as the document fuzzer checks its documents.

#include <QuorinFuzz_Checks.hxx>

#include <BaseXDE_Helper.hxx>

extern "C" int LLVMFuzzerInitialize (int* theArgc, char*** theArgv)
{
  (void) theArgc;
  (void) theArgv;
  quorin::internal::BaseXDE_Helper::InitStatic();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* theData, size_t theSize)
{
  quorin::fuzz::QuorinFuzz_Checks::AbortOnFailures (quorin::fuzz::QuorinFuzz_Checks::CheckStoredBytes (theData, theSize));
  return 0;
}
