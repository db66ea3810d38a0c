// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_DocumentBuilder_HeaderFile
#define QuorinTest_DocumentBuilder_HeaderFile

#include <QuorinTest_Document.hxx>

#include <Quantity_Color.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ColorType.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <initializer_list>

namespace quorin {
namespace test {

//! A colour given by its sRGB components, the way the library exchanges colours.
Quantity_Color Srgb (double theRed, double theGreen, double theBlue);

//! A location that translates by the vector.
TopLoc_Location Translation (double theX, double theY, double theZ);

//! Builds XCAF test documents in a few readable lines:
//! @code
//!   DocumentBuilder aDoc;
//!   const TDF_Label aBolt = aDoc.Color (aDoc.Box ("bolt"), Srgb (1, 0, 0));
//!   const TDF_Label aRoot = aDoc.Assembly ("root");
//!   aDoc.Component (aRoot, aBolt, Translation (10, 0, 0));
//!   aDoc.Update();
//! @endcode
//! The document is a new XCAF document, closed when the builder goes. Automatic naming is off
//! while the builder lives, so the document holds only the names a test gives, and the
//! process-wide setting is restored afterwards.
class DocumentBuilder
{
public:
  DocumentBuilder();
  ~DocumentBuilder();
  DocumentBuilder (const DocumentBuilder&)            = delete;
  DocumentBuilder& operator= (const DocumentBuilder&) = delete;

  const opencascade::handle<TDocStd_Document>&  Document() const { return myDocument; }
  const opencascade::handle<XCAFDoc_ShapeTool>& Shapes() const { return myShapes; }
  const opencascade::handle<XCAFDoc_ColorTool>& Colors() const { return myColors; }
  const opencascade::handle<XCAFDoc_LayerTool>& Layers() const { return myLayers; }

  //! A new free part holding the shape.
  //! @param[in] theName  the label's name; none when null (default)
  TDF_Label Part (const TopoDS_Shape& theShape, const char* theName = nullptr);

  //! A new free part holding a box of its own (a new solid at every call).
  TDF_Label Box (const char* theName = nullptr, double theSize = 1.0);

  //! A new, empty free assembly.
  TDF_Label Assembly (const char* theName = nullptr);

  //! A new component of the assembly that refers to the shape label at the location.
  //! Call Update() once the assemblies are complete.
  TDF_Label Component (const TDF_Label&       theAssembly,
                       const TDF_Label&       theReferred,
                       const TopLoc_Location& theLocation = TopLoc_Location(),
                       const char*            theName     = nullptr);

  //! A new free reference: a top-level label that refers to the shape label at the location,
  //! as some files give their roots.
  TDF_Label Reference (const TDF_Label&       theReferred,
                       const TopLoc_Location& theLocation = TopLoc_Location(),
                       const char*            theName     = nullptr);

  //! Makes the label refer to the shape label at the location, the way the shape tool links
  //! a component, dropping what it referred to before. Lets a test build malformed graphs
  //! (cycles) that the shape tool itself would not; returns the label.
  const TDF_Label& Refer (const TDF_Label&       theLabel,
                          const TDF_Label&       theReferred,
                          const TopLoc_Location& theLocation = TopLoc_Location());

  //! A sub-shape label of the part for its face number theIndex (1-based, explorer order).
  TDF_Label Face (const TDF_Label& thePart, int theIndex, const char* theName = nullptr);

  //! Names the label; returns it.
  const TDF_Label& Name (const TDF_Label& theLabel, const char* theName);

  //! Sets a colour of the given kind (generic by default) on the label; returns it.
  const TDF_Label& Color (const TDF_Label&       theLabel,
                          const Quantity_Color&  theColor,
                          XCAFDoc_ColorType      theKind = XCAFDoc_ColorGen);

  //! A styled usage occurrence along the component path, the upper component first, with a
  //! colour of the given kind (generic by default) on its label; returns that label.
  TDF_Label SHUO (std::initializer_list<TDF_Label> thePath,
                  const Quantity_Color&            theColor,
                  XCAFDoc_ColorType                theKind = XCAFDoc_ColorGen);

  //! Marks the label hidden through the colour tool; returns it.
  const TDF_Label& Invisible (const TDF_Label& theLabel);

  //! A new layer.
  //! @param[in] theVisible  the layer's visibility; true by default
  TDF_Label Layer (const char* theName, bool theVisible = true);

  //! Puts the label on the layer; returns it.
  const TDF_Label& OnLayer (const TDF_Label& theLabel, const TDF_Label& theLayer);

  //! Recomputes the compounds of all assemblies; to be called once they are complete.
  void Update();

private:
  AutoNamingGuard                        myAutoNaming;
  opencascade::handle<TDocStd_Document>  myDocument;
  opencascade::handle<XCAFDoc_ShapeTool> myShapes;
  opencascade::handle<XCAFDoc_ColorTool> myColors;
  opencascade::handle<XCAFDoc_LayerTool> myLayers;
};

} // namespace test
} // namespace quorin

#endif
