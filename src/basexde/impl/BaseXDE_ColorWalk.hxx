// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_ColorWalk_HeaderFile
#define BaseXDE_ColorWalk_HeaderFile

// Private to the library.

#include <BaseXDE_ShapeMaps.hxx>

#include <TopAbs_ShapeEnum.hxx>

class TopoDS_Shape;

namespace quorin {
namespace internal {

//! The topology walk of the attribute queries: propagates the styles that the label walk
//! recorded for one root down the root's topology into the colour map, which stays sparse:
//! a shape gets an entry only where its effective colour changes along the topology.
class BaseXDE_ColorWalk
{
public:
  //! Walks the root's shape.
  //! @param[in]    theRoot         the root's shape, located in its own frame
  //! @param[in]    theStyles       the styles the label walk recorded under the root
  //! @param[inout] theColors       receives the colours
  //! @param[in]    theSurfaceType  the shape type that takes surface colours; TopAbs_SHAPE for all
  //! @param[in]    theCurveType    the shape type that takes curve colours; TopAbs_SHAPE for all
  //! @param[in]    theLimitType    the deepest shape type walked
  static void Propagate (const TopoDS_Shape&          theRoot,
                         const BaseXDE_ShapeStyleMap& theStyles,
                         BaseXDE_ShapeColorMap&       theColors,
                         TopAbs_ShapeEnum             theSurfaceType,
                         TopAbs_ShapeEnum             theCurveType,
                         TopAbs_ShapeEnum             theLimitType);

  BaseXDE_ColorWalk() = delete;
};

} // namespace internal
} // namespace quorin

#endif
