// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_Model_HeaderFile
#define QuorinTest_Model_HeaderFile

#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Color.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_SceneGraphElement.hxx>

#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>

namespace quorin {
namespace test {

//! A new solid box with one corner at the origin.
//! @param[in] theSize  edge length, 10 by default
TopoDS_Shape NewBox (double theSize = 10.0);

//! A new part whose B-rep is one new box.
//! @param[in] theName  the part name, empty by default
ModelData_Part NewBoxPart (const Base_UTF16String& theName = Base_UTF16String());

//! Gives the element a new appearance of the colour.
void SetColor (ModelData_SceneGraphElement& theElement, const ModelData_Color& theColor);

//! The first face of the part's first body.
TopoDS_Shape FirstFace (const ModelData_Part& thePart);

//! Appends a new instance of the element, without a transformation, to the assembly.
//! @param[in] theAssembly   the assembly that receives it
//! @param[in] theReference  the part or assembly it refers to
//! @param[in] theName       the instance name, empty by default
//! @return the new instance
ModelData_Instance AddInstance (ModelData_Assembly&                theAssembly,
                                const ModelData_SceneGraphElement& theReference,
                                const Base_UTF16String&            theName = Base_UTF16String());

//! Appends a new placed instance of the element to the assembly.
//! @param[in] theAssembly   the assembly that receives it
//! @param[in] theReference  the part or assembly it refers to
//! @param[in] theLocation   its placement, given as the transformation of the location
//! @param[in] theName       the instance name, empty by default
//! @return the new instance
ModelData_Instance AddInstance (ModelData_Assembly&                theAssembly,
                                const ModelData_SceneGraphElement& theReference,
                                const TopLoc_Location&             theLocation,
                                const Base_UTF16String&            theName = Base_UTF16String());

//! Root assembly "R" holding the red box part "P" twice, the second use shifted; P's third
//! face is named "top"; layer "L" holds P, layer "M" holds nothing. For tests of model
//! dumps and comparisons, which change one thing of it.
struct SmallModel
{
  SmallModel();

  ModelData_Model              myModel;
  ModelData_Assembly           myAssembly;
  ModelData_Part               myPart;
  ModelData_BRepRepresentation myBRep;
  ModelData_Layer              myLayer;
  ModelData_Layer              myEmpty;
  TopoDS_Shape                 myFace;
};

} // namespace test
} // namespace quorin

#endif
