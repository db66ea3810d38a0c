// Copyright (c) QuorinXDE developers.

#include <Base_SharedObject.hxx>

namespace quorin {
namespace internal {

Base_SharedObject::~Base_SharedObject() = default;

} // namespace internal
} // namespace quorin
