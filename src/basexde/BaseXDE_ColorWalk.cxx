// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_ColorWalk.hxx>

#include <Quantity_Color.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFPrs_Style.hxx>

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

//! Hashes TShapes by address; local to this file like the sets it serves.
struct TShapeHash
{
  size_t operator() (const TopoDS_TShape* theTShape) const noexcept { return std::hash<const void*>() (theTShape); }
};

using TShapeSet = std::unordered_set<const TopoDS_TShape*, TShapeHash>;

//! Propagates the recorded styles of one root down its topology into the colour map.
//!
//! A located shape can only be a key of a map when its TShape is the TShape of one of the
//! keys, whatever the location; so the walk tests TShapes first, which costs a pointer hash,
//! and hashes the location only for the few shapes that may match. Below a shape with no
//! styled TShape anywhere beneath it, the style no longer changes; unless a forced record of
//! a colour is still passing down, nothing there is recorded, so it is not walked at all.
class ColorWalk
{
public:
  ColorWalk (const BaseXDE_ShapeStyleMap& theStyles,
             BaseXDE_ShapeColorMap&       theColors,
             TopAbs_ShapeEnum             theSurfaceType,
             TopAbs_ShapeEnum             theCurveType,
             TopAbs_ShapeEnum             theLimitType)
  : myStyles (theStyles),
    myColors (theColors),
    mySurfaceType (theSurfaceType),
    myCurveType (theCurveType),
    myLimitType (theLimitType)
  {
    for (const auto& anEntry : theStyles)
    {
      myStyled.insert (anEntry.first.TShape().get());
    }
    for (const auto& anEntry : theColors)
    {
      myColored.insert (anEntry.first.TShape().get());
    }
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
      const XCAFPrs_Style aStyle  = aFrame.myStyle;
      const bool          isForced = aFrame.myIsForced;
      Visit (aChild, aStyle, isForced, aFrames);
    }
  }

private:
  //! A shape whose sub-shapes are being walked, with the style and the force they inherit.
  struct WalkFrame
  {
    TopoDS_Iterator myChildren;
    XCAFPrs_Style   myStyle;
    bool            myIsForced;
  };

  //! A shape whose TShape is being asked whether a styled TShape is below it.
  struct BelowFrame
  {
    const TopoDS_TShape* myTShape;
    TopoDS_Iterator      myChildren;
    bool                 myIsStyledBelow;
  };

  //! Evaluates one shape and, when its sub-shapes are to be walked, opens a frame for them.
  void Visit (const TopoDS_Shape&     theShape,
              const XCAFPrs_Style&    theParentStyle,
              bool                    theForce,
              std::vector<WalkFrame>& theFrames)
  {
    const TopoDS_TShape* aTShape = theShape.TShape().get();
    if (myColored.count (aTShape) != 0 && myColors.find (theShape) != myColors.end())
    {
      return;
    }
    XCAFPrs_Style aStyle    = theParentStyle;
    bool          isChanged = false;
    // A styled shape is taken on with the placements of its style's key, which are equal to
    // those the walk composed: what is recorded at and below it then shares the placements the
    // names and styles hold, rather than keeping a copy of its own for every occurrence.
    TopoDS_Shape aShape = theShape;
    if (myStyled.count (aTShape) != 0)
    {
      const auto anOwnStyle = myStyles.find (theShape);
      if (anOwnStyle != myStyles.end())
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

    const TopAbs_ShapeEnum aType = theShape.ShapeType();
    bool           isEligible = false;
    Quantity_Color aCandidate;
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
      myColors.emplace (aShape, aCandidate);
      myColored.insert (aTShape);
      isForced = false;
    }

    if (aType > myLimitType || (!CanRecordBelow (aStyle, isForced) && !HasStyledBelow (aShape)))
    {
      return;
    }
    theFrames.push_back (WalkFrame{TopoDS_Iterator (aShape, Standard_True, Standard_True), aStyle, isForced});
  }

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
    aFrames.push_back (BelowFrame{theShape.TShape().get(), TopoDS_Iterator (theShape, Standard_False, Standard_False), false});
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
      if (myStyled.count (aChild.TShape().get()) != 0)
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
      aFrames.push_back (BelowFrame{aChild.TShape().get(), TopoDS_Iterator (aChild, Standard_False, Standard_False), false});
    }
    return isStyledBelow;
  }

private:
  const BaseXDE_ShapeStyleMap& myStyles;
  BaseXDE_ShapeColorMap&       myColors;
  TopAbs_ShapeEnum             mySurfaceType;
  TopAbs_ShapeEnum             myCurveType;
  TopAbs_ShapeEnum             myLimitType;
  TShapeSet                    myStyled;   //!< TShapes of the styled shapes
  TShapeSet                    myColored;  //!< TShapes of the shapes in the colour map
  std::unordered_map<const TopoDS_TShape*, bool, TShapeHash> myStyledBelow;
};

} // namespace

void BaseXDE_ColorWalk::Propagate (const TopoDS_Shape&          theRoot,
                                   const BaseXDE_ShapeStyleMap& theStyles,
                                   BaseXDE_ShapeColorMap&       theColors,
                                   TopAbs_ShapeEnum             theSurfaceType,
                                   TopAbs_ShapeEnum             theCurveType,
                                   TopAbs_ShapeEnum             theLimitType)
{
  if (theRoot.IsNull())
  {
    return;
  }
  ColorWalk (theStyles, theColors, theSurfaceType, theCurveType, theLimitType).Walk (theRoot, XCAFPrs_Style(), true);
}

} // namespace internal
} // namespace quorin
