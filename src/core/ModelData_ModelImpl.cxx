// Copyright (c) QuorinXDE developers.

#include <impl/ModelData_ModelImpl.hxx>

namespace quorin {
namespace internal {

ModelData_ModelImpl::ModelData_ModelImpl (const Base_UTF16String& theName) : myName (theName) {}

ModelData_ModelImpl::~ModelData_ModelImpl() = default;

Base_Arena& ModelData_ModelImpl::ElementArena()
{
  if (myElementArena.IsNull())
  {
    myElementArena.reset (new Base_Arena());
  }
  return *static_cast<Base_Arena*> (myElementArena.get());
}

} // namespace internal
} // namespace quorin
