// Copyright (c) QuorinXDE developers.

#include <ModelAlgo_BRepMesher.hxx>

#include <impl/Base_Parallel.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Message_ProgressScope.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace quorin {

namespace {

//! A distinct representation: its bodies in one compound, and the part it was found by.
struct Representation
{
  TopoDS_Compound  myShape;
  Base_UTF16String myPartName;
};

//! What happened to one representation.
enum Outcome
{
  Outcome_Meshed,
  Outcome_UpToDate,
  Outcome_Failed,
  Outcome_Cancelled
};

TopoDS_Compound Bodies (const ModelData_BRepRepresentation& theRepresentation)
{
  BRep_Builder    aBuilder;
  TopoDS_Compound aCompound;
  aBuilder.MakeCompound (aCompound);
  const ModelData_BodyList aBodies = theRepresentation.Get();
  for (size_t anIndex = 0; anIndex < aBodies.Size(); ++anIndex)
  {
    const TopoDS_Shape aBody = aBodies.Element (anIndex).ToOCC();
    if (!aBody.IsNull())
    {
      aBuilder.Add (aCompound, aBody);
    }
  }
  return aCompound;
}

//! The distinct representations of the model's parts, each element visited once whatever
//! its number of uses, in the order they are found from the roots.
std::vector<Representation> CollectRepresentations (const ModelData_Model& theModel)
{
  std::vector<Representation>                                          aFound;
  std::unordered_set<internal::Base_Handle, internal::Base_HandleHash> aSeenElements;
  std::unordered_set<internal::Base_Handle, internal::Base_HandleHash> aSeenRepresentations;
  std::vector<ModelData_SceneGraphElement>                             aStack;
  for (size_t aRoot = theModel.NumberOfRoots(); aRoot > 0; --aRoot)
  {
    aStack.push_back (theModel.Root (aRoot - 1));
  }
  while (!aStack.empty())
  {
    const ModelData_SceneGraphElement anElement = aStack.back();
    aStack.pop_back();
    if (anElement.IsNull() || !aSeenElements.insert (anElement.BaseHandle()).second)
    {
      continue;
    }
    if (const ModelData_Part aPart = ModelData_Part::DownCast (anElement); !aPart.IsNull())
    {
      const ModelData_BRepRepresentation aRep = aPart.BRepRepresentation();
      if (!aRep.IsNull() && aSeenRepresentations.insert (aRep.BaseHandle()).second)
      {
        aFound.push_back (Representation {Bodies (aRep), aPart.Name()});
      }
    }
    else if (const ModelData_Instance anInstance = ModelData_Instance::DownCast (anElement); !anInstance.IsNull())
    {
      aStack.push_back (anInstance.Reference());
    }
    else if (const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (anElement); !anAssembly.IsNull())
    {
      for (size_t anIndex = anAssembly.NumberOfInstances(); anIndex > 0; --anIndex)
      {
        aStack.push_back (anAssembly.Instance (anIndex - 1));
      }
    }
  }
  return aFound;
}

//! Union-find over the representations' indices.
class Groups
{
public:
  explicit Groups (size_t theSize) : myParents (theSize) { std::iota (myParents.begin(), myParents.end(), size_t (0)); }

  size_t Find (size_t theIndex)
  {
    while (myParents[theIndex] != theIndex)
    {
      myParents[theIndex] = myParents[myParents[theIndex]];
      theIndex            = myParents[theIndex];
    }
    return theIndex;
  }

