// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_MeshOutput_HeaderFile
#define QuorinTool_MeshOutput_HeaderFile

#include <QuorinTool_Error.hxx>

#include <Exchange_Format.hxx>

#include <ModelAlgo_BRepMesherParameters.hxx>

#include <ostream>
#include <string>

namespace quorin {

class ModelData_Model;

namespace tool {

//! How a model is meshed for writing, as the command line gives it.
struct QuorinTool_MeshOptions
{
  quorin::ModelAlgo_BRepMesherParameters myParameters;           //!< Medium granularity by default
  bool                                   myShowProgress = false; //!< shows meshing's progress on standard error
  bool                                   myIsGiven      = false; //!< set by the Set*() of the command line's options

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

//! The mesh outputs of the program (convert to .glb, .gltf, .obj, .stl, and view's meshes):
//! Exchange_MeshWriter with the command line's meshing, --force and progress, its report
//! told as the program tells it: the parts that cannot be meshed in a note on standard
//! error, a failure thrown.
class QuorinTool_MeshOutput
{
public:
  //! Meshes the model and writes it to thePath in theFormat (Exchange_MeshWriter).
  //! @param[in] theModel    the model; its shapes get triangulations
  //! @param[in] thePath     the file to write; .gltf and .obj also write the file of the same
  //!                        name with .bin or .mtl beside it
  //! @param[in] theFormat   a mesh format
  //! @param[in] theOptions  the meshing
  //! @throw QuorinTool_Error (output failed) when nothing can be meshed, when a file cannot
  //!        be written, and when Open CASCADE fails or faults while writing; the ending's
  //!        error when the program is asked to stop
  static void Write (const quorin::ModelData_Model& theModel,
                     const std::string&             thePath,
                     Exchange_Format                theFormat,
                     const QuorinTool_MeshOptions&  theOptions);

  //! Meshes the model and writes it to the stream as GLB.
  //! @param[in] theModel    the model; its shapes get triangulations
  //! @param[in] theStream   the stream
  //! @param[in] theName     the output that failures name
  //! @param[in] theOptions  the meshing
  //! @throw QuorinTool_Error as Write() does
  static void WriteGlb (const quorin::ModelData_Model& theModel,
                        std::ostream&                  theStream,
                        const std::string&             theName,
                        const QuorinTool_MeshOptions&  theOptions);

  //! The mesh format of a file name, by its extension in any letter case.
  //! @return false when the extension names none
  static bool FormatOf (const std::string& thePath, Exchange_Format& theFormat);

  QuorinTool_MeshOutput() = delete;
};

} // namespace tool
} // namespace quorin

#endif
