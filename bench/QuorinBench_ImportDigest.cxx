// Copyright (c) QuorinXDE developers.

#include <QuorinBench_ImportDigest.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_Transformation.hxx>

#include <unordered_set>

namespace quorin {
namespace bench {

namespace {

//! Counts each element at its first use.
class DigestVisitor final : public ModelData_Model::ElementVisitor
{
public:
  explicit DigestVisitor (QuorinBench_ImportDigest& theDigest) : myDigest (theDigest) {}

  void operator() (const ModelData_Part& thePart) override
  {
    if (!IsNew (thePart))
    {
      return;
    }
    myDigest.myColors += thePart.Appearance().IsNull() ? 0 : 1;
    const ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    if (aRep.IsNull())
    {
      return;
    }
    for (ModelData_BRepRepresentation::SubshapeIterator anIter (aRep); anIter.HasNext();)
    {
      const ModelData_Shape aSubshape = anIter.Next();
      const bool            isNamed   = !aRep.Name (aSubshape).IsEmpty();
      const bool            isColored = !aRep.Appearance (aSubshape).IsNull();
      myDigest.mySubshapeNames += isNamed ? 1 : 0;
      myDigest.mySubshapeColors += isColored ? 1 : 0;
      myDigest.mySubshapes += isNamed || isColored ? 1 : 0;
    }
  }

  bool VisitEnter (const ModelData_Instance& theInstance) override
  {
    if (!IsNew (theInstance))
    {
      return false;
    }
    myDigest.myColors += theInstance.Appearance().IsNull() ? 0 : 1;
    myDigest.myPlacements += theInstance.HasTransformation() && !theInstance.Transformation().IsIdentity() ? 1 : 0;
    return true;
  }

  bool VisitEnter (const ModelData_Assembly& theAssembly) override { return IsNew (theAssembly); }
  void VisitLeave (const ModelData_Instance&) override {}
  void VisitLeave (const ModelData_Assembly&) override {}

private:
  bool IsNew (const ModelData_SceneGraphElement& theElement)
  {
    if (!myElements.insert (theElement.BaseHandle().get()).second)
    {
      return false;
    }
    ++myDigest.myElements;
    myDigest.myNames += theElement.Name().IsEmpty() ? 0 : 1;
    return true;
  }

private:
  QuorinBench_ImportDigest&       myDigest;
  std::unordered_set<const void*> myElements;
};

void Compare (std::string& theDifference, const char* theWhat, size_t theOurs, size_t theExpected)
{
  if (theDifference.empty() && theOurs != theExpected)
  {
    theDifference = std::string (theWhat) + ": " + std::to_string (theOurs) + " instead of " + std::to_string (theExpected);
  }
}

} // namespace

QuorinBench_ImportDigest QuorinBench_ImportDigest::Of (const ModelData_Model& theModel)
{
  QuorinBench_ImportDigest aDigest;
  DigestVisitor            aVisitor (aDigest);
  theModel.Accept (aVisitor);
  for (ModelData_Model::LayerIterator anIter (theModel); anIter.HasNext();)
  {
    aDigest.myLayerUses += anIter.Next().NumberOfElements();
  }
  return aDigest;
}

std::string QuorinBench_ImportDigest::Difference (const QuorinBench_ImportDigest& theExpected) const
{
  std::string aDifference;
  Compare (aDifference, "model elements", myElements, theExpected.myElements);
  Compare (aDifference, "named elements", myNames, theExpected.myNames);
  Compare (aDifference, "coloured elements", myColors, theExpected.myColors);
  Compare (aDifference, "placed instances", myPlacements, theExpected.myPlacements);
  Compare (aDifference, "layer memberships", myLayerUses, theExpected.myLayerUses);
  Compare (aDifference, "sub-shapes with a name or colour", mySubshapes, theExpected.mySubshapes);
  Compare (aDifference, "named sub-shapes", mySubshapeNames, theExpected.mySubshapeNames);
  Compare (aDifference, "coloured sub-shapes", mySubshapeColors, theExpected.mySubshapeColors);
  return aDifference;
}

} // namespace bench
} // namespace quorin
