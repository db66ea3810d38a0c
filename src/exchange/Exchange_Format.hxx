// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Format_HeaderFile
#define Exchange_Format_HeaderFile

namespace quorin {

//! The file formats the exchange library reads or writes.
enum Exchange_Format
{
  Exchange_Format_Unknown,
  Exchange_Format_STEP, //!< .step, .stp, .p21: read and written
  Exchange_Format_IGES, //!< .iges, .igs: read only
  Exchange_Format_BREP, //!< .brep, Open CASCADE's own shape format: read only
  Exchange_Format_XBF,  //!< .xbf, the binary XCAF storage format: read and written
  Exchange_Format_XML,  //!< .xml, the XML XCAF storage format: read and written
  Exchange_Format_GLB,  //!< .glb, binary glTF in one file: written from a model
  Exchange_Format_GLTF, //!< .gltf, glTF JSON with its binary data in a .bin beside it: written
  Exchange_Format_OBJ,  //!< .obj, Wavefront OBJ with its materials in a .mtl beside it: written
  Exchange_Format_STL   //!< .stl, binary STL, every occurrence merged into one mesh: written
};

} // namespace quorin

#endif
