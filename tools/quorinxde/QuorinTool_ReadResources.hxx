// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_ReadResources_HeaderFile
#define QuorinTool_ReadResources_HeaderFile

#include <string>

namespace quorin {
namespace tool {

//! The resources of Open CASCADE's STEP or IGES reader that switch its shape healing off
//! while the object lives. The reader looks its processing up in the resource file named
//! after the format ("STEP", "IGES") in the directory $CSF_STEPDefaults (or
//! $CSF_IGESDefaults), then in $CSF_STEPUserDefaults; without a file it heals the shapes
//! read. The object writes a file whose sequence (FromSTEP.exec.op, FromIGES.exec.op) is
//! empty into a private directory (internal::BaseXDE_PrivateDirectory, as the storage
//! plug-in resource is made, and registered with QuorinTool_Supervisor as a temporary),
//! points the first variable at it and unsets the second; when it goes, it removes the file
//! and the directory and gives both variables back their values.
class QuorinTool_ReadResources
{
public:
  //! @param[in] theFormat  "STEP" or "IGES", the reader's resource name
  //! @param[in] thePath    the file about to be read, for the message of a failure
  //! @throw QuorinTool_Error (input failed) naming thePath when no private directory can be
  //!        made
  QuorinTool_ReadResources (const std::string& theFormat, const std::string& thePath);

  ~QuorinTool_ReadResources();

  QuorinTool_ReadResources (const QuorinTool_ReadResources&) = delete;
  QuorinTool_ReadResources& operator= (const QuorinTool_ReadResources&) = delete;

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

} // namespace tool
} // namespace quorin

#endif
