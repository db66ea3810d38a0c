// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_AttributeQuery_HeaderFile
#define BaseXDE_AttributeQuery_HeaderFile

// Private to the library.

#include <BaseXDE_ShapeMaps.hxx>

#include <NCollection_Sequence.hxx>
#include <Standard_Handle.hxx>
#include <TDF_Label.hxx>
#include <TopAbs_ShapeEnum.hxx>

class TDocStd_Document;
class TopLoc_Location;
class XCAFDoc_LayerTool;

namespace quorin {
namespace internal {

//! The attribute query of BaseXDE_DocModelImpl: the effective colours and the names of the
//! located shapes under roots of a document.
class BaseXDE_AttributeQuery
{
public:
  //! Collects the colours and names of the shapes under the roots, each in its own frame, as
  //! BaseXDE_DocModelImpl::ShapeAttributes() documents it.
  //! @param[in]     theDoc          the document; null collects nothing
  //! @param[in]     theRoots        the root labels, in order
  //! @param[in,out] theColors       receives colours; entries already there stay
  //! @param[in,out] theNames        receives names; entries already there stay unless replaced
  //! @param[in]     theSurfaceType  the shapes that take surface colours
  //! @param[in]     theCurveType    the shapes that take curve colours
  //! @param[in]     theLimitType    the deepest shape type whose sub-shapes are visited
  //! @return true when a style or a new name was collected for at least one root
  static bool Collect (const opencascade::handle<TDocStd_Document>& theDoc,
                       const NCollection_Sequence<TDF_Label>&       theRoots,
                       BaseXDE_ShapeColorMap&                       theColors,
                       BaseXDE_ShapeNameMap&                        theNames,
                       TopAbs_ShapeEnum                             theSurfaceType,
                       TopAbs_ShapeEnum                             theCurveType,
                       TopAbs_ShapeEnum                             theLimitType);

  //! Records the styles and names set explicitly on the labels under the label, as
  //! BaseXDE_DocModelImpl::CollectAttributes() documents it.
  //! @param[in]     theLabel      the label to walk
  //! @param[in]     theLocation   placement of the label's frame in the root frame
  //! @param[in]     theLayerTool  the document's layer tool
  //! @param[in,out] theStyles     receives the non-empty styles
  //! @param[in,out] theNames      receives the names
  static void CollectExplicit (const TDF_Label&                              theLabel,
                               const TopLoc_Location&                        theLocation,
                               const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                               BaseXDE_ShapeStyleMap&                        theStyles,
                               BaseXDE_ShapeNameMap&                         theNames);

  BaseXDE_AttributeQuery() = delete;
};

} // namespace internal
} // namespace quorin

#endif
