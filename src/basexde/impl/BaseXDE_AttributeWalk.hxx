// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_AttributeWalk_HeaderFile
#define BaseXDE_AttributeWalk_HeaderFile

// Private to the library.

#include <BaseXDE_ShapeMaps.hxx>

#include <Standard_Handle.hxx>

#include <functional>
#include <memory>

class TDF_Label;
class TopLoc_Location;
class XCAFDoc_LayerTool;

namespace quorin {
namespace internal {

//! The label walk of the attribute queries: collects, for every located shape under a
//! label, the style and the name that the labels along the way give it (components, their
//! styled occurrences, the referred shapes and their sub-shape labels), in the frame of the
//! label. A label met again, through another occurrence, is walked again with its new
//! placement, but what it contributes is read from the document only once per walk, so one
//! walk serves all roots of a query.
class BaseXDE_AttributeWalk
{
public:
  //! @param[in] theLayerTool  the document's layer tool, for the layers that hide labels
  explicit BaseXDE_AttributeWalk (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool);

  ~BaseXDE_AttributeWalk();

  BaseXDE_AttributeWalk (const BaseXDE_AttributeWalk&)            = delete;
  BaseXDE_AttributeWalk& operator= (const BaseXDE_AttributeWalk&) = delete;

  //! Walks the label. A label met again below itself, through a reference cycle of a
  //! malformed document, is not walked again: the reference that closes the cycle leads
  //! nowhere, as it does in an imported model.
  //! @param[in]    theLabel     the label to start from
  //! @param[in]    theLocation  its placement
  //! @param[inout] theStyles    receives the styles, keyed by located shape
  //! @param[inout] theNames     receives the names, keyed by located shape
  void Collect (const TDF_Label&       theLabel,
                const TopLoc_Location& theLocation,
                BaseXDE_ShapeStyleMap& theStyles,
                BaseXDE_ShapeNameMap&  theNames);

  //! The same, running theWithStyles once the styles are all collected, at the same time as
  //! the names are written; returns when both are done. theWithStyles must not touch the
  //! names.
  //! @param[in] theWithStyles  what to do with the styles
  void Collect (const TDF_Label&             theLabel,
                const TopLoc_Location&       theLocation,
                BaseXDE_ShapeStyleMap&       theStyles,
                BaseXDE_ShapeNameMap&        theNames,
                const std::function<void()>& theWithStyles);

private:
  class Impl;
  std::unique_ptr<Impl> myImpl;
};

} // namespace internal
} // namespace quorin

#endif
