// Copyright (c) QuorinXDE developers.

#include <Exchange_ReadResources.hxx>

#include <Exchange_Messages.hxx>
#include <Exchange_TemporaryRegistry.hxx>

#include <BaseXDE_PrivateDirectory.hxx>

#include <cstdlib>

namespace quorin {

namespace {

std::string DefaultsVariable (const std::string& theFormat)
{
  return std::string ("CSF_").append (theFormat).append ("Defaults");
}

std::string UserDefaultsVariable (const std::string& theFormat)
{
  return std::string ("CSF_").append (theFormat).append ("UserDefaults");
}

//! A resource file whose read sequence runs no operator: an empty value is still a defined
//! one, which keeps the reader from falling back to its built-in healing.
std::string NoHealingResource (const std::string& theFormat)
{
  return std::string ("From").append (theFormat).append (".exec.op :\n");
}

} // namespace

Exchange_ReadResources::Kept::Kept (const std::string& theName) : myName (theName)
{
  const char* aValue = std::getenv (theName.c_str());
  myIsSet            = aValue != nullptr;
  myValue            = myIsSet ? std::string (aValue) : std::string();
}

void Exchange_ReadResources::Kept::Restore() const
{
  if (myIsSet)
  {
    ::setenv (myName.c_str(), myValue.c_str(), 1);
  }
  else
  {
    ::unsetenv (myName.c_str());
  }
}

Exchange_ReadResources::Exchange_ReadResources (const std::string& theFormat, const std::string& theName)
: myFormat (theFormat),
  myDefaults (DefaultsVariable (theFormat)),
  myUserDefaults (UserDefaultsVariable (theFormat))
{
  // Registered as it is made, so that an early end of the program leaves nothing behind.
  Exchange_TemporaryRegistry::Current().Exclusive ([this] {
    myDirectory = internal::BaseXDE_PrivateDirectory::Make (myFormat, NoHealingResource (myFormat));
    if (!myDirectory.empty())
    {
      Exchange_TemporaryRegistry::Current().Add (myDirectory);
      Exchange_TemporaryRegistry::Current().Add (myDirectory + myFormat);
    }
  });
  if (myDirectory.empty())
  {
    throw Exchange_Failure (Exchange_Status_InputFailed,
                            "cannot read " + theName
                              + " without shape healing: no private directory for"
                                " the reader's resource file (set XDG_RUNTIME_DIR to a directory of yours)");
  }
  ::setenv (myDefaults.myName.c_str(), myDirectory.c_str(), 1);
  ::unsetenv (myUserDefaults.myName.c_str());
}

Exchange_ReadResources::~Exchange_ReadResources()
{
  myDefaults.Restore();
  myUserDefaults.Restore();
  Exchange_TemporaryRegistry::Current().Exclusive ([this] {
    internal::BaseXDE_PrivateDirectory::Remove (myDirectory, myFormat);
    Exchange_TemporaryRegistry::Current().Remove (myDirectory + myFormat);
    Exchange_TemporaryRegistry::Current().Remove (myDirectory);
  });
}

} // namespace quorin
