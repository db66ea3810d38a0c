// Copyright (c) QuorinXDE developers.

#include <impl/Base_Helper.hxx>
#include <impl/Base_OCCHelper.hxx>

#include <ModelData_ElementTarget.hxx>

#include <atomic>

namespace quorin {
namespace internal {

namespace {

std::atomic<size_t> theInitStaticCount {0};

} // namespace

void Base_Helper::InitStatic()
{
  theInitStaticCount.fetch_add (1, std::memory_order_relaxed);
  // Each of these is a function-local static, made once even under concurrent first calls.
  STANDARD_TYPE (ModelData_ElementTarget);
  Base_OCCHelper::IdentityLocation();
}

size_t Base_Helper::InitStaticCount()
{
  return theInitStaticCount.load (std::memory_order_relaxed);
}

} // namespace internal
} // namespace quorin
