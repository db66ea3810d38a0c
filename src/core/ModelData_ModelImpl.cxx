// Copyright (c) QuorinXDE developers.

#include <ModelData_ModelImpl.hxx>

namespace quorin {
namespace internal {

ModelData_ModelImpl::ModelData_ModelImpl (const Base_UTF16String& theName)
: myName (theName)
{
}

ModelData_ModelImpl::~ModelData_ModelImpl() = default;

} // namespace internal
} // namespace quorin
