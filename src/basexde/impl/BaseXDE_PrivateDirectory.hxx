// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_PrivateDirectory_HeaderFile
#define BaseXDE_PrivateDirectory_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <string>

namespace quorin {
namespace internal {

//! A private directory holding one resource file that Open CASCADE finds through an
//! environment variable. Whoever can put a file where such a variable points can change what
//! the process does (load a library of their choice, for the storage plug-ins), so the
//! directory (mode 0700, made by mkdtemp, so its name cannot be guessed) is made only in a
//! base directory where no other user can create, rename or replace entries and none of whose
//! parents another user can change, tried in this order: $XDG_RUNTIME_DIR; quorinxde/ in the
//! user's cache directory ($XDG_CACHE_HOME, else $HOME/.cache); the temporary directory
//! ($TMPDIR when it names a directory, else /tmp) when it is the user's alone, or in a shared
//! sticky one the per-user directory quorinxde-UID/. The directory is named after the process
//! that made it (its id and start time), and the first one a process makes in a base removes
//! those that ended processes of the user's left there without their clean-up (killed, or
//! ended by a sanitizer): only private directories as this class makes them, and their files.
class BaseXDE_PrivateDirectory
{
public:
  //! Makes the directory and the file in it, written with O_CREAT|O_EXCL|O_NOFOLLOW.
  //! @param[in] theFileName  the file's name, without any '/'
  //! @param[in] theContent   what the file holds
  //! @return the directory's canonical name with its trailing '/'; empty, leaving nothing
  //!         behind, when no base is safe or the directory or the file cannot be made
  QuorinXDE_EXPORT static std::string Make (const std::string& theFileName, const std::string& theContent);

  //! Removes the file and the directory that Make() gave.
  //! @param[in] theDirectory  what Make() returned; nothing is done when it is empty
  //! @param[in] theFileName   the file's name given to Make()
  QuorinXDE_EXPORT static void Remove (const std::string& theDirectory, const std::string& theFileName);

  BaseXDE_PrivateDirectory() = delete;
};

} // namespace internal
} // namespace quorin

#endif
