// Copyright (c) QuorinXDE developers.

#ifndef Exchange_ReadResources_HeaderFile
#define Exchange_ReadResources_HeaderFile

#include <Exchange_Macro.hxx>

#include <string>

namespace quorin {

//! The resources of Open CASCADE's STEP or IGES reader that switch its shape healing off
//! while the object lives. The reader looks its processing up in the resource file named
//! after the format ("STEP", "IGES") in the directory $CSF_STEPDefaults (or
//! $CSF_IGESDefaults), then in $CSF_STEPUserDefaults; without a file it heals the shapes
//! read. The object writes a file whose sequence (FromSTEP.exec.op, FromIGES.exec.op) is
//! empty into a private directory (internal::BaseXDE_PrivateDirectory, as the storage
//! plug-in resource is made, and registered with Exchange_TemporaryRegistry), points the first
//! variable at it and unsets the second; when it goes, it removes the file and the directory
//! and gives both variables back their values. The variables are the process's: the object
//! is made and used under Exchange_StepCodePage::SettingsLock().
class Exchange_ReadResources
{
public:
  //! @param[in] theFormat  "STEP" or "IGES", the reader's resource name
  //! @param[in] theName         the input about to be read, for the message of a failure
  //! @throw Exchange_Failure (input failed) naming theName when no private directory can be
  //!        made
  QuorinExchange_EXPORT Exchange_ReadResources (const std::string& theFormat, const std::string& theName);

  QuorinExchange_EXPORT ~Exchange_ReadResources();

  Exchange_ReadResources (const Exchange_ReadResources&)            = delete;
  Exchange_ReadResources& operator= (const Exchange_ReadResources&) = delete;

  //! The private directory, with its trailing '/'.
  const std::string& Directory() const { return myDirectory; }

private:
  //! An environment variable's value before the object changed it.
  struct Kept
  {
    std::string myName;
    std::string myValue;
    bool        myIsSet = false;

    explicit Kept (const std::string& theName);
    void Restore() const;
  };

private:
  std::string myFormat;
  std::string myDirectory;
  Kept        myDefaults;
  Kept        myUserDefaults;
};

} // namespace quorin

#endif
