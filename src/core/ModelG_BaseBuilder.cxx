// Copyright (c) QuorinXDE developers.

#include <impl/ModelData_ObjectImpl.hxx>
#include <impl/ModelG_BaseBuilder.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_Instance.hxx>

namespace quorin {
namespace internal {

namespace {

//! The target's element when it is of the kind; null otherwise.
ModelData_SceneGraphElement ElementOf (const opencascade::handle<ModelData_ElementTarget>& theTarget,
                                       ModelData_ElementType                               theKind)
{
  if (theTarget.IsNull() || theTarget->Element().ElementType() != theKind)
  {
    return ModelData_SceneGraphElement();
  }
  return theTarget->Element();
}

//! True when the element already holds what an enter inside it would attach.
bool HasContents (const ModelData_SceneGraphElement& theElement)
{
  switch (theElement.ElementType())
  {
    case ModelData_ET_Assembly: return ModelData_Assembly::DownCast (theElement).NumberOfInstances() != 0;
    case ModelData_ET_Instance: return !ModelData_Instance::DownCast (theElement).Reference().IsNull();
    case ModelData_ET_Part:
    case ModelData_ET_None: break;
  }
  return false;
}

} // namespace

ModelG_BaseBuilder::ModelG_BaseBuilder (const ModelData_Model& theModel) : myModel (theModel) {}

ModelG_BaseBuilder::~ModelG_BaseBuilder() = default;

bool ModelG_BaseBuilder::VisitEnterAssembly (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew)
{
  return Enter (ModelData_ET_Assembly, theTarget, theIsNew);
}

bool ModelG_BaseBuilder::VisitEnterInstance (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew)
{
  return Enter (ModelData_ET_Instance, theTarget, theIsNew);
}

bool ModelG_BaseBuilder::VisitEnterPart (const opencascade::handle<ModelData_ElementTarget>& theTarget, bool theIsNew)
{
  return Enter (ModelData_ET_Part, theTarget, theIsNew);
}

bool ModelG_BaseBuilder::VisitLeaveAssembly()
{
  return Leave (ModelData_ET_Assembly);
}

bool ModelG_BaseBuilder::VisitLeaveInstance()
{
  return Leave (ModelData_ET_Instance);
}

bool ModelG_BaseBuilder::VisitLeavePart()
{
  return Leave (ModelData_ET_Part);
}

bool ModelG_BaseBuilder::Enter (ModelData_ElementType                               theKind,
                                const opencascade::handle<ModelData_ElementTarget>& theTarget,
                                bool                                                theIsNew)
{
  const ModelData_SceneGraphElement anElement  = ElementOf (theTarget, theKind);
  const bool                        isAttached = !anElement.IsNull() && Attach (anElement, theKind);
  // Sealed whether attached or not: a detached frame must not change shared contents either.
  const bool isSealed = !theIsNew && HasContents (anElement);
  PushFrame (Frame {anElement, theKind, isAttached, isSealed});
  return isAttached;
}

bool ModelG_BaseBuilder::Leave (ModelData_ElementType theKind)
{
  if (myFrames.empty() || myFrames.back().myKind != theKind)
  {
    return false;
  }
  PopFrame();
  return true;
}

void ModelG_BaseBuilder::PushFrame (const Frame& theFrame)
{
  myFrames.push_back (theFrame);
  if (theFrame.myElement.IsNull())
  {
    return;
  }
  const ModelData_SceneGraphElementImpl* anImpl = ImplOf<ModelData_SceneGraphElementImpl> (theFrame.myElement);
  const OpenCounts::iterator             aCount = myOpenCounts.find (anImpl);
  if (aCount != myOpenCounts.end())
  {
    ++aCount->second;
    return;
  }
  if (mySpareNodes.empty())
  {
    myOpenCounts.emplace (anImpl, 1);
    return;
  }
  OpenCounts::node_type aNode = std::move (mySpareNodes.back());
  mySpareNodes.pop_back();
  aNode.key()    = anImpl;
  aNode.mapped() = 1;
  myOpenCounts.insert (std::move (aNode));
}

void ModelG_BaseBuilder::PopFrame()
{
  const ModelData_SceneGraphElement& anElement = myFrames.back().myElement;
  if (!anElement.IsNull())
  {
    const auto aCount = myOpenCounts.find (ImplOf<ModelData_SceneGraphElementImpl> (anElement));
    if (--aCount->second == 0)
    {
      mySpareNodes.push_back (myOpenCounts.extract (aCount));
    }
  }
  myFrames.pop_back();
}

bool ModelG_BaseBuilder::IsOpen (const ModelData_SceneGraphElement& theElement) const
{
  return !theElement.IsNull() && myOpenCounts.count (ImplOf<ModelData_SceneGraphElementImpl> (theElement)) != 0;
}

bool ModelG_BaseBuilder::Attach (const ModelData_SceneGraphElement& theElement, ModelData_ElementType theKind)
{
  if (myFrames.empty())
  {
    return myModel.AddRoot (theElement);
  }
  const Frame& aParent = myFrames.back();
  if (aParent.myElement.IsNull() || aParent.myIsSealed || IsOpen (theElement))
  {
    return false;
  }
  switch (aParent.myKind)
  {
    case ModelData_ET_Assembly:
    {
      return theKind == ModelData_ET_Instance
          && ModelData_Assembly::DownCast (aParent.myElement).AddInstance (ModelData_Instance::DownCast (theElement));
    }
    case ModelData_ET_Instance:
    {
      ModelData_Instance anInstance = ModelData_Instance::DownCast (aParent.myElement);
      return theKind != ModelData_ET_Instance && anInstance.Reference().IsNull() && anInstance.SetReference (theElement);
    }
    case ModelData_ET_Part:
    case ModelData_ET_None: break;
  }
  return false;
}

} // namespace internal
} // namespace quorin
