// Copyright (c) QuorinXDE developers.

#ifndef ModelAlgo_BRepMesher_HeaderFile
#define ModelAlgo_BRepMesher_HeaderFile

#include <Base_Macro.hxx>
#include <Base_UTF16String.hxx>
#include <ModelAlgo_BRepMesherParameters.hxx>

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <vector>

namespace quorin {

class ModelData_Model;

//! What a run of ModelAlgo_BRepMesher did, counted in distinct B-rep representations.
class QuorinCore_EXPORT ModelAlgo_BRepMesherResult
{
public:
  //! Meshed by this run.
  size_t NumberOfMeshed() const { return myMeshed; }

  //! Left as they were: already meshed at least as finely, or without faces to mesh.
  size_t NumberOfUpToDate() const { return myUpToDate; }

  //! Failed to mesh (an exception, or faces without a single triangle) and skipped.
  size_t NumberOfFailed() const { return myFailedNames.size(); }

  //! The name of the first part found using each representation that failed, in the order
  //! the parts are found from the roots.
  const std::vector<Base_UTF16String>& FailedNames() const { return myFailedNames; }

  //! True when the progress indicator asked to stop; some representations are then left
  //! unmeshed, or meshed only in part, and none of them counts as failed.
  bool IsCancelled() const { return myIsCancelled; }

private:
  friend class ModelAlgo_BRepMesher;

  size_t                        myMeshed   = 0;
  size_t                        myUpToDate = 0;
  std::vector<Base_UTF16String> myFailedNames;
  bool                          myIsCancelled = false;
};

//! Meshes the B-rep representations of a model with Open CASCADE's BRepMesh_IncrementalMesh,
//! adding a triangulation to each face.
//!
//! Each distinct representation is meshed once, however many parts and occurrences use it.
//! Representations are meshed in parallel (oneTBB), except those that share faces or edges:
//! meshing writes into the shared topology, so those are meshed one after another by the
//! same task. A representation already meshed at least as finely as asked (by its linear
//! deflection; BRepTools::Triangulation()) is left as it is, so meshing again with the same
//! parameters does nothing.
//!
//! The shapes are shared with whatever else holds them, such as the documents the model came
//! from or went to: they see the triangulations too.
class QuorinCore_EXPORT ModelAlgo_BRepMesher
{
public:
  //! @param[in] theParameters  the deflections; Medium granularity by default
  explicit ModelAlgo_BRepMesher (const ModelAlgo_BRepMesherParameters& theParameters = ModelAlgo_BRepMesherParameters());

  const ModelAlgo_BRepMesherParameters& Parameters() const { return myParameters; }

  //! Meshes every representation of the model's parts. Faults inside Open CASCADE are caught
  //! as exceptions where the program has its signal handlers installed (OSD::SetSignal()).
  //! @param[in] theModel     the model; its shapes get triangulations
  //! @param[in] theProgress  progress, one step per group of representations meshed together;
  //!                         a user break stops the run
  //! @return what was meshed, left or failed
  ModelAlgo_BRepMesherResult Compute (const ModelData_Model&       theModel,
                                      const Message_ProgressRange& theProgress = Message_ProgressRange()) const;

  //! True when at least one face of the shape holds a triangulation with a triangle.
  static bool HasTriangles (const TopoDS_Shape& theShape);

private:
  ModelAlgo_BRepMesherParameters myParameters;
};

} // namespace quorin

#endif
