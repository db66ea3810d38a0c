// Copyright (c) QuorinXDE developers.

#include <impl/ModelXDE_LabelWriter.hxx>

#include <impl/ModelXDE_DocumentTables.hxx>

#include <Base_UTF16String.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_Color.hxx>

#include <Quantity_Color.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDataStd_UAttribute.hxx>
#include <TNaming_Builder.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace quorin {
namespace internal {

namespace {

//! A colour component as the sRGB setter accepts it: Open CASCADE throws for a value outside
//! [0, 1], so a slightly out-of-range model value is clamped and a NaN counts as 0.
Standard_Real UnitComponent (float theValue)
{
  if (!(theValue > 0.0f))
  {
    return 0.0;
  }
  return theValue < 1.0f ? static_cast<Standard_Real> (theValue) : 1.0;
}

} // namespace

void ModelXDE_LabelWriter::SetName (const Base_UTF16String&              theName,
                                    const TDF_Label&                     theLabel,
                                    const ModelXDE_ConversionParameters& theParameters)
{
  if (!theName.IsEmpty())
  {
    TDataStd_Name::Set (theLabel, theName.ToExtendedString());
  }
  else if (!theParameters.KeepEmptyNames)
  {
    TDataStd_Name::Set (theLabel, TCollection_ExtendedString ("unnamed", Standard_False));
  }
}

void ModelXDE_LabelWriter::SetColor (const ModelData_Appearance&                   theAppearance,
                                     const TDF_Label&                              theLabel,
                                     const opencascade::handle<XCAFDoc_ColorTool>& theColorTool,
                                     ModelXDE_ColorTable&                          theColors,
                                     const ModelXDE_ConversionParameters&          theParameters)
{
  ModelData_Color aColor (0.0f, 0.0f, 0.0f, 1.0f);
  if (theAppearance.IsNull() || !theAppearance.ToColor (aColor))
  {
    return;
  }
  Quantity_Color anOCCColor;
  anOCCColor.SetValues (UnitComponent (aColor.R()), UnitComponent (aColor.G()), UnitComponent (aColor.B()), Quantity_TOC_sRGB);
  // Without alpha the colour is opaque, as the tool's setter of a colour without alpha makes it.
  const float anAlpha = theParameters.TransferAlpha ? static_cast<float> (UnitComponent (aColor.A())) : 1.0f;
  theColorTool->SetColor (theLabel, theColors.Label (Quantity_ColorRGBA (anOCCColor, anAlpha)), XCAFDoc_ColorGen);
}

void ModelXDE_LabelWriter::SetVisibility (bool                                 theIsVisible,
                                          const TDF_Label&                     theLabel,
                                          const ModelXDE_ConversionParameters& theParameters)
{
  if (!theIsVisible && theParameters.TransferVisibility)
  {
    TDataStd_UAttribute::Set (theLabel, XCAFDoc::InvisibleGUID());
  }
}

TDF_Label ModelXDE_LabelWriter::NewAssemblyLabel (const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool)
{
  const TDF_Label aLabel = TDF_TagSource::NewChild (theShapeTool->Label());
  TDataStd_UAttribute::Set (aLabel, XCAFDoc::AssemblyGUID());
  TopoDS_Compound aCompound;
  TopoDS_Builder().MakeCompound (aCompound);
  TNaming_Builder aBuilder (aLabel);
  aBuilder.Generated (aCompound);
  return aLabel;
}

void ModelXDE_LabelWriter::SetReference (const TDF_Label& theComponent, const TDF_Label& theReferred)
{
  if (theReferred.IsNull())
  {
    return;
  }
  const opencascade::handle<TDataStd_TreeNode> aFather = TDataStd_TreeNode::Set (theReferred, XCAFDoc::ShapeRefGUID());
  const opencascade::handle<TDataStd_TreeNode> aChild  = TDataStd_TreeNode::Set (theComponent, XCAFDoc::ShapeRefGUID());
  aChild->Remove();
  aFather->Append (aChild);
}

} // namespace internal
} // namespace quorin
