// Copyright (c) QuorinXDE developers.

#include <QuorinTest_Model.hxx>

#include <ModelData_Appearance.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Transformation.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>

namespace quorin {
namespace test {

TopoDS_Shape NewBox (double theSize)
{
  return BRepPrimAPI_MakeBox (theSize, theSize, theSize).Shape();
}

ModelData_Part NewBoxPart (const Base_UTF16String& theName)
{
  return ModelData_Part (ModelData_BRepRepresentation (NewBox()), theName);
}

void SetColor (ModelData_SceneGraphElement& theElement, const ModelData_Color& theColor)
{
  theElement.SetAppearance (ModelData_Appearance (theColor));
}

TopoDS_Shape FirstFace (const ModelData_Part& thePart)
{
  const TopExp_Explorer aFace (thePart.BRepRepresentation().Get().First().ToOCC(), TopAbs_FACE);
  return aFace.More() ? aFace.Current() : TopoDS_Shape();
}

ModelData_Instance AddInstance (ModelData_Assembly&                theAssembly,
                                const ModelData_SceneGraphElement& theReference,
                                const Base_UTF16String&            theName)
{
  const ModelData_Instance anInstance (theReference, theName);
  theAssembly.AddInstance (anInstance);
  return anInstance;
}

ModelData_Instance AddInstance (ModelData_Assembly&                theAssembly,
                                const ModelData_SceneGraphElement& theReference,
                                const TopLoc_Location&             theLocation,
                                const Base_UTF16String&            theName)
{
  ModelData_Instance anInstance = AddInstance (theAssembly, theReference, theName);
  anInstance.SetTransformation (ModelData_Transformation (theLocation.Transformation()));
  return anInstance;
}

} // namespace test
} // namespace quorin
