// Copyright (c) QuorinXDE developers.

#ifndef Exchange_MeshParameters_HeaderFile
#define Exchange_MeshParameters_HeaderFile

#include <Exchange_Format.hxx>

#include <ModelAlgo_BRepMesherParameters.hxx>

#include <string>

namespace quorin {

//! How Exchange_MeshWriter meshes a model and writes its meshes.
struct Exchange_MeshParameters
{
  //! The mesh format to write: Exchange_Format_GLB, _GLTF, _OBJ or _STL;
  //! Exchange_Format_Unknown (default) to go by the path's extension
  //! (Exchange_FormatRegistry::FromPath()). A stream takes a format written as one file only:
  //! GLB (the default for a stream) or STL.
  Exchange_Format myFormat = Exchange_Format_Unknown;

  //! How finely the parts are meshed: a granularity, or explicit deflections in the model's
  //! length unit; Medium granularity by default. Parts already meshed at least as finely are
  //! left as they are.
  ModelAlgo_BRepMesherParameters myMesher;

  //! Whether a destination the user may not write (a read-only file of theirs) is replaced
  //! all the same, as cp -f does (Exchange_OutputFile); false by default.
  bool myIsForced = false;

  //! The name of the output in the report's message; empty (default) for the path, or
  //! "stream" for a stream. A file written beside the output (a .bin, a .mtl) is named by its
  //! path.
  std::string myName;
};

} // namespace quorin

#endif
