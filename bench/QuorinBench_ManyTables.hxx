// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_ManyTables_HeaderFile
#define QuorinBench_ManyTables_HeaderFile

#include <ModelData_Model.hxx>

#include <Standard_Handle.hxx>

#include <cstddef>

class TDocStd_Document;

namespace quorin {
namespace bench {

//! Models whose export fills a large document table: one part per layer, each layer of its
//! own name, or one part per colour, each of a distinct colour; and the same tables filled
//! through the XCAFDoc tools' by-name and by-value setters, which search the table at every
//! call.
class QuorinBench_ManyTables
{
public:
  //! A model of the given number of parts, each on a layer of its own name.
  static ModelData_Model LayerModel (size_t theLayers);

  //! A model of the given number of parts, each of a colour no other has.
  static ModelData_Model ColorModel (size_t theColors);

  //! Adds the layers of LayerModel() to the document's layer table by name, each holding a
  //! new label, as XCAFDoc_LayerTool::SetLayer() by name does.
  //! @return the number of layer labels in the table afterwards
  static size_t AddLayersByName (const opencascade::handle<TDocStd_Document>& theDoc, size_t theLayers);

  //! Colours new labels with the colours of ColorModel() through
  //! XCAFDoc_ColorTool::SetColor() by value.
  //! @return the number of colours in the table afterwards
  static size_t SetColorsByValue (const opencascade::handle<TDocStd_Document>& theDoc, size_t theColors);

  //! The number of layers, and of colours, in the document's tables.
  static size_t Layers (const opencascade::handle<TDocStd_Document>& theDoc);
  static size_t Colors (const opencascade::handle<TDocStd_Document>& theDoc);

  QuorinBench_ManyTables() = delete;
};

} // namespace bench
} // namespace quorin

#endif
