// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_Converter_HeaderFile
#define ModelXDE_Converter_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <Standard_Handle.hxx>

class TDocStd_Document;

namespace quorin {

class ModelData_Model;

//! Conversions between models and XCAF documents.
class ModelXDE_Converter
{
public:
  //! Writes the model into the document: one shape label per distinct part with a B-rep
  //! and per distinct assembly, one component label per instance, names, generic colours
  //! and layers. What the document held before stays; nothing is looked up or replaced.
  //! @param[in] theModel  the model to write
  //! @param[in] theDoc    the target XCAF document
  //! @return false, writing nothing, when theDoc is null or not an XCAF document;
  //!         true once the whole model is written
  QuorinXDE_EXPORT static bool Convert (const ModelData_Model&                       theModel,
                                        const opencascade::handle<TDocStd_Document>& theDoc);

  //! Reads the document into the model: the document's layers, then one element per
  //! distinct assembly, component and part label of the assembly graph under its free
  //! shapes, with names, colours, transformations, layers, B-rep and the names and colours of
  //! sub-shapes. A part or sub-assembly used several times becomes one shared element.
  //! @param[in] theDoc    the source XCAF document
  //! @param[in] theModel  the model to build into; what it held before stays
  //! @return false, leaving the model unchanged, when theDoc is null; true otherwise
  QuorinXDE_EXPORT static bool Convert (const opencascade::handle<TDocStd_Document>& theDoc,
                                        ModelData_Model&                             theModel);

  ModelXDE_Converter() = delete;
};

} // namespace quorin

#endif
