// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_MinimalWriter_HeaderFile
#define QuorinBench_MinimalWriter_HeaderFile

#include <Base_Handle.hxx>

#include <Standard_Handle.hxx>
#include <TDF_Label.hxx>

#include <array>
#include <cstddef>
#include <map>
#include <unordered_map>

class TDocStd_Document;
class XCAFDoc_ColorTool;
class XCAFDoc_ShapeTool;

namespace quorin {

class Base_UTF16String;
class ModelData_Appearance;
class ModelData_Assembly;
class ModelData_Instance;
class ModelData_Model;
class ModelData_Part;
class ModelData_SceneGraphElement;

namespace bench {

//! The least a writer of a model into an XCAF document does: the same shape, component and
//! sub-shape labels as the library writes, made directly with the document framework's
//! attributes, each part and assembly once, each distinct colour added to the colour table
//! once, then one update of the assemblies' compounds.
class QuorinBench_MinimalWriter
{
public:
  //! Takes the document's tools once.
  //! @param[in] theDoc  an empty XCAF document
  explicit QuorinBench_MinimalWriter (const opencascade::handle<TDocStd_Document>& theDoc);

  //! Writes the model's layers and its roots.
  void Write (const ModelData_Model& theModel);

  //! Shape, component and sub-shape labels made so far.
  size_t Labels() const { return myLabels; }

private:
  //! The label of a part or assembly, made on its first use; null for anything else.
  TDF_Label ElementLabel (const ModelData_SceneGraphElement& theElement);
  TDF_Label NewPartLabel (const ModelData_Part& thePart);
  TDF_Label NewAssemblyLabel (const ModelData_Assembly& theAssembly);
  void      NewComponentLabel (const TDF_Label& theAssembly, const ModelData_Instance& theInstance);
  void SetNameAndColor (const TDF_Label& theLabel, const Base_UTF16String& theName, const ModelData_Appearance& theAppearance);
  TDF_Label ColorLabel (const std::array<float, 3>& theRGB);

private:
  using LabelMap = std::unordered_map<internal::Base_Handle, TDF_Label, internal::Base_HandleHash>;

  opencascade::handle<XCAFDoc_ShapeTool>    myShapeTool;
  opencascade::handle<XCAFDoc_ColorTool>    myColorTool;
  LabelMap                                  myElements;
  std::map<std::array<float, 3>, TDF_Label> myColors;
  size_t                                    myLabels = 0;
};

} // namespace bench
} // namespace quorin

#endif
