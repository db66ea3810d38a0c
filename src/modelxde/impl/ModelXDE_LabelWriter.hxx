// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_LabelWriter_HeaderFile
#define ModelXDE_LabelWriter_HeaderFile

// Private to the library.

#include <ModelXDE_ConversionParameters.hxx>

#include <Standard_Handle.hxx>
#include <TDF_Label.hxx>

class XCAFDoc_ColorTool;
class XCAFDoc_ShapeTool;

namespace quorin {

class Base_UTF16String;
class ModelData_Appearance;

namespace internal {

class ModelXDE_ColorTable;

//! Writes what the export puts on a label: its name, colour, visibility mark and reference,
//! and the label of a new assembly.
class ModelXDE_LabelWriter
{
public:
  //! Names the label: an empty name writes "unnamed", or nothing at all when the parameters
  //! keep empty names.
  static void SetName (const Base_UTF16String&              theName,
                       const TDF_Label&                     theLabel,
                       const ModelXDE_ConversionParameters& theParameters);

  //! Gives the label the appearance's colour, if any, as its generic colour; the alpha is
  //! written only when the parameters carry it. A component outside [0, 1] is clamped, and a
  //! NaN counts as 0: Open CASCADE's sRGB setter throws for them.
  //! @param[in,out] theColors  the document's colours by value, which the colour may join
  static void SetColor (const ModelData_Appearance&                   theAppearance,
                        const TDF_Label&                              theLabel,
                        const opencascade::handle<XCAFDoc_ColorTool>& theColorTool,
                        ModelXDE_ColorTable&                          theColors,
                        const ModelXDE_ConversionParameters&          theParameters);

  //! Marks the label invisible when it stands for something hidden and the parameters carry
  //! visibility. The mark is set as XCAFDoc_ColorTool::SetVisibility() sets it, which refuses a
  //! component label that does not refer to its shape yet.
  static void SetVisibility (bool theIsVisible, const TDF_Label& theLabel, const ModelXDE_ConversionParameters& theParameters);

  //! A new top-level assembly label holding an empty compound, which the document's
  //! XCAFDoc_ShapeTool::UpdateAssemblies() replaces by the compound of its components.
  static TDF_Label NewAssemblyLabel (const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool);

  //! Makes the component refer to the part or assembly label; a null label leaves it
  //! referring to nothing.
  static void SetReference (const TDF_Label& theComponent, const TDF_Label& theReferred);

  ModelXDE_LabelWriter() = delete;
};

} // namespace internal
} // namespace quorin

#endif
