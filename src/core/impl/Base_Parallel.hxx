// Copyright (c) QuorinXDE developers.

#ifndef Base_Parallel_HeaderFile
#define Base_Parallel_HeaderFile

// Private to the libraries: header-only, nothing of it is exported.

#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
  #define QUORIN_THREADS_VISIBLE 1
#elif defined(__has_feature)
  #if __has_feature(thread_sanitizer)
    #define QUORIN_THREADS_VISIBLE 1
  #endif
#endif

namespace quorin {
namespace internal {

//! Runs independent tasks on the cores.
class Base_Parallel
{
public:
  //! How many threads ForEachIndex() may run its tasks on: each task is given the number of
  //! its thread's slot, below this, and no two tasks run on one slot at a time.
  static size_t Slots()
  {
#if defined(QUORIN_THREADS_VISIBLE)
    return std::max<size_t> (1, std::thread::hardware_concurrency());
#else
    return static_cast<size_t> (std::max (1, tbb::this_task_arena::max_concurrency()));
#endif
  }

  //! Runs theBody (index, slot) once for every index below theCount, in any order and on any
  //! thread; returns when all are done. oneTBB is not instrumented for ThreadSanitizer, which
  //! then sees none of its hand-offs, so a ThreadSanitizer build runs the same loop on threads
  //! of its own: the sanitizer still checks what the tasks share.
  template <typename Body>
  static void ForEachIndex (size_t theCount, const Body& theBody)
  {
#if defined(QUORIN_THREADS_VISIBLE)
    std::atomic<size_t>      aNext (0);
    const size_t             aThreads = std::max<size_t> (1, std::min<size_t> (Slots(), theCount));
    std::vector<std::thread> aPool;
    for (size_t aThread = 0; aThread < aThreads; ++aThread)
    {
      aPool.emplace_back ([&theBody, &aNext, theCount, aThread] {
        for (size_t anIndex = aNext.fetch_add (1); anIndex < theCount; anIndex = aNext.fetch_add (1))
        {
          theBody (anIndex, aThread);
        }
      });
    }
    for (std::thread& aThread : aPool)
    {
      aThread.join();
    }
#else
    tbb::parallel_for (size_t (0), theCount, [&theBody] (size_t theIndex) {
      const int aSlot = tbb::this_task_arena::current_thread_index();
      theBody (theIndex, aSlot < 0 ? size_t (0) : static_cast<size_t> (aSlot));
    });
#endif
  }

  //! Runs theFirst and theSecond at the same time, the second on the calling thread when
  //! they are not both run on the cores; returns when both are done.
  template <typename First, typename Second>
  static void Both (const First& theFirst, const Second& theSecond)
  {
#if defined(QUORIN_THREADS_VISIBLE)
    std::thread aFirst (theFirst);
    theSecond();
    aFirst.join();
#else
    tbb::parallel_invoke (theFirst, theSecond);
#endif
  }

  //! Sorts the values in ascending order, on the cores where that is seen by the sanitizer.
  template <typename T>
  static void Sort (std::vector<T>& theValues)
  {
#if defined(QUORIN_THREADS_VISIBLE)
    std::sort (theValues.begin(), theValues.end());
#else
    tbb::parallel_sort (theValues.begin(), theValues.end());
#endif
  }

  Base_Parallel() = delete;
};

} // namespace internal
} // namespace quorin

#endif
