// Copyright (c) QuorinXDE developers.

#include <Exchange_Containment.hxx>

#include <Exchange_Messages.hxx>
#include <Exchange_Supervision.hxx>

#include <Base_LargeStack.hxx>

#include <Standard_Failure.hxx>

#include <new>

namespace quorin {

namespace {

//! What the working thread is given.
struct Work
{
  const std::function<void()>* myWork;
  Exchange_Supervision*        mySupervision;
};

//! Tells the supervision of the working thread while it lives.
class WorkScope
{
public:
  explicit WorkScope (Exchange_Supervision* theSupervision) : mySupervision (theSupervision)
  {
    if (mySupervision != nullptr)
    {
      mySupervision->WorkStarted();
    }
  }

  ~WorkScope()
  {
    if (mySupervision != nullptr)
    {
      mySupervision->WorkEnded();
    }
  }

  WorkScope (const WorkScope&)            = delete;
  WorkScope& operator= (const WorkScope&) = delete;

private:
  Exchange_Supervision* mySupervision;
};

void RunWork (void* theWork)
{
  const Work&     aWork = *static_cast<const Work*> (theWork);
  const WorkScope aScope (aWork.mySupervision);
  Exchange_Containment::Catching (*aWork.myWork);
}

} // namespace

void Exchange_Containment::Run (const std::function<void()>& theWork,
                                Exchange_Supervision*        theSupervision,
                                Exchange_Status              theFailure,
                                const std::string&           theVerb,
                                const std::string&           theName,
                                const Message_ProgressRange& theProgress,
                                Exchange_Report&             theReport)
{
  const std::string aPrefix = theVerb + " " + theName + ": ";
  std::string       aReason;
  try
  {
    Work aWork {&theWork, theSupervision};
    internal::Base_LargeStack::Run (&RunWork, &aWork);
    return;
  }
  catch (const Exchange_Failure& theError)
  {
    if (!theProgress.UserBreak())
    {
      theReport.SetFailure (theError.Status(), theError.what());
      return;
    }
  }
  catch (const Standard_Failure& theError)
  {
    aReason = FailureText (theError);
  }
  catch (const std::bad_alloc&)
  {
    aReason = "out of memory";
  }
  catch (const std::exception& theError)
  {
    aReason = theError.what();
  }
  // A reader or writer broken off fails in its own way; the break is the reason.
  theReport.SetFailure (theFailure, aPrefix + (theProgress.UserBreak() ? std::string ("broken off") : aReason));
}

std::string Exchange_Containment::FailureText (const Standard_Failure& theFailure)
{
  std::string aText    = std::string ("Open CASCADE failed: ") + theFailure.DynamicType()->Name();
  const char* aMessage = theFailure.GetMessageString();
  if (aMessage != nullptr && *aMessage != '\0')
  {
    aText += std::string (": ") + aMessage;
  }
  return aText;
}

} // namespace quorin
