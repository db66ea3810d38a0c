// Copyright (c) QuorinXDE developers.

#include <BaseXDE_ApplicationLock.hxx>

#include <mutex>

namespace quorin {

namespace {

//! One mutex per process: this file is built into the shared library only.
std::mutex theApplicationMutex;

} // namespace

BaseXDE_ApplicationLock::BaseXDE_ApplicationLock()
{
  theApplicationMutex.lock();
}

BaseXDE_ApplicationLock::~BaseXDE_ApplicationLock()
{
  theApplicationMutex.unlock();
}

} // namespace quorin
