// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_LabelStyle_HeaderFile
#define BaseXDE_LabelStyle_HeaderFile

// Private to the library.

#include <XCAFPrs_Style.hxx>

class TDF_Label;

namespace quorin {
namespace internal {

class BaseXDE_LayerVisibility;

//! The styles that labels set on their shapes.
class BaseXDE_LabelStyle
{
public:
  //! The style of a label without its layers: invisible when the colour tool hides the label,
  //! else its colours: the generic colour for surfaces and curves, then the surface and curve
  //! colours over it.
  static XCAFPrs_Style Own (const TDF_Label& theLabel);

  //! The style of a label with its layers: invisible when the style rule of its layers hides
  //! it (BaseXDE_LayerVisibility::HidesStyle()), else Own().
  static XCAFPrs_Style WithLayers (const TDF_Label& theLabel, BaseXDE_LayerVisibility& theLayers);

  BaseXDE_LabelStyle() = delete;
};

} // namespace internal
} // namespace quorin

#endif
