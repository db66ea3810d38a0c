// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_LayerVisibility_HeaderFile
#define BaseXDE_LayerVisibility_HeaderFile

// Private to the library.

#include <Standard_Handle.hxx>

#include <memory>

class TDF_Label;
class XCAFDoc_LayerTool;

namespace quorin {
namespace internal {

//! The two rules by which hidden layers hide what is on them. They differ, and each keeps
//! the answer its callers have always given:
//! - the root rule (HidesRoot()), for the roots a query of visible roots leaves out: a root
//!   is hidden when one of its layers is hidden; a root without layers of its own takes
//!   those of the shape it refers to;
//! - the style rule (HidesStyle()), for the style a label gives its shape: the label is
//!   hidden when it is on at least one layer and every one of its layers is hidden. Layers
//!   are found by name, as Open CASCADE's presentation styles find them.
//! The style rule looks each layer name up once per helper, since finding a layer by name
//! scans the layer table; the document must not change while a helper is in use.
class BaseXDE_LayerVisibility
{
public:
  //! @param[in] theLayerTool  the document's layer tool
  explicit BaseXDE_LayerVisibility (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool);

  ~BaseXDE_LayerVisibility();

  BaseXDE_LayerVisibility (const BaseXDE_LayerVisibility&)            = delete;
  BaseXDE_LayerVisibility& operator= (const BaseXDE_LayerVisibility&) = delete;

  //! The root rule: true when one of the root's layers is hidden, its own layers or, when it
  //! has none, those of the shape it refers to.
  bool HidesRoot (const TDF_Label& theRoot) const;

  //! The style rule: true when the label is on at least one layer and every one of its layers,
  //! found by name, is hidden.
  bool HidesStyle (const TDF_Label& theLabel);

private:
  // The table of layer names and what it needs stay in the source file.
  class Impl;
  std::unique_ptr<Impl> myImpl;
};

} // namespace internal
} // namespace quorin

#endif
