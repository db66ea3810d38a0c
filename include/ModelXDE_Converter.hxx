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

  ModelXDE_Converter() = delete;
};

} // namespace quorin

#endif