  void Join (size_t theFirst, size_t theSecond) { myParents[Find (theFirst)] = Find (theSecond); }

private:
  std::vector<size_t> myParents;
};

//! The representations that must be meshed by one task, since they share faces or edges,
//! whose triangulations and polygons meshing writes; in the order of their first member.
std::vector<std::vector<size_t>> GroupBySharedTopology (const std::vector<Representation>& theReps)
{
  Groups                                           aGroups (theReps.size());
  std::unordered_map<const TopoDS_TShape*, size_t> anOwners;
  for (size_t anIndex = 0; anIndex < theReps.size(); ++anIndex)
  {
    for (const TopAbs_ShapeEnum aType : {TopAbs_FACE, TopAbs_EDGE})
    {
      for (TopExp_Explorer anExp (theReps[anIndex].myShape, aType); anExp.More(); anExp.Next())
      {
        const auto anOwner = anOwners.emplace (anExp.Current().TShape().get(), anIndex);
        if (!anOwner.second)
        {
          aGroups.Join (anOwner.first->second, anIndex);
        }
      }
    }
  }
  std::vector<std::vector<size_t>>   aResult;
  std::unordered_map<size_t, size_t> aSlots;
  for (size_t anIndex = 0; anIndex < theReps.size(); ++anIndex)
  {
    const auto aSlot = aSlots.emplace (aGroups.Find (anIndex), aResult.size());
    if (aSlot.second)
    {
      aResult.emplace_back();
    }
    aResult[aSlot.first->second].push_back (anIndex);
  }
  return aResult;
}

bool HasFaces (const TopoDS_Shape& theShape)
{
  return TopExp_Explorer (theShape, TopAbs_FACE).More();
}

//! The meshing parameters for one representation: the explicit deflections, or the
//! granularity's relative to the shape's size, measured on its geometry (not on an earlier
//! mesh, so that the same parameters give the same deflection again).
IMeshTools_Parameters MeshParameters (const ModelAlgo_BRepMesherParameters& theParameters, const TopoDS_Shape& theShape)
{
  IMeshTools_Parameters                             aResult;
  const ModelAlgo_BRepMesherParameters::Granularity aGranularity = theParameters.GetGranularity();
  aResult.Angle = theParameters.AngularDeflection() > 0.0 ? theParameters.AngularDeflection()
                                                          : ModelAlgo_BRepMesherParameters::AngularDeflection (aGranularity);
  if (theParameters.HasExplicitDeflections())
  {
    aResult.Deflection = theParameters.LinearDeflection();
    return aResult;
  }
  Bnd_Box aBox;
  BRepBndLib::Add (theShape, aBox, false);
  const double aSize = aBox.IsVoid() ? 0.0 : std::sqrt (aBox.SquareExtent());
  aResult.Deflection = ModelAlgo_BRepMesherParameters::RelativeLinearDeflection (aGranularity) * (aSize > 0.0 ? aSize : 1.0);
  return aResult;
}

//! True when a face's triangulation refers to nodes it does not have: files carry their
//! triangulations, and Open CASCADE's readers take their indices as they come.
bool HasDamagedTriangulation (const TopoDS_Shape& theShape)
{
  for (TopExp_Explorer anExp (theShape, TopAbs_FACE); anExp.More(); anExp.Next())
  {
    TopLoc_Location                                aLocation;
    const opencascade::handle<Poly_Triangulation>& aMesh = BRep_Tool::Triangulation (TopoDS::Face (anExp.Current()), aLocation);
    if (aMesh.IsNull())
    {
      continue;
    }
    const int aNbNodes = aMesh->NbNodes();
    for (int aTriangle = 1; aTriangle <= aMesh->NbTriangles(); ++aTriangle)
    {
      int aNodes[3];
      aMesh->Triangle (aTriangle).Get (aNodes[0], aNodes[1], aNodes[2]);
      if (std::any_of (std::begin (aNodes), std::end (aNodes),
                       [aNbNodes] (int theNode) { return theNode < 1 || theNode > aNbNodes; }))
      {
        return true;
      }
    }
  }
  return false;
}

Outcome MeshChecked (const TopoDS_Shape&          theShape,
                     const IMeshTools_Parameters& theParameters,
                     const Message_ProgressRange& theProgress)
{
  OCC_CATCH_SIGNALS
  if (HasDamagedTriangulation (theShape))
  {
    // Meshed anew, as if it had none.
    BRepTools::Clean (theShape);
  }
  else if (!HasFaces (theShape) || BRepTools::Triangulation (theShape, theParameters.Deflection))
  {
    return Outcome_UpToDate;
  }
  BRepMesh_IncrementalMesh aMesher (theShape, theParameters, theProgress);
  if (theProgress.UserBreak())
  {
    return Outcome_Cancelled;
  }
  return ModelAlgo_BRepMesher::HasTriangles (theShape) ? Outcome_Meshed : Outcome_Failed;
}

//! Meshes one representation; a failure of Open CASCADE, or a fault it turns into one,
//! marks the representation failed and leaves the others to go on.
Outcome Mesh (const ModelAlgo_BRepMesherParameters& theParameters,
              const TopoDS_Shape&                   theShape,
              const Message_ProgressRange&          theProgress)
{
  try
  {
    return MeshChecked (theShape, MeshParameters (theParameters, theShape), theProgress);
  }
  catch (const Standard_Failure&)
  {
  }
  catch (const std::exception&)
  {
  }
  return theProgress.UserBreak() ? Outcome_Cancelled : Outcome_Failed;
}

//! Meshes the representations of one group, in order, on the calling thread.
void MeshGroup (const ModelAlgo_BRepMesherParameters& theParameters,
                const std::vector<Representation>&    theReps,
                const std::vector<size_t>&            theMembers,
                const Message_ProgressRange&          theProgress,
                std::vector<Outcome>&                 theOutcomes)
{
  Message_ProgressScope aScope (theProgress, nullptr, static_cast<Standard_Real> (theMembers.size()));
  for (const size_t aMember : theMembers)
  {
    if (!aScope.More())
    {
      return;
    }
    theOutcomes[aMember] = Mesh (theParameters, theReps[aMember].myShape, aScope.Next());
  }
}

} // namespace

