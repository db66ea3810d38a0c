// Copyright (c) QuorinXDE developers.

#ifndef Base_LargeStack_HeaderFile
#define Base_LargeStack_HeaderFile

#include <Base_Macro.hxx>

#include <cstddef>

namespace quorin {
namespace internal {

//! Runs a call on a thread of its own with a large stack, for the Open CASCADE algorithms that
//! recurse once per level of an assembly (XCAFDoc_ShapeTool::UpdateAssemblies() takes about
//! half a kilobyte per level), so that 100,000 levels fit where a process's 8 MB main stack
//! holds some 16,000. The stack is reserved address space, taken from memory only as deep as
//! the call goes.
class QuorinCore_EXPORT Base_LargeStack
{
public:
  //! The default stack size: 1 GB of address space.
  static constexpr size_t THE_DEFAULT_SIZE = size_t (1) << 30;

  //! Runs theCall (theContext) on a new thread with a stack of theStackSize bytes and waits
  //! for it, so the call stays synchronous; what it throws is thrown again on the calling
  //! thread. When no such thread can be started (address space limits), the call runs on the
  //! calling thread.
  //! @param[in] theCall       the function; null does nothing
  //! @param[in] theContext    its argument
  //! @param[in] theStackSize  the stack size in bytes; THE_DEFAULT_SIZE by default
  static void Run (void (*theCall) (void*), void* theContext, size_t theStackSize = THE_DEFAULT_SIZE);

  Base_LargeStack() = delete;
};

} // namespace internal
} // namespace quorin

#endif
