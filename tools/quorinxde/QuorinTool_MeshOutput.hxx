// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_MeshOutput_HeaderFile
#define QuorinTool_MeshOutput_HeaderFile

#include <QuorinTool_Error.hxx>

#include <ModelAlgo_BRepMesherParameters.hxx>

#include <string>

namespace quorin {

class ModelData_Model;

namespace tool {

//! The mesh formats the program writes.
enum QuorinTool_MeshFormat
{
  QuorinTool_MeshFormat_Glb,  //!< .glb: binary glTF, one file
  QuorinTool_MeshFormat_Gltf, //!< .gltf: glTF JSON with its binary data in a .bin beside it
  QuorinTool_MeshFormat_Obj,  //!< .obj: Wavefront OBJ, with its materials in a .mtl beside it
  QuorinTool_MeshFormat_Stl   //!< .stl: binary STL, every occurrence merged into one mesh
};

//! How a model is meshed for writing.
struct QuorinTool_MeshOptions
{
  quorin::ModelAlgo_BRepMesherParameters myParameters;           //!< Medium granularity by default
  bool                                   myShowProgress = false; //!< shows meshing's progress on standard error
  bool                                   myIsGiven = false;      //!< set by the Set*() of the command line's options

  //! --mesh: the granularity.
  //! @param[in] theValue  coarse, medium or fine, in any letter case
  //! @throw QuorinTool_Error (usage) for another value
  void SetGranularity (const std::string& theValue);

  //! --deflection: the explicit linear deflection, absolute, in the input's length unit.
  //! @param[in] theValue  a decimal number more than 0
  //! @throw QuorinTool_Error (usage) for another value
  void SetLinearDeflection (const std::string& theValue);

  //! --angle: the angular deflection in degrees, with the granularity's linear one unless
  //! --deflection is given too.
  //! @param[in] theValue  a decimal number more than 0 and at most 90
  //! @throw QuorinTool_Error (usage) for another value
  void SetAngularDeflection (const std::string& theValue);
};

//! Writes a model as a mesh: meshes it, exports it into a new XCAF document with everything
//! the lossless conversion carries, walks the document's occurrences (QuorinTool_MeshScene)
//! and writes them: in time and memory linear in the occurrences and the parts' triangles,
//! however deep the assemblies nest.
//!
//! - glTF (.glb, .gltf, QuorinTool_GltfWriter): names, colours with their alpha as materials,
//!   placements as node transforms, lengths in metres (Open CASCADE reads files into
//!   millimetres) and Y up. Every distinct part's triangles are written once and referenced by
//!   each node that places it: a part shown in different colours gets one mesh per colour
//!   over the same data, as a glTF material belongs to the mesh. An instance's colour comes
//!   before its part's own, a face's own colour before both. Each node's extras hold
//!   "index", the root's among the roots or the instance's among its assembly's, as
//!   `tree --json` numbers them: a node's place in the model is the indices along its
//!   ancestors.
//! - OBJ and STL (QuorinTool_PlacedMeshWriter) cannot share a mesh between placements: each
//!   occurrence's triangles are written where it is placed, in the input's length unit
//!   (millimetres). OBJ has an object per occurrence and a material for every group of its
//!   faces; STL holds one merged mesh without names or colours.
//!
//! Hidden elements, and parts that cannot be meshed, are left out. Every file written goes
//! through QuorinTool_OutputFile: the files a format writes land together (each is synced
//! before the first is moved into place), or none of them does.
class QuorinTool_MeshOutput
{
public:
  //! Meshes the model (each distinct B-rep once) and writes it to thePath in theFormat.
  //! Parts that cannot be meshed are named in a note on standard error.
  //! @param[in] theModel    the model; its shapes get triangulations
  //! @param[in] thePath     the file to write; .gltf and .obj also write the file of the same
  //!                        name with .bin or .mtl beside it
  //! @param[in] theFormat   the format
  //! @param[in] theOptions  the meshing
  //! @throw QuorinTool_Error (output failed) when nothing can be meshed, when a file cannot
  //!        be written, and when Open CASCADE fails or faults while writing
  static void Write (const quorin::ModelData_Model& theModel, const std::string& thePath,
                     QuorinTool_MeshFormat theFormat, const QuorinTool_MeshOptions& theOptions);

  //! The mesh format of a file name, by its extension in any letter case.
  //! @return false when the extension names none
  static bool FormatOf (const std::string& thePath, QuorinTool_MeshFormat& theFormat);

  QuorinTool_MeshOutput() = delete;
};

} // namespace tool
} // namespace quorin

#endif
