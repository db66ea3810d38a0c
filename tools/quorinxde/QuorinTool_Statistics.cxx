// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Statistics.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>

#include <limits>
#include <unordered_map>

namespace quorin {
namespace tool {

namespace {

uint64_t Add (uint64_t theLeft, uint64_t theRight)
{
  return theLeft > std::numeric_limits<uint64_t>::max() - theRight ? std::numeric_limits<uint64_t>::max()
                                                                    : theLeft + theRight;
}

//! Occurrences below one use of an element.
struct Expansion
{
  uint64_t myInstances = 0;
  uint64_t myParts     = 0;
};

//! Counts every distinct element once and expands shared ones by memoising their expansion,
//! so that a heavily shared graph costs its distinct size, not its expanded size.
class Counter
{
public:
  explicit Counter (QuorinTool_Statistics& theStatistics) : myStatistics (theStatistics) {}

  Expansion Expand (const ModelData_SceneGraphElement& theElement)
  {
    if (theElement.IsNull())
    {
      return Expansion();
    }
    const auto aKnown = myExpansions.emplace (theElement.BaseHandle().get(), Expansion());
    if (!aKnown.second)
    {
      return aKnown.first->second; // done already, or open on the path of a cycle (empty)
    }
    const Expansion anExpansion = ExpandNew (theElement);
    myExpansions[theElement.BaseHandle().get()] = anExpansion;
    return anExpansion;
  }

private:
  Expansion ExpandNew (const ModelData_SceneGraphElement& theElement)
  {
    ModelData_Color aColor;
    if (theElement.Appearance().ToColor (aColor))
    {
      ++myStatistics.myColoredElements;
    }
    Expansion anExpansion;
    if (const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (theElement); !anAssembly.IsNull())
    {
      ++myStatistics.myAssemblies;
      for (ModelData_Assembly::InstanceIterator anIt (anAssembly); anIt.HasNext();)
      {
        const Expansion aBelow = Expand (anIt.Next());
        anExpansion.myInstances = Add (anExpansion.myInstances, aBelow.myInstances);
        anExpansion.myParts     = Add (anExpansion.myParts, aBelow.myParts);
      }
    }
    else if (const ModelData_Instance anInstance = ModelData_Instance::DownCast (theElement); !anInstance.IsNull())
    {
      ++myStatistics.myInstances;
      anExpansion = Expand (anInstance.Reference());
      anExpansion.myInstances = Add (anExpansion.myInstances, 1);
    }
    else
    {
      ++myStatistics.myParts;
      CountSubshapes (ModelData_Part::DownCast (theElement).BRepRepresentation());
      anExpansion.myParts = 1;
    }
    return anExpansion;
  }

  void CountSubshapes (const ModelData_BRepRepresentation& theRep)
  {
    for (ModelData_BRepRepresentation::SubshapeIterator anIt (theRep); anIt.HasNext();)
    {
      const ModelData_Shape aSub = anIt.Next();
      ModelData_Color aColor;
      myStatistics.myNamedSubshapes += theRep.Name (aSub).IsEmpty() ? 0 : 1;
      myStatistics.myColoredSubshapes += theRep.Appearance (aSub).ToColor (aColor) ? 1 : 0;
    }
  }

private:
  QuorinTool_Statistics&                      myStatistics;
  std::unordered_map<const void*, Expansion>  myExpansions;
};

} // namespace

QuorinTool_Statistics QuorinTool_Statistics::Count (const ModelData_Model& theModel)
{
  QuorinTool_Statistics aStatistics;
  aStatistics.myLayers = theModel.NumberOfLayers();
  Counter aCounter (aStatistics);
  for (ModelData_Model::ElementIterator anIt (theModel); anIt.HasNext();)
  {
    const Expansion aRoot = aCounter.Expand (anIt.Next());
    aStatistics.myOccurrences     = Add (aStatistics.myOccurrences, aRoot.myInstances);
    aStatistics.myPartOccurrences = Add (aStatistics.myPartOccurrences, aRoot.myParts);
  }
  return aStatistics;
}

} // namespace tool
} // namespace quorin
