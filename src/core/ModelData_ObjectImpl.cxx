// Copyright (c) QuorinXDE developers.

#include <impl/ModelData_ObjectImpl.hxx>

#include <utility>

namespace quorin {
namespace internal {

namespace {

//! The handles that the objects being destroyed on this thread left to drop; null while no
//! release runs.
thread_local std::vector<Base_Handle>* theReleaseQueue = nullptr;

} // namespace

void ModelData_ReleaseIteratively (std::vector<Base_Handle>& theHandles) noexcept
{
  if (theReleaseQueue != nullptr)
  {
    // A release further up this thread's stack drops them once this destructor returns.
    for (Base_Handle& aHandle : theHandles)
    {
      theReleaseQueue->push_back (std::move (aHandle));
    }
    theHandles.clear();
    return;
  }
  std::vector<Base_Handle> aQueue = std::move (theHandles);
  theHandles.clear();
  theReleaseQueue = &aQueue;
  while (!aQueue.empty())
  {
    Base_Handle aLast = std::move (aQueue.back());
    aQueue.pop_back();
    aLast.reset();
  }
  theReleaseQueue = nullptr;
}

ModelData_AssemblyImpl::~ModelData_AssemblyImpl()
{
  std::vector<Base_Handle> aHandles;
  aHandles.reserve (myInstances.size());
  for (const ModelData_Instance& anInstance : myInstances)
  {
    aHandles.push_back (anInstance.BaseHandle());
  }
  myInstances.clear();
  ModelData_ReleaseIteratively (aHandles);
}

ModelData_InstanceImpl::~ModelData_InstanceImpl()
{
  std::vector<Base_Handle> aHandles;
  if (!myReference.IsNull())
  {
    aHandles.push_back (myReference.BaseHandle());
    myReference = ModelData_SceneGraphElement();
  }
  if (myStyled != nullptr)
  {
    for (const ModelData_StyledOccurrence& anOccurrence : *myStyled)
    {
      for (const ModelData_Instance& anInstance : anOccurrence.Path())
      {
        aHandles.push_back (anInstance.BaseHandle());
      }
    }
    myStyled.reset();
  }
  if (!aHandles.empty())
  {
    ModelData_ReleaseIteratively (aHandles);
  }
}

} // namespace internal
} // namespace quorin
