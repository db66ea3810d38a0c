// Copyright (c) QuorinXDE developers.

#include <QuorinTest_BuilderJournal.hxx>

#include <Base_UTF16String.hxx>
#include <ModelData_ElementTarget.hxx>
#include <ModelG_BaseBuilder.hxx>
#include <ModelG_ModelBuilder.hxx>

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>

namespace quorin {
namespace test {

namespace {

// Each builder method defined here resolves the library's address for its own symbol on first use,
// hands a text line to Record, then forwards its arguments and returns the library's result
// unchanged. Record reaches the journal through this one process-wide pointer, which the
// BuilderJournal constructor sets and the destructor puts back. While it is null, calls are still
// forwarded but nothing is kept. No lock guards the pointer or the lines.
BuilderJournal* THE_ACTIVE_JOURNAL = nullptr;

//! The core library's definition of the symbol, which the definitions below hide.
void* Original (const char* theSymbol)
{
  // RTLD_NEXT searches only the objects that come after the one holding this code. A default
  // lookup could find the definition in the test program again, and forwarding would then recurse
  // without end.
  void* anAddress = ::dlsym (RTLD_NEXT, theSymbol);
  if (anAddress == nullptr)
  {
    std::cerr << "builder journal: " << theSymbol << " not found in the core library\n";
    // Without an address there is nothing to forward to, so the process stops before a null
    // pointer can be called.
    std::abort();
  }
  return anAddress;
}

std::string ElementName (const opencascade::handle<ModelData_ElementTarget>& theTarget)
{
  // A null target still yields a line, such as "VisitEnterPart <null> true".
  return theTarget.IsNull() ? std::string ("<null>") : theTarget->Element().Name().ToUTF8();
}

void Record (const std::string& theLine)
{
  if (THE_ACTIVE_JOURNAL != nullptr)
  {
    THE_ACTIVE_JOURNAL->Note (theLine);
  }
}

void RecordEnter (const char* theCall, const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew)
{
  Record (std::string (theCall) + " " + ElementName (theTarget) + (theIsNew ? " true" : " false"));
}

using EnterCall  = bool (*) (internal::ModelG_BaseBuilder*, const opencascade::handle<ModelData_ElementTarget>&, bool);
using LeaveCall  = bool (*) (internal::ModelG_BaseBuilder*);
using CreateCall = opencascade::handle<ModelData_ElementTarget> (*) (internal::ModelG_ModelBuilder*,
                                                                     const TCollection_ExtendedString&);

// Call takes the object pointer as an ordinary first parameter, because dlsym yields a plain
// address and not a member pointer. The cast is unchecked: return type and parameters must match
// the library's method exactly.
template <typename Call>
Call OriginalCall (const char* theSymbol)
{
  return reinterpret_cast<Call> (Original (theSymbol));
}

} // namespace

BuilderJournal::BuilderJournal()
: myPrevious (THE_ACTIVE_JOURNAL)
{
  THE_ACTIVE_JOURNAL = this;
}

BuilderJournal::~BuilderJournal()
{
  // Journals must be destroyed in reverse order of creation. With A and then B alive, B receives
  // the lines, and A receives them again once B is gone.
  THE_ACTIVE_JOURNAL = myPrevious;
}

BuilderJournal* BuilderJournal::Active()
{
  return THE_ACTIVE_JOURNAL;
}

} // namespace test

namespace internal {

using test::CreateCall;
using test::EnterCall;
using test::LeaveCall;
using test::OriginalCall;
using test::Record;
using test::RecordEnter;

bool ModelG_BaseBuilder::VisitEnterAssembly (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew)
{
  // The mangled name must follow the declaration: 18 is the length of VisitEnterAssembly and the
  // final b is the bool parameter, so a changed signature needs a changed string.
  static const EnterCall anOriginal = OriginalCall<EnterCall> (
    "_ZN6quorin8internal18ModelG_BaseBuilder18VisitEnterAssemblyERKN11opencascade6handleINS_23ModelData_ElementTargetEEEb");
  // Recorded before forwarding, so lines from builder calls made inside the library's method
  // follow this one.
  RecordEnter ("VisitEnterAssembly", theTarget, theIsNew);
  return anOriginal (this, theTarget, theIsNew);
}

bool ModelG_BaseBuilder::VisitEnterInstance (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew)
{
  static const EnterCall anOriginal = OriginalCall<EnterCall> (
    "_ZN6quorin8internal18ModelG_BaseBuilder18VisitEnterInstanceERKN11opencascade6handleINS_23ModelData_ElementTargetEEEb");
  RecordEnter ("VisitEnterInstance", theTarget, theIsNew);
  return anOriginal (this, theTarget, theIsNew);
}

bool ModelG_BaseBuilder::VisitEnterPart (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew)
{
  static const EnterCall anOriginal = OriginalCall<EnterCall> (
    "_ZN6quorin8internal18ModelG_BaseBuilder14VisitEnterPartERKN11opencascade6handleINS_23ModelData_ElementTargetEEEb");
  RecordEnter ("VisitEnterPart", theTarget, theIsNew);
  return anOriginal (this, theTarget, theIsNew);
}

bool ModelG_BaseBuilder::VisitLeaveAssembly()
{
  // The closing Ev encodes an empty parameter list, so the object pointer is the sole argument
  // passed.
  static const LeaveCall anOriginal =
    OriginalCall<LeaveCall> ("_ZN6quorin8internal18ModelG_BaseBuilder18VisitLeaveAssemblyEv");
  Record ("VisitLeaveAssembly");
  return anOriginal (this);
}

bool ModelG_BaseBuilder::VisitLeaveInstance()
{
  static const LeaveCall anOriginal =
    OriginalCall<LeaveCall> ("_ZN6quorin8internal18ModelG_BaseBuilder18VisitLeaveInstanceEv");
  Record ("VisitLeaveInstance");
  return anOriginal (this);
}

bool ModelG_BaseBuilder::VisitLeavePart()
{
  static const LeaveCall anOriginal =
    OriginalCall<LeaveCall> ("_ZN6quorin8internal18ModelG_BaseBuilder14VisitLeavePartEv");
  Record ("VisitLeavePart");
  return anOriginal (this);
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewAssemblyTarget (const TCollection_ExtendedString& theName)
{
  static const CreateCall anOriginal = OriginalCall<CreateCall> (
    "_ZN6quorin8internal19ModelG_ModelBuilder17NewAssemblyTargetERK26TCollection_ExtendedString");
  // The line holds the requested name in UTF-8, not a name read back from the returned target.
  Record ("NewAssemblyTarget " + Base_UTF16String (theName).ToUTF8());
  return anOriginal (this, theName);
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewInstanceTarget (const TCollection_ExtendedString& theName)
{
  static const CreateCall anOriginal = OriginalCall<CreateCall> (
    "_ZN6quorin8internal19ModelG_ModelBuilder17NewInstanceTargetERK26TCollection_ExtendedString");
  Record ("NewInstanceTarget " + Base_UTF16String (theName).ToUTF8());
  return anOriginal (this, theName);
}

opencascade::handle<ModelData_ElementTarget> ModelG_ModelBuilder::NewPartTarget (const TCollection_ExtendedString& theName)
{
  static const CreateCall anOriginal = OriginalCall<CreateCall> (
    "_ZN6quorin8internal19ModelG_ModelBuilder13NewPartTargetERK26TCollection_ExtendedString");
  Record ("NewPartTarget " + Base_UTF16String (theName).ToUTF8());
  return anOriginal (this, theName);
}

} // namespace internal
} // namespace quorin
