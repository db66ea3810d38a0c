// Copyright (c) QuorinXDE developers.

#include <Exchange_Statistics.hxx>

#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>

#include <limits>
#include <unordered_map>
#include <vector>

namespace quorin {

namespace {

uint64_t Add (uint64_t theLeft, uint64_t theRight)
{
  return theLeft > std::numeric_limits<uint64_t>::max() - theRight ? std::numeric_limits<uint64_t>::max() : theLeft + theRight;
}

//! Occurrences below one use of an element.
struct Expansion
{
  uint64_t myInstances = 0;
  uint64_t myParts     = 0;
};

//! Counts every distinct element once and expands shared ones by memoising their expansion,
//! so that a heavily shared graph costs its distinct size, not its expanded size. The walk
//! keeps a stack of its own, so that a deep assembly costs memory, not call stack.
class Counter
{
public:
  explicit Counter (Exchange_Statistics& theStatistics) : myStatistics (theStatistics) {}

  Expansion Expand (const ModelData_SceneGraphElement& theElement)
  {
    Expansion aResult;
    if (Start (theElement, aResult))
    {
      return aResult;
    }
    for (;;)
    {
      Frame& aFrame = myFrames.back();
      if (aFrame.myNext < ChildCount (aFrame))
      {
        const ModelData_SceneGraphElement aChild = Child (aFrame.myElement, aFrame.myNext++);
        Expansion                         aBelow;
        // Without a frame of its own, the child's expansion is there at once.
        if (Start (aChild, aBelow))
        {
          Sum (myFrames.back().myExpansion, aBelow);
        }
        continue;
      }
      Expansion aDone = aFrame.myExpansion;
      if (!ModelData_Instance::DownCast (aFrame.myElement).IsNull())
      {
        aDone.myInstances = Add (aDone.myInstances, 1);
      }
      myExpansions[aFrame.myElement.BaseHandle().get()] = aDone;
      myFrames.pop_back();
      if (myFrames.empty())
      {
        return aDone;
      }
      Sum (myFrames.back().myExpansion, aDone);
    }
  }

private:
  //! An assembly or instance whose expansion is being summed.
  struct Frame
  {
    ModelData_SceneGraphElement myElement;
    size_t                      myNext = 0; //!< children given so far
    Expansion                   myExpansion;
  };

  static void Sum (Expansion& theSum, const Expansion& theBelow)
  {
    theSum.myInstances = Add (theSum.myInstances, theBelow.myInstances);
    theSum.myParts     = Add (theSum.myParts, theBelow.myParts);
  }

  //! How many children the frame's element has: its instances, or its one reference.
  static size_t ChildCount (const Frame& theFrame)
  {
    const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (theFrame.myElement);
    return anAssembly.IsNull() ? 1 : anAssembly.NumberOfInstances();
  }

  //! A child of the frame's element: one of its instances, or its reference.
  static ModelData_SceneGraphElement Child (const ModelData_SceneGraphElement& theElement, size_t theIndex)
  {
    const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (theElement);
    if (!anAssembly.IsNull())
    {
      return anAssembly.Instance (theIndex);
    }
    return ModelData_Instance::DownCast (theElement).Reference();
  }

  //! Counts the element at its first use and opens a frame for its children.
  //! @return true, with theExpansion, when the element's expansion is known without a frame:
  //!         null, done already, open on the path of a cycle (empty), or a part
  bool Start (const ModelData_SceneGraphElement& theElement, Expansion& theExpansion)
  {
    if (theElement.IsNull())
    {
      theExpansion = Expansion();
      return true;
    }
    const auto aKnown = myExpansions.emplace (theElement.BaseHandle().get(), Expansion());
    if (!aKnown.second)
    {
      theExpansion = aKnown.first->second;
      return true;
    }
    ModelData_Color aColor;
    if (theElement.Appearance().ToColor (aColor))
    {
      ++myStatistics.myColoredElements;
    }
    if (!ModelData_Assembly::DownCast (theElement).IsNull())
    {
      ++myStatistics.myAssemblies;
    }
    else if (!ModelData_Instance::DownCast (theElement).IsNull())
    {
      ++myStatistics.myInstances;
    }
    else
    {
      ++myStatistics.myParts;
      CountSubshapes (ModelData_Part::DownCast (theElement).BRepRepresentation());
      theExpansion         = Expansion();
      theExpansion.myParts = 1;
      aKnown.first->second = theExpansion;
      return true;
    }
    myFrames.push_back (Frame {theElement, 0, Expansion()});
    return false;
  }

  void CountSubshapes (const ModelData_BRepRepresentation& theRep)
  {
    for (ModelData_BRepRepresentation::SubshapeIterator anIt (theRep); anIt.HasNext();)
    {
      const ModelData_Shape aSub = anIt.Next();
      ModelData_Color       aColor;
      myStatistics.myNamedSubshapes += theRep.Name (aSub).IsEmpty() ? 0 : 1;
      myStatistics.myColoredSubshapes += theRep.Appearance (aSub).ToColor (aColor) ? 1 : 0;
    }
  }

private:
  Exchange_Statistics&                       myStatistics;
  std::unordered_map<const void*, Expansion> myExpansions;
  std::vector<Frame>                         myFrames;
};

} // namespace

Exchange_Statistics Exchange_Statistics::Count (const ModelData_Model& theModel)
{
  Exchange_Statistics aStatistics;
  aStatistics.myLayers = theModel.NumberOfLayers();
  Counter aCounter (aStatistics);
  for (ModelData_Model::ElementIterator anIt (theModel); anIt.HasNext();)
  {
    const Expansion aRoot         = aCounter.Expand (anIt.Next());
    aStatistics.myOccurrences     = Add (aStatistics.myOccurrences, aRoot.myInstances);
    aStatistics.myPartOccurrences = Add (aStatistics.myPartOccurrences, aRoot.myParts);
  }
  return aStatistics;
}

} // namespace quorin
