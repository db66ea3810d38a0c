// Copyright (c) QuorinXDE developers.

// A library linked as ours are but without their list of exported symbols: the instances of
// the standard library's templates that its code uses are exported beside its own function,
// and the check of exported symbols must refuse it.

#include <string>
#include <vector>

namespace quorin {
namespace internal {

__attribute__ ((visibility ("default"))) std::vector<std::string> LeakyNames (int theCount)
{
  std::vector<std::string> aNames;
  for (int anIndex = 0; anIndex < theCount; ++anIndex)
  {
    aNames.push_back (std::to_string (anIndex));
  }
  return aNames;
}

} // namespace internal
} // namespace quorin
