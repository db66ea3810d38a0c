// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_ColorWalk.hxx>

#include <impl/BaseXDE_ColorSinks.hxx>

#include <Base_Parallel.hxx>

#include <Quantity_Color.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFPrs_Style.hxx>

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorin {
namespace internal {

namespace {

//! True when the shape type takes surface colours under the requested type.
bool TakesSurfaceColor (TopAbs_ShapeEnum theType, TopAbs_ShapeEnum theSurfaceType)
{
  return theSurfaceType == TopAbs_SHAPE || theSurfaceType == theType;
}

//! True when the shape type takes curve colours under the requested type.
bool TakesCurveColor (TopAbs_ShapeEnum theType, TopAbs_ShapeEnum theCurveType)
{
  return theCurveType == TopAbs_SHAPE || theCurveType == theType;
}

bool IsSurfaceType (TopAbs_ShapeEnum theType)
{
  return theType == TopAbs_SOLID || theType == TopAbs_SHELL || theType == TopAbs_FACE;
}

bool IsCurveType (TopAbs_ShapeEnum theType)
{
  return theType == TopAbs_WIRE || theType == TopAbs_EDGE || theType == TopAbs_VERTEX;
}

//! The recorded styles of one root, with the TShapes of their shapes: a located shape can
//! only be a key of the map when its TShape is the TShape of one of the keys, whatever the
//! location, so a walk tests TShapes first, which costs a pointer hash, and hashes the
//! location only for the few shapes that may match.
struct StyleIndex
{
  explicit StyleIndex (const BaseXDE_ShapeStyleMap& theStyles) : myStyles (theStyles)
  {
    myStyled.reserve (theStyles.size());
    for (const auto& anEntry : theStyles)
    {
      myStyled.insert (anEntry.first.TShape().get());
    }
  }

  const BaseXDE_ShapeStyleMap& myStyles;
  BaseXDE_TShapeSet            myStyled;
};

//! Whether a styled TShape is below a TShape, at any depth, by TShape; each answer is kept.
using StyledBelow = std::unordered_map<const TopoDS_TShape*, bool, BaseXDE_TShapeHash>;

//! A shape whose sub-shapes are being walked, with the style and the force they inherit.
struct WalkFrame
{
  TopoDS_Iterator myChildren;
  XCAFPrs_Style   myStyle;
  bool            myIsForced;
};

//! Propagates the recorded styles of one root, or of part of its topology, down the topology
//! into the colours. Below a shape with no styled TShape anywhere beneath it, the style no
//! longer changes; unless a forced record of a colour is still passing down, nothing there is
//! recorded, so it is not walked at all.
template <typename Colors>
class ColorWalk
{
public:
  ColorWalk (const StyleIndex& theStyles,
             StyledBelow&      theStyledBelow,
             Colors&           theColors,
             TopAbs_ShapeEnum  theSurfaceType,
             TopAbs_ShapeEnum  theCurveType,
             TopAbs_ShapeEnum  theLimitType)
  : myStyles (theStyles),
    myStyledBelow (theStyledBelow),
    myColors (theColors),
    mySurfaceType (theSurfaceType),
    myCurveType (theCurveType),
    myLimitType (theLimitType)
  {
  }

  //! Walks the shape with the style it inherits, and records the colour of each eligible
  //! shape where the effective style changes, or that a change above it forces. The walk keeps
  //! a stack of its own: an assembly's compounds nest as deep as the assembly.
  void Walk (const TopoDS_Shape& theShape, const XCAFPrs_Style& theParentStyle, bool theForce)
  {
    std::vector<WalkFrame> aFrames;
    Visit (theShape, theParentStyle, theForce, aFrames);
    while (!aFrames.empty())
    {
      WalkFrame& aFrame = aFrames.back();
      if (!aFrame.myChildren.More())
      {
        aFrames.pop_back();
        continue;
      }
      const TopoDS_Shape aChild = aFrame.myChildren.Value();
      aFrame.myChildren.Next();
      const XCAFPrs_Style aStyle   = aFrame.myStyle;
      const bool          isForced = aFrame.myIsForced;
      Visit (aChild, aStyle, isForced, aFrames);
    }
  }

  //! Evaluates one shape and, when its sub-shapes are to be walked, opens a frame for them.
  void Visit (const TopoDS_Shape& theShape, const XCAFPrs_Style& theParentStyle, bool theForce, std::vector<WalkFrame>& theFrames)
  {
    myColors.Visited (theShape);
    if (myColors.IsColored (theShape))
    {
      return;
    }
    const TopoDS_TShape* aTShape   = theShape.TShape().get();
    XCAFPrs_Style        aStyle    = theParentStyle;
    bool                 isChanged = false;
    // A styled shape is taken on with the placements of its style's key, which are equal to
    // those the walk composed: what is recorded at and below it then shares the placements the
    // names and styles hold, rather than keeping a copy of its own for every occurrence.
    TopoDS_Shape aShape = theShape;
    if (myStyles.myStyled.count (aTShape) != 0)
    {
      const auto anOwnStyle = myStyles.myStyles.find (theShape);
      if (anOwnStyle != myStyles.myStyles.end())
      {
        aShape.Location (anOwnStyle->first.Location(), Standard_False);
        aStyle = anOwnStyle->second;
        if (!aStyle.IsSetColorCurv() && theParentStyle.IsSetColorCurv())
        {
          aStyle.SetColorCurv (theParentStyle.GetColorCurv());
        }
        if (!aStyle.IsSetColorSurf() && theParentStyle.IsSetColorSurf())
        {
          aStyle.SetColorSurf (theParentStyle.GetColorSurf());
        }
        isChanged = !aStyle.IsEqual (theParentStyle);
      }
    }

    const TopAbs_ShapeEnum aType      = theShape.ShapeType();
    bool                   isEligible = false;
    Quantity_Color         aCandidate;
    if (IsSurfaceType (aType) && aStyle.IsSetColorSurf())
    {
      aCandidate = aStyle.GetColorSurf();
      isEligible = TakesSurfaceColor (aType, mySurfaceType);
    }
    else if (IsCurveType (aType) && aStyle.IsSetColorCurv())
    {
      aCandidate = aStyle.GetColorCurv();
      isEligible = TakesCurveColor (aType, myCurveType);
    }

    bool isForced = isChanged || theForce;
    if (isEligible && isForced)
    {
      myColors.Record (aShape, aCandidate);
      isForced = false;
    }

    if (aType > myLimitType || (!CanRecordBelow (aStyle, isForced) && !HasStyledBelow (aShape)))
    {
      return;
    }
    theFrames.push_back (WalkFrame {TopoDS_Iterator (aShape, Standard_True, Standard_True), aStyle, isForced});
  }

private:
  //! A shape whose TShape is being asked whether a styled TShape is below it.
  struct BelowFrame
  {
    const TopoDS_TShape* myTShape;
    TopoDS_Iterator      myChildren;
    bool                 myIsStyledBelow;
  };

  //! True when a shape below could record the inherited style unchanged: a forced record
  //! passes down until a shape takes it, and only a style with a colour can be taken.
  static bool CanRecordBelow (const XCAFPrs_Style& theStyle, bool theForce)
  {
    return theForce && (theStyle.IsSetColorSurf() || theStyle.IsSetColorCurv());
  }

  //! True when a TShape below the shape's, at any depth, is the TShape of a styled shape.
  //! Each TShape's answer is kept; the search stops at the first styled TShape found.
  bool HasStyledBelow (const TopoDS_Shape& theShape)
  {
    const auto aKnown = myStyledBelow.find (theShape.TShape().get());
    if (aKnown != myStyledBelow.end())
    {
      return aKnown->second;
    }
    std::vector<BelowFrame> aFrames;
    aFrames.push_back (BelowFrame {theShape.TShape().get(), TopoDS_Iterator (theShape, Standard_False, Standard_False), false});
    bool isStyledBelow = false;
    while (!aFrames.empty())
    {
      BelowFrame& aFrame = aFrames.back();
      if (aFrame.myIsStyledBelow || !aFrame.myChildren.More())
      {
        isStyledBelow = aFrame.myIsStyledBelow;
        myStyledBelow.emplace (aFrame.myTShape, isStyledBelow);
        aFrames.pop_back();
        if (!aFrames.empty())
        {
          aFrames.back().myIsStyledBelow = isStyledBelow;
        }
        continue;
      }
      const TopoDS_Shape aChild = aFrame.myChildren.Value();
      aFrame.myChildren.Next();
      if (myStyles.myStyled.count (aChild.TShape().get()) != 0)
      {
        aFrame.myIsStyledBelow = true;
        continue;
      }
      const auto aChildKnown = myStyledBelow.find (aChild.TShape().get());
      if (aChildKnown != myStyledBelow.end())
      {
        aFrame.myIsStyledBelow = aChildKnown->second;
        continue;
      }
      aFrames.push_back (BelowFrame {aChild.TShape().get(), TopoDS_Iterator (aChild, Standard_False, Standard_False), false});
    }
    return isStyledBelow;
  }

private:
  const StyleIndex& myStyles;
  StyledBelow&      myStyledBelow;
  Colors&           myColors;
  TopAbs_ShapeEnum  mySurfaceType;
  TopAbs_ShapeEnum  myCurveType;
  TopAbs_ShapeEnum  myLimitType;
};

//! A part of the walk of one root: the walks from a few sibling shapes, in order, with the
//! style and the force they inherit, or only one shape's own visit, whose sub-shapes are parts
//! of their own.
struct WalkPart
{
  std::vector<TopoDS_Shape> myShapes;
  XCAFPrs_Style             myStyle;
  bool                      myIsForced;
  bool                      myIsVisitOnly;
  BaseXDE_PartColors        myColors;
};

//! Parts are cut from the root's compounds, level by level, until there are this many.
const size_t THE_MIN_PARTS = 256;

//! No more levels of compounds than this are cut.
const int THE_MAX_CUT_LEVELS = 8;

//! Cuts the walk of the root into parts whose walks, one after the other, make the walk of the
//! root: the visit of a compound, then the walks from each of its sub-shapes in order. What is
//! cut depends on the topology only, not on the number of threads.
std::vector<WalkPart> Split (const TopoDS_Shape&      theRoot,
                             const StyleIndex&        theStyles,
                             StyledBelow&             theStyledBelow,
                             const BaseXDE_MapColors& theBefore,
                             TopAbs_ShapeEnum         theSurfaceType,
                             TopAbs_ShapeEnum         theCurveType,
                             TopAbs_ShapeEnum         theLimitType)
{
  std::vector<WalkPart> aParts;
  aParts.push_back (WalkPart {{theRoot}, XCAFPrs_Style(), true, false, BaseXDE_PartColors (theBefore)});
  std::vector<WalkFrame> aFrames;
  for (int aLevel = 0; aLevel < THE_MAX_CUT_LEVELS && aParts.size() < THE_MIN_PARTS; ++aLevel)
  {
    std::vector<WalkPart> aCut;
    bool                  isCut = false;
    for (WalkPart& aPart : aParts)
    {
      if (aPart.myIsVisitOnly || aPart.myShapes.size() != 1 || aPart.myShapes.front().ShapeType() != TopAbs_COMPOUND)
      {
        aCut.push_back (std::move (aPart));
        continue;
      }
      isCut               = true;
      aPart.myIsVisitOnly = true;
      ColorWalk<BaseXDE_PartColors> (theStyles, theStyledBelow, aPart.myColors, theSurfaceType, theCurveType, theLimitType)
        .Visit (aPart.myShapes.front(), aPart.myStyle, aPart.myIsForced, aFrames);
      aCut.push_back (std::move (aPart));
      if (aFrames.empty())
      {
        continue;
      }
      // The sub-shapes are taken a few at a time, so that a compound of very many makes no more
      // than about THE_MIN_PARTS parts.
      WalkFrame&                aFrame = aFrames.back();
      std::vector<TopoDS_Shape> aChildren;
      for (; aFrame.myChildren.More(); aFrame.myChildren.Next())
      {
        aChildren.push_back (aFrame.myChildren.Value());
      }
      const size_t aGroup = std::max<size_t> (1, aChildren.size() / THE_MIN_PARTS);
      for (size_t aFirst = 0; aFirst < aChildren.size(); aFirst += aGroup)
      {
        const auto aBegin = aChildren.begin() + static_cast<std::ptrdiff_t> (aFirst);
        const auto anEnd  = aChildren.begin() + static_cast<std::ptrdiff_t> (std::min (aChildren.size(), aFirst + aGroup));
        aCut.push_back (WalkPart {std::vector<TopoDS_Shape> (aBegin, anEnd), aFrame.myStyle, aFrame.myIsForced, false,
                                  BaseXDE_PartColors (theBefore)});
      }
      aFrames.clear();
    }
    aParts.swap (aCut);
    if (!isCut)
    {
      break;
    }
  }
  return aParts;
}

//! True when a shape was asked about by two parts: from there, their walks might depend on
//! each other. Each part's hashes are distinct and sorted; equal hashes of distinct shapes
//! only make this answer true without need.
bool IsAskedTwice (std::vector<WalkPart>& theParts)
{
  std::vector<BaseXDE_ShapeHash>              aHashes;
  std::vector<std::vector<BaseXDE_ShapeHash>> aVisits (theParts.size());
  Base_Parallel::ForEachIndex (theParts.size(), [&theParts, &aVisits] (size_t theIndex, size_t) {
    aVisits[theIndex] = theParts[theIndex].myColors.TakeVisits();
  });
  size_t aTotal = 0;
  for (const std::vector<BaseXDE_ShapeHash>& aPart : aVisits)
  {
    aTotal += aPart.size();
  }
  aHashes.reserve (aTotal);
  for (std::vector<BaseXDE_ShapeHash>& aPart : aVisits)
  {
    aHashes.insert (aHashes.end(), aPart.begin(), aPart.end());
    std::vector<BaseXDE_ShapeHash>().swap (aPart);
  }
  Base_Parallel::Sort (aHashes);
  return std::adjacent_find (aHashes.begin(), aHashes.end()) != aHashes.end();
}

//! Walks the parts of the root on the cores and writes their colours into the map in the
//! order of the parts. False, with the map unchanged, when two parts asked about one shape.
bool PropagateInParts (const TopoDS_Shape& theRoot,
                       const StyleIndex&   theStyles,
                       BaseXDE_MapColors&  theColors,
                       TopAbs_ShapeEnum    theSurfaceType,
                       TopAbs_ShapeEnum    theCurveType,
                       TopAbs_ShapeEnum    theLimitType)
{
  std::vector<StyledBelow> aStyledBelow (Base_Parallel::Slots());
  std::vector<WalkPart>    aParts =
    Split (theRoot, theStyles, aStyledBelow.front(), theColors, theSurfaceType, theCurveType, theLimitType);
  if (aParts.size() < 2)
  {
    return false;
  }
  Base_Parallel::ForEachIndex (aParts.size(), [&] (size_t theIndex, size_t theSlot) {
    WalkPart& aPart = aParts[theIndex];
    if (!aPart.myIsVisitOnly)
    {
      ColorWalk<BaseXDE_PartColors> aWalk (theStyles, aStyledBelow[theSlot], aPart.myColors, theSurfaceType, theCurveType,
                                           theLimitType);
      for (const TopoDS_Shape& aShape : aPart.myShapes)
      {
        aWalk.Walk (aShape, aPart.myStyle, aPart.myIsForced);
      }
    }
  });
  if (IsAskedTwice (aParts))
  {
    return false;
  }
  size_t aRecorded = 0;
  for (const WalkPart& aPart : aParts)
  {
    aRecorded += aPart.myColors.Recorded();
  }
  theColors.Reserve (aRecorded);
  for (WalkPart& aPart : aParts)
  {
    aPart.myColors.MoveTo (theColors);
  }
  // What the parts hold is let go on the cores too: each holds a reference of its own to
  // every shape it recorded.
  Base_Parallel::ForEachIndex (aParts.size(), [&aParts] (size_t theIndex, size_t) {
    std::vector<TopoDS_Shape>().swap (aParts[theIndex].myShapes);
    aParts[theIndex].myColors.Release();
  });
  return true;
}

} // namespace

class BaseXDE_ColorWalk::Impl
{
public:
  Impl (BaseXDE_ShapeColorMap& theColors,
        TopAbs_ShapeEnum       theSurfaceType,
        TopAbs_ShapeEnum       theCurveType,
        TopAbs_ShapeEnum       theLimitType)
  : myColors (theColors),
    mySurfaceType (theSurfaceType),
    myCurveType (theCurveType),
    myLimitType (theLimitType)
  {
  }

  void Propagate (const TopoDS_Shape& theRoot, const BaseXDE_ShapeStyleMap& theStyles)
  {
    if (theRoot.IsNull())
    {
      return;
    }
    const StyleIndex aStyles (theStyles);
    // The parts' walks depend on each other only through a shape that more than one of them
    // asks about (the first to record it stops the others there); without one, their colours
    // in the order of the parts are the colours of the walk in one piece. With one, the walk
    // is made again in one piece.
    if (PropagateInParts (theRoot, aStyles, myColors, mySurfaceType, myCurveType, myLimitType))
    {
      return;
    }
    StyledBelow aStyledBelow;
    ColorWalk<BaseXDE_MapColors> (aStyles, aStyledBelow, myColors, mySurfaceType, myCurveType, myLimitType)
      .Walk (theRoot, XCAFPrs_Style(), true);
  }

private:
  BaseXDE_MapColors myColors;
  TopAbs_ShapeEnum  mySurfaceType;
  TopAbs_ShapeEnum  myCurveType;
  TopAbs_ShapeEnum  myLimitType;
};

BaseXDE_ColorWalk::BaseXDE_ColorWalk (BaseXDE_ShapeColorMap& theColors,
                                      TopAbs_ShapeEnum       theSurfaceType,
                                      TopAbs_ShapeEnum       theCurveType,
                                      TopAbs_ShapeEnum       theLimitType)
: myImpl (new Impl (theColors, theSurfaceType, theCurveType, theLimitType))
{
}

BaseXDE_ColorWalk::~BaseXDE_ColorWalk() = default;

void BaseXDE_ColorWalk::Propagate (const TopoDS_Shape& theRoot, const BaseXDE_ShapeStyleMap& theStyles)
{
  myImpl->Propagate (theRoot, theStyles);
}

} // namespace internal
} // namespace quorin
