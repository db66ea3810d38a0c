// Copyright (c) QuorinXDE developers.

#include <Base_LargeStack.hxx>

#include <exception>

#include <pthread.h>

namespace quorin {
namespace internal {

namespace {

//! What the thread runs and what it brings back.
struct LargeStackCall
{
  void (*myCall) (void*);
  void*              myContext;
  std::exception_ptr myError;
};

void* RunCall (void* theCall)
{
  LargeStackCall& aCall = *static_cast<LargeStackCall*> (theCall);
  try
  {
    aCall.myCall (aCall.myContext);
  }
  catch (...)
  {
    aCall.myError = std::current_exception();
  }
  return nullptr;
}

//! Starts and joins the thread; false when it could not be started.
bool RunOnThread (LargeStackCall& theCall, size_t theStackSize)
{
  pthread_attr_t anAttributes;
  if (pthread_attr_init (&anAttributes) != 0)
  {
    return false;
  }
  pthread_t  aThread;
  const bool isStarted = pthread_attr_setstacksize (&anAttributes, theStackSize) == 0
                      && pthread_create (&aThread, &anAttributes, &RunCall, &theCall) == 0;
  pthread_attr_destroy (&anAttributes);
  if (isStarted)
  {
    pthread_join (aThread, nullptr);
  }
  return isStarted;
}

} // namespace

void Base_LargeStack::Run (void (*theCall) (void*), void* theContext, size_t theStackSize)
{
  if (theCall == nullptr)
  {
    return;
  }
  LargeStackCall aCall {theCall, theContext, std::exception_ptr()};
  if (!RunOnThread (aCall, theStackSize))
  {
    theCall (theContext);
    return;
  }
  if (aCall.myError)
  {
    std::rethrow_exception (aCall.myError);
  }
}

} // namespace internal
} // namespace quorin
