// Copyright (c) QuorinXDE developers.

#ifndef Base_Helper_HeaderFile
#define Base_Helper_HeaderFile

#include <Base_Macro.hxx>

#include <cstddef>

namespace quorin {
namespace internal {

//! The core library's once-only set-up of its process-wide constants.
class QuorinCore_EXPORT Base_Helper
{
public:
  //! Creates the core's process-wide constants (Open CASCADE type descriptors, the identity
  //! location) up front, so that no later first use has to. Safe to call more than once and
  //! from several threads at once; calls after the first change nothing.
  static void InitStatic();

  //! How many times InitStatic() has been called in this process, for diagnostics.
  static size_t InitStaticCount();

  Base_Helper() = delete;
};

} // namespace internal
} // namespace quorin

#endif
