// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_ColorWalk_HeaderFile
#define BaseXDE_ColorWalk_HeaderFile

// Private to the library.

#include <BaseXDE_ShapeMaps.hxx>

#include <TopAbs_ShapeEnum.hxx>

#include <memory>

class TopoDS_Shape;

namespace quorin {
namespace internal {

//! The topology walk of the attribute queries: propagates the styles that the label walk
//! recorded for each root down the root's topology into the colour map, which stays sparse:
//! a shape gets an entry only where its effective colour changes along the topology. One
//! walk serves the roots of a query in turn; the colour map must not change otherwise
//! meanwhile.
class BaseXDE_ColorWalk
{
public:
  //! @param[inout] theColors       receives the colours; what it holds already stops the walks there
  //! @param[in]    theSurfaceType  the shape type that takes surface colours; TopAbs_SHAPE for all
  //! @param[in]    theCurveType    the shape type that takes curve colours; TopAbs_SHAPE for all
  //! @param[in]    theLimitType    the deepest shape type walked
  BaseXDE_ColorWalk (BaseXDE_ShapeColorMap& theColors,
                     TopAbs_ShapeEnum       theSurfaceType,
                     TopAbs_ShapeEnum       theCurveType,
                     TopAbs_ShapeEnum       theLimitType);

  ~BaseXDE_ColorWalk();

  BaseXDE_ColorWalk (const BaseXDE_ColorWalk&)            = delete;
  BaseXDE_ColorWalk& operator= (const BaseXDE_ColorWalk&) = delete;

  //! Walks the root's shape. Large topologies are walked in parts on the cores; the colours
  //! are those of the walk in one piece, whatever the number of threads.
  //! @param[in] theRoot    the root's shape, located in its own frame
  //! @param[in] theStyles  the styles the label walk recorded under the root
  void Propagate (const TopoDS_Shape& theRoot, const BaseXDE_ShapeStyleMap& theStyles);

private:
  class Impl;
  std::unique_ptr<Impl> myImpl;
};

} // namespace internal
} // namespace quorin

#endif
