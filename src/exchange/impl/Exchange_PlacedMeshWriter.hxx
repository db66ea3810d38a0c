// Copyright (c) QuorinXDE developers.

#ifndef Exchange_PlacedMeshWriter_HeaderFile
#define Exchange_PlacedMeshWriter_HeaderFile

#include <ostream>
#include <string>

namespace quorin {

class Exchange_MeshScene;

//! Writes a mesh scene in the formats that cannot share a mesh between placements: each
//! included part occurrence's triangles where it is placed in its root's frame, in the
//! document's length unit (millimetres) and axes (Z up), streamed occurrence after occurrence.
class Exchange_PlacedMeshWriter
{
public:
  //! Wavefront OBJ: an object per occurrence, named by its component (else its part), with
  //! its vertices, normals and faces, and a material for each group of faces: the colour of
  //! their own, else the occurrence's, else the material "default". The materials go to the
  //! material library named in the file.
  //! @param[in]  theScene    the occurrences and the parts' triangles
  //! @param[in]  theLibrary  the material library's file name, as the OBJ file names it
  //! @param[out] theObj      the OBJ file's text
  //! @param[out] theMtl      the material library's text
  static void WriteObj (const Exchange_MeshScene& theScene,
                        const std::string&        theLibrary,
                        std::ostream&             theObj,
                        std::string&              theMtl);

  //! Binary STL: every occurrence's triangles in one mesh, each with the normal of its plane.
  static void WriteStl (const Exchange_MeshScene& theScene, std::ostream& theStl);

  Exchange_PlacedMeshWriter() = delete;
};

} // namespace quorin

#endif
