// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Containment_HeaderFile
#define Exchange_Containment_HeaderFile

#include <Exchange_Report.hxx>

#include <Message_ProgressRange.hxx>

#include <Standard_ErrorHandler.hxx>

#include <functional>
#include <string>

class Standard_Failure;

namespace quorin {

class Exchange_Supervision;

//! Runs Open CASCADE's work of a read or write on a large stack, with its faults and
//! failures turned into the operation's report.
class Exchange_Containment
{
public:
  //! Runs theWork on a thread with a large stack (Base_LargeStack), since Open CASCADE's
  //! readers and writers recurse once per level of an assembly, telling theSupervision of
  //! that thread, and catches what it throws: an Exchange_Failure as its status and message,
  //! an Open CASCADE failure (a fault among them) and any other exception as theFailure with
  //! "VERB NAME: REASON".
  //! @param[in]    theWork         the work
  //! @param[in]    theSupervision  told of the thread; may be null
  //! @param[in]    theFailure      the status of a failure other than an Exchange_Failure
  //! @param[in]    theVerb         "cannot read" or "cannot write"
  //! @param[in]    theName         the input or output, as messages name it
  //! @param[in]    theProgress     asked whether the work was broken off, which is its reason
  //!                               of failure then
  //! @param[in,out] theReport      receives the failure
  static void Run (const std::function<void()>& theWork,
                   Exchange_Supervision*        theSupervision,
                   Exchange_Status              theFailure,
                   const std::string&           theVerb,
                   const std::string&           theName,
                   const Message_ProgressRange& theProgress,
                   Exchange_Report&             theReport);

  //! Runs an Open CASCADE call so that a fault inside it arrives as a Standard_Failure thrown
  //! here, the C++ objects of the callers being destroyed as the failure leaves them. Call
  //! it around each call into Open CASCADE made while a lock, a setting or a temporary is
  //! held.
  template <typename Action>
  static auto Catching (const Action& theAction) -> decltype (theAction())
  {
    OCC_CATCH_SIGNALS
    return theAction();
  }

  //! "Open CASCADE failed: TYPE: MESSAGE".
  static std::string FailureText (const Standard_Failure& theFailure);

  Exchange_Containment() = delete;
};

} // namespace quorin

#endif
