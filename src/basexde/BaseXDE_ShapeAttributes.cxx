// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocModelImpl.hxx>

#include <impl/BaseXDE_AttributeWalk.hxx>
#include <impl/BaseXDE_ColorWalk.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>

#include <NCollection_Sequence.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_DocumentTool.hxx>

namespace quorin {
namespace internal {

void BaseXDE_DocModelImpl::CollectAttributes (const TDF_Label&                              theLabel,
                                              const TopLoc_Location&                        theLocation,
                                              const opencascade::handle<XCAFDoc_ShapeTool>&,
                                              const opencascade::handle<XCAFDoc_ColorTool>&,
                                              const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                                              BaseXDE_ShapeStyleMap&                        theStyles,
                                              BaseXDE_ShapeNameMap&                         theNames) const
{
  BaseXDE_AttributeWalk (theLayerTool).Collect (theLabel, theLocation, theStyles, theNames);
}

bool BaseXDE_DocModelImpl::ShapeAttributes (BaseXDE_ShapeColorMap& theColors,
                                            BaseXDE_ShapeNameMap&  theNames,
                                            bool                   theVisibleOnly,
                                            TopAbs_ShapeEnum       theSurfaceType,
                                            TopAbs_ShapeEnum       theCurveType,
                                            TopAbs_ShapeEnum       theLimitType) const
{
  NCollection_Sequence<TDF_Label> aRoots (NCollection_BaseAllocator::CommonBaseAllocator());
  Roots (myDocument, aRoots, theVisibleOnly);
  return ShapeAttributes (aRoots, theColors, theNames, theSurfaceType, theCurveType, theLimitType);
}

bool BaseXDE_DocModelImpl::ShapeAttributes (const NCollection_Sequence<TDF_Label>& theLabels,
                                            BaseXDE_ShapeColorMap&                 theColors,
                                            BaseXDE_ShapeNameMap&                  theNames,
                                            TopAbs_ShapeEnum                       theSurfaceType,
                                            TopAbs_ShapeEnum                       theCurveType,
                                            TopAbs_ShapeEnum                       theLimitType) const
{
  if (myDocument.IsNull())
  {
    return false;
  }
  // One walk for all roots: what a label contributes is read once for the whole query.
  BaseXDE_AttributeWalk aWalk (XCAFDoc_DocumentTool::LayerTool (myDocument->Main()));
  BaseXDE_ColorWalk     aColorWalk (theColors, theSurfaceType, theCurveType, theLimitType);
  bool isCollected = false;
  for (NCollection_Sequence<TDF_Label>::Iterator anIter (theLabels); anIter.More(); anIter.Next())
  {
    const TDF_Label&      aRoot = anIter.Value();
    BaseXDE_ShapeStyleMap aStyles;
    const size_t          aNamesBefore = theNames.size();
    // The colours are propagated while the names are still being written.
    aWalk.Collect (aRoot, TopLoc_Location(), aStyles, theNames, [&aRoot, &aStyles, &aColorWalk] {
      TopoDS_Shape aShape;
      if (BaseXDE_LabelQuery::GetShape (aRoot, aShape))
      {
        aColorWalk.Propagate (aShape, aStyles);
      }
    });
    if (!aStyles.empty() || theNames.size() != aNamesBefore)
    {
      isCollected = true;
    }
  }
  return isCollected;
}

} // namespace internal
} // namespace quorin
