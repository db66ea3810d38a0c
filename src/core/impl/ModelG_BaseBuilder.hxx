// Copyright (c) QuorinXDE developers.

#ifndef ModelG_BaseBuilder_HeaderFile
#define ModelG_BaseBuilder_HeaderFile

#include <Base_Macro.hxx>
#include <ModelData_ElementTarget.hxx>
#include <ModelData_ElementType.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_SceneGraphElement.hxx>

#include <Standard_Handle.hxx>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace quorin {
namespace internal {

struct ModelData_SceneGraphElementImpl;

//! Places elements into a model from nested enter and leave calls, as a reader walks the
//! structure of a document:
//! - an element entered with nothing open becomes a root of the model;
//! - a part or an assembly entered while an instance is open becomes what the instance
//!   refers to (rejected when the instance already refers to something);
//! - an instance entered while an assembly is open is appended to the assembly;
//! - an element entered again with theIsNew false is attached again at the new place, the
//!   same element; when it already has contents (instances, or a reference) nothing entered
//!   directly inside it is attached, since that would change contents it shares;
//! - an element is never placed inside itself: entering one that is already open (as a
//!   reference cycle in a document gives) places nothing.
//!
//! Each operation answers true when it did what it was asked. A rejected enter (null target,
//! element of the wrong kind, element that may not go where it was entered) changes nothing
//! in the model but still opens a detached frame, so that its leave pairs with it; a leave
//! that does not match the innermost open enter is rejected and closes nothing.
class QuorinCore_EXPORT ModelG_BaseBuilder
{
public:
  //! Builds into the model, which it keeps a reference to; copies of the builder share it.
  explicit ModelG_BaseBuilder (const ModelData_Model& theModel);

  virtual ~ModelG_BaseBuilder();

  //! Opens an assembly.
  //! @param[in] theTarget  carries the assembly
  //! @param[in] theIsNew   false when the assembly was entered before
  bool VisitEnterAssembly (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew);

  //! Opens an instance.
  //! @param[in] theTarget  carries the instance
  //! @param[in] theIsNew   false when the instance was entered before
  bool VisitEnterInstance (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew);

  //! Opens a part.
  //! @param[in] theTarget  carries the part
  //! @param[in] theIsNew   false when the part was entered before
  bool VisitEnterPart (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew);

  //! Closes the innermost frame when it is an assembly.
  bool VisitLeaveAssembly();

  //! Closes the innermost frame when it is an instance.
  bool VisitLeaveInstance();

  //! Closes the innermost frame when it is a part.
  bool VisitLeavePart();

  //! True when every enter has been left.
  bool IsComplete() const { return myFrames.empty(); }

  //! Number of open frames.
  size_t Depth() const { return myFrames.size(); }

protected:
  const ModelData_Model& BuiltModel() const { return myModel; }

private:
  //! One open enter.
  struct Frame
  {
    ModelData_SceneGraphElement myElement; //!< null when the target was unusable
    ModelData_ElementType       myKind;    //!< kind of the enter call
    bool                        myIsAttached;
    bool                        myIsSealed; //!< re-entered with contents: takes nothing more
  };

  bool Enter (ModelData_ElementType theKind, const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew);

  bool Leave (ModelData_ElementType theKind);

  bool Attach (const ModelData_SceneGraphElement& theElement, ModelData_ElementType theKind);

  //! True when the element is in one of the open frames: placing it there would put it
  //! inside itself.
  bool IsOpen (const ModelData_SceneGraphElement& theElement) const;

  void PushFrame (const Frame& theFrame);
  void PopFrame();

private:
  ModelData_Model    myModel;
  std::vector<Frame> myFrames;
  using OpenCounts = std::unordered_map<const ModelData_SceneGraphElementImpl*, size_t>;

  //! How many open frames hold each element, so that IsOpen() costs the same at any depth.
  OpenCounts myOpenCounts;
  //! Nodes of elements no longer open, taken again for the next new ones: a reader opens and
  //! closes a frame per element it meets, and would otherwise allocate a node each time.
  std::vector<OpenCounts::node_type> mySpareNodes;
};

} // namespace internal
} // namespace quorin

#endif
