// Copyright (c) QuorinXDE developers.

#include <ModelXDE_Converter.hxx>

#include <BaseXDE_DocumentVisitorApplier.hxx>
#include <ModelXDE_DocumentConverter.hxx>
#include <ModelXDE_DocumentVisitorWithConverter.hxx>

#include <ModelData_Model.hxx>

#include <TDocStd_Document.hxx>

namespace quorin {

bool ModelXDE_Converter::Convert (const opencascade::handle<TDocStd_Document>& theDoc, ModelData_Model& theModel)
{
  return Convert (theDoc, theModel, ModelXDE_ConversionParameters::Classic());
}

bool ModelXDE_Converter::Convert (const opencascade::handle<TDocStd_Document>& theDoc,
                                  ModelData_Model&                             theModel,
                                  const ModelXDE_ConversionParameters&         theParameters)
{
  if (theDoc.IsNull())
  {
    return false;
  }
  internal::ModelXDE_DocumentConverter            aConverter (theDoc, theModel, theParameters);
  internal::ModelXDE_DocumentVisitorWithConverter aVisitor (aConverter);
  internal::BaseXDE_DocumentVisitorApplier::Accept (aVisitor, theDoc, false);
  aVisitor.ConvertStyledOccurrences();
  return true;
}

} // namespace quorin
