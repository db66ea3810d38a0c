// Copyright (c) QuorinXDE developers.

#include <Exchange_Supervision.hxx>

namespace quorin {

Exchange_Supervision::~Exchange_Supervision() = default;

void Exchange_Supervision::WorkStarted() {}

void Exchange_Supervision::WorkEnded() {}

} // namespace quorin
