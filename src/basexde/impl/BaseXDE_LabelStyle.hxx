// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_LabelStyle_HeaderFile
#define BaseXDE_LabelStyle_HeaderFile

// Private to the library.

#include <Standard_Handle.hxx>
#include <XCAFPrs_Style.hxx>

#include <memory>

class TDF_Label;
class XCAFDoc_LayerTool;

namespace quorin {
namespace internal {

//! Whether the layers of a document are hidden, by layer name. Finding a layer by its name
//! scans the layer table, so each name is looked up once per query; the document does not
//! change during one.
class BaseXDE_LayerVisibility
{
public:
  //! @param[in] theLayerTool  the document's layer tool
  explicit BaseXDE_LayerVisibility (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool);

  ~BaseXDE_LayerVisibility();

  BaseXDE_LayerVisibility (const BaseXDE_LayerVisibility&)            = delete;
  BaseXDE_LayerVisibility& operator= (const BaseXDE_LayerVisibility&) = delete;

  //! True when the label is on at least one layer and every one of its layers is hidden.
  bool IsOnHiddenLayersOnly (const TDF_Label& theLabel);

private:
  // The map of names stays in the source file, so that its code is not exported.
  class Impl;
  std::unique_ptr<Impl> myImpl;
};

//! The styles that labels set on their shapes.
class BaseXDE_LabelStyle
{
public:
  //! The style of a label without its layers: invisible when the colour tool hides the label,
  //! else its colours: the generic colour for surfaces and curves, then the surface and curve
  //! colours over it.
  static XCAFPrs_Style Own (const TDF_Label& theLabel);

  //! The style of a label with its layers: invisible when all its layers are hidden, else Own().
  static XCAFPrs_Style WithLayers (const TDF_Label& theLabel, BaseXDE_LayerVisibility& theLayers);

  BaseXDE_LabelStyle() = delete;
};

} // namespace internal
} // namespace quorin

#endif
