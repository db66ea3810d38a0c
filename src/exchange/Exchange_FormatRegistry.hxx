// Copyright (c) QuorinXDE developers.

#ifndef Exchange_FormatRegistry_HeaderFile
#define Exchange_FormatRegistry_HeaderFile

#include <Exchange_Format.hxx>
#include <Exchange_Macro.hxx>

#include <string>
#include <vector>

namespace quorin {

//! What the library knows of each format: its name, its extensions, the probe of its first
//! bytes, and whether it is read, written as a document or written as meshes.
class Exchange_FormatRegistry
{
public:
  //! The format of a file name, from its extension in any letter case; unknown for another.
  QuorinExchange_EXPORT static Exchange_Format FromPath (const std::string& thePath);

  //! The format of a short name in any letter case ("step", "iges", "brep", "xbf", "xml",
  //! "glb", "gltf", "obj", "stl"; an extension of the format is a name too); unknown for another.
  QuorinExchange_EXPORT static Exchange_Format FromName (const std::string& theName);

  //! The format that the first bytes of a file show; unknown when they show none. Mesh
  //! formats are written only and are never probed.
  //! @param[in] theHead  the file's first bytes; 256 are enough
  QuorinExchange_EXPORT static Exchange_Format FromContent (const std::string& theHead);

  //! The format's short name, as FromName() reads it; "unknown" for the unknown format.
  QuorinExchange_EXPORT static const char* Name (Exchange_Format theFormat);

  //! The extensions of the format, without the dot, the usual one first.
  QuorinExchange_EXPORT static std::vector<std::string> Extensions (Exchange_Format theFormat);

  //! True for a format read into an XCAF document.
  QuorinExchange_EXPORT static bool IsReadable (Exchange_Format theFormat);

  //! True for a format an XCAF document is written to.
  QuorinExchange_EXPORT static bool IsDocumentWritable (Exchange_Format theFormat);

  //! True for a mesh format, written from a model.
  QuorinExchange_EXPORT static bool IsMesh (Exchange_Format theFormat);

  Exchange_FormatRegistry() = delete;
};

} // namespace quorin

#endif
