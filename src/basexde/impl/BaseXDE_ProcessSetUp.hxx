// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_ProcessSetUp_HeaderFile
#define BaseXDE_ProcessSetUp_HeaderFile

// Private to the library.

#include <string>

namespace quorin {
namespace internal {

//! The set-up that a process needs once before its first document: the storage plug-in
//! resource of Open CASCADE's document framework, written to a private directory
//! (BaseXDE_PrivateDirectory) and named by CSF_PluginDefaults, unless the process set that
//! variable itself. The file and the directory are removed again when the library is
//! unloaded, by the process that made them only.
class BaseXDE_ProcessSetUp
{
public:
  //! Runs the set-up unless it ran already in this process. Threads that call it meanwhile
  //! wait for it, so that none of them makes a document before the variable is in place.
  static void Ensure();

  //! Ensure(), then what BaseXDE_DocModelImpl::PluginResource() answers.
  //! @param[out] theDirectory  the private directory, with its trailing '/'; empty when none
  //!                           was made, or when it was made by another process (a parent of
  //!                           a forked child)
  //! @return the resource file's name in the directory
  static const char* PluginResource (std::string& theDirectory);

  BaseXDE_ProcessSetUp() = delete;
};

} // namespace internal
} // namespace quorin

#endif