ModelAlgo_BRepMesher::ModelAlgo_BRepMesher (const ModelAlgo_BRepMesherParameters& theParameters) : myParameters (theParameters) {}

ModelAlgo_BRepMesherResult ModelAlgo_BRepMesher::Compute (const ModelData_Model&       theModel,
                                                          const Message_ProgressRange& theProgress) const
{
  const std::vector<Representation>      aReps   = CollectRepresentations (theModel);
  const std::vector<std::vector<size_t>> aGroups = GroupBySharedTopology (aReps);

  // The ranges are taken in order before the tasks start: only their use is concurrent.
  Message_ProgressScope              aScope (theProgress, "Meshing", static_cast<Standard_Real> (aGroups.size()));
  std::vector<Message_ProgressRange> aRanges;
  aRanges.reserve (aGroups.size());
  for (size_t anIndex = 0; anIndex < aGroups.size(); ++anIndex)
  {
    aRanges.push_back (aScope.Next());
  }

  std::vector<Outcome> anOutcomes (aReps.size(), Outcome_Cancelled);
  internal::Base_Parallel::ForEachIndex (aGroups.size(), [&] (size_t theGroup, size_t) {
    MeshGroup (myParameters, aReps, aGroups[theGroup], aRanges[theGroup], anOutcomes);
  });

  ModelAlgo_BRepMesherResult aResult;
  for (size_t anIndex = 0; anIndex < aReps.size(); ++anIndex)
  {
    switch (anOutcomes[anIndex])
    {
      case Outcome_Meshed: ++aResult.myMeshed; break;
      case Outcome_UpToDate: ++aResult.myUpToDate; break;
      case Outcome_Failed: aResult.myFailedNames.push_back (aReps[anIndex].myPartName); break;
      case Outcome_Cancelled: aResult.myIsCancelled = true; break;
    }
  }
  aResult.myIsCancelled = aResult.myIsCancelled || theProgress.UserBreak();
  return aResult;
}

bool ModelAlgo_BRepMesher::HasTriangles (const TopoDS_Shape& theShape)
{
  for (TopExp_Explorer anExp (theShape, TopAbs_FACE); anExp.More(); anExp.Next())
  {
    TopLoc_Location                                aLocation;
    const opencascade::handle<Poly_Triangulation>& aMesh = BRep_Tool::Triangulation (TopoDS::Face (anExp.Current()), aLocation);
    if (!aMesh.IsNull() && aMesh->NbTriangles() > 0)
    {
      return true;
    }
  }
  return false;
}

} // namespace quorin
