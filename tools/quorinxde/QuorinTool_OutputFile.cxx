// Copyright (c) QuorinXDE developers.

#include <QuorinTool_OutputFile.hxx>

#include <atomic>

namespace quorin {
namespace tool {

namespace {

std::atomic<bool> theForcedFlag {false};

} // namespace

void QuorinTool_OutputFile::SetForced (bool theIsForced)
{
  theForcedFlag.store (theIsForced);
}

bool QuorinTool_OutputFile::IsForced()
{
  return theForcedFlag.load();
}

} // namespace tool
} // namespace quorin
