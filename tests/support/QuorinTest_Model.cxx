// Copyright (c) QuorinXDE developers.

#include <QuorinTest_Model.hxx>

#include <ModelData_Appearance.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Transformation.hxx>
#include <ModelData_Instance.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Vec.hxx>
#include <gp_Trsf.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>

namespace quorin {
namespace test {

// Makes model objects for tests, from a bare box up to a complete small model. A shape is wrapped
// in a B-rep representation, that in a part, and the part is then used by instances in an
// assembly. SmallModel runs this chain in its constructor and keeps the pieces as members, so that
// a test can reach each of them directly.
TopoDS_Shape NewBox (double theSize)
{
  return BRepPrimAPI_MakeBox (theSize, theSize, theSize).Shape();
}

ModelData_Part NewBoxPart (const Base_UTF16String& theName)
{
  // NewBox() runs at every call, so two parts made here have separate solids of edge 10.
  return ModelData_Part (ModelData_BRepRepresentation (NewBox()), theName);
}

void SetColor (ModelData_SceneGraphElement& theElement, const ModelData_Color& theColor)
{
  theElement.SetAppearance (ModelData_Appearance (theColor));
}

TopoDS_Shape FirstFace (const ModelData_Part& thePart)
{
  const TopExp_Explorer aFace (thePart.BRepRepresentation().Get().First().ToOCC(), TopAbs_FACE);
  // A body without faces gives a null shape, which the caller can test with IsNull().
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
  // The placement is set after the assembly has received the instance, so this overload depends on
  // the returned object and the assembly's entry being the same element.
  anInstance.SetTransformation (ModelData_Transformation (theLocation.Transformation()));
  return anInstance;
}

SmallModel::SmallModel()
{
  const TopoDS_Shape aBox = BRepPrimAPI_MakeBox (1.0, 2.0, 3.0).Shape();
  myBRep = ModelData_BRepRepresentation (aBox);
  TopTools_IndexedMapOfShape aFaces;
  TopExp::MapShapes (aBox, TopAbs_FACE, aFaces);
  // The map numbers distinct faces from 1 in the order they are met, so 3 is the third of the
  // box's six faces. The face comes from the very shape held by the B-rep, so the name set next
  // belongs to a face of that body.
  myFace = aFaces (3);
  myBRep.SetName (myFace, "top");
  myPart = ModelData_Part (myBRep, "P");
  myPart.SetAppearance (ModelData_Appearance (ModelData_Color (1.0f, 0.0f, 0.0f)));
  myAssembly = ModelData_Assembly ("R");
  myAssembly.AddInstance (ModelData_Instance (myPart, "first"));
  ModelData_Instance aSecond (myPart, "second");
  gp_Trsf aShift;
  // The box is 1 wide in x, so the second use spans x from 10 to 11 and stays clear of the first,
  // which has no transformation.
  aShift.SetTranslation (gp_Vec (10.0, 0.0, 0.0));
  aSecond.SetTransformation (ModelData_Transformation (aShift));
  myAssembly.AddInstance (aSecond);
  myModel.AddRoot (myAssembly);
  myLayer = ModelData_Layer ("L");
  myLayer.Add (myPart);
  myModel.AddLayer (myLayer);
  myEmpty = ModelData_Layer ("M");
  myModel.AddLayer (myEmpty);
}

} // namespace test
} // namespace quorin
