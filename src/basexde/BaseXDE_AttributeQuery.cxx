// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_AttributeQuery.hxx>

#include <impl/BaseXDE_AttributeWalk.hxx>
#include <impl/BaseXDE_ColorWalk.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>

#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>

namespace quorin {
namespace internal {

void BaseXDE_AttributeQuery::CollectExplicit (const TDF_Label&                              theLabel,
                                              const TopLoc_Location&                        theLocation,
                                              const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                                              BaseXDE_ShapeStyleMap&                        theStyles,
                                              BaseXDE_ShapeNameMap&                         theNames)
{
  BaseXDE_AttributeWalk (theLayerTool).Collect (theLabel, theLocation, theStyles, theNames);
}

bool BaseXDE_AttributeQuery::Collect (const opencascade::handle<TDocStd_Document>& theDoc,
                                      const NCollection_Sequence<TDF_Label>&       theRoots,
                                      BaseXDE_ShapeColorMap&                       theColors,
                                      BaseXDE_ShapeNameMap&                        theNames,
                                      TopAbs_ShapeEnum                             theSurfaceType,
                                      TopAbs_ShapeEnum                             theCurveType,
                                      TopAbs_ShapeEnum                             theLimitType)
{
  if (theDoc.IsNull())
  {
    return false;
  }
  // One walk for all roots: what a label contributes is read once for the whole query.
  BaseXDE_AttributeWalk aWalk (XCAFDoc_DocumentTool::LayerTool (theDoc->Main()));
  BaseXDE_ColorWalk     aColorWalk (theColors, theSurfaceType, theCurveType, theLimitType);
  bool                  isCollected = false;
  for (NCollection_Sequence<TDF_Label>::Iterator anIter (theRoots); anIter.More(); anIter.Next())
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
