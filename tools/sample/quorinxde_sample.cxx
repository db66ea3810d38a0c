// Copyright (c) QuorinXDE developers.

// Writes the bundled sample assembly, a small hand cart in millimetres, as
// DIR/sample-assembly.step and DIR/sample-assembly.xbf. It is built to show in a model tree
// everything the library converts:
//
//   Cart (root)
//     Frame           Frame: generic grey; faces "Deck" and "Front Panel" named and coloured;
//                     on layer "Body"
//     Front Axle      Axle Assembly at x = +300
//     Rear Axle       Axle Assembly at x = -300; its axle rod occurrence is orange through a
//                     styled usage occurrence
//     Bolt 1 .. 4     one part Bolt M12 (surface yellow) four times; Bolt 2 red as an
//                     instance; Bolt 4 hangs upside down under the frame
//     座席 1          Sitz – Fahrer: surface red; on layer "Body"
//     ""              Push Handle, named with an empty string; black as an instance
//     Tow Bar         Tow Bar, on layer "Body" and on the hidden layer "Options"; the
//                     component is on layer "Body" as well
//   Axle Assembly
//     (no name)       Axle Rod: a component without a name attribute
//     Left Wheel      Wheel Assembly, turned 180 degrees so that its hub faces outwards
//     Right Wheel     Wheel Assembly
//   Wheel Assembly
//     Tyre            Tyre: generic dark grey
//     "=>[0:1:1:2]"   Hub: surface silver; the component's name has the form of Open
//                     CASCADE's automatic names, which the import leaves out
//
// Both assemblies below the root are shared twice, so every wheel part has four occurrences.
// The parts are boxes and cylinders only. The binary file is the same on every run; the STEP
// file differs in the date in its header and, with Open CASCADE 7.6, in the order of its
// colour entities, which its writer takes from a map keyed by memory addresses.

#include <Exchange_Document.hxx>
#include <Exchange_DocumentWriter.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <iostream>
#include <string>

namespace {

const char THE_USAGE[] = "usage: quorinxde_sample DIR (writes DIR/sample-assembly.step and DIR/sample-assembly.xbf)";

//! A placement: a rotation about an axis through the origin, then a translation.
TopLoc_Location Placement (double theX, double theY, double theZ, const gp_Dir& theAxis = gp::DZ(), double theDegrees = 0.0)
{
  gp_Trsf aTrsf;
  if (theDegrees != 0.0)
  {
    aTrsf.SetRotation (gp_Ax1 (gp::Origin(), theAxis), theDegrees * M_PI / 180.0);
  }
  aTrsf.SetTranslationPart (gp_Vec (theX, theY, theZ));
  return TopLoc_Location (aTrsf);
}

Quantity_Color Rgb (double theRed, double theGreen, double theBlue)
{
  return Quantity_Color (theRed, theGreen, theBlue, Quantity_TOC_sRGB);
}

//! Sets a name given in UTF-8.
void SetName (const TDF_Label& theLabel, const char* theUtf8)
{
  TDataStd_Name::Set (theLabel, TCollection_ExtendedString (theUtf8, Standard_True));
}

//! Builds the cart into the XCAF tools of one document.
class QuorinSample_CartBuilder
{
public:
  explicit QuorinSample_CartBuilder (const opencascade::handle<TDocStd_Document>& theDoc)
  : myShapes (XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())),
    myColors (XCAFDoc_DocumentTool::ColorTool (theDoc->Main())),
    myLayers (XCAFDoc_DocumentTool::LayerTool (theDoc->Main()))
  {
  }

  void Build()
  {
    const TDF_Label aWheel = WheelAssembly();
    const TDF_Label anAxle = AxleAssembly (aWheel);
    const TDF_Label aCart  = Assembly ("Cart");
    AddFrame (aCart);
    Component (aCart, anAxle, Placement (300.0, 0.0, 100.0), "Front Axle");
    const TDF_Label aRearAxle = Component (aCart, anAxle, Placement (-300.0, 0.0, 100.0), "Rear Axle");
    AddBolts (aCart);
    AddFittings (aCart);
    ColourRearAxleRod (aRearAxle);
    myShapes->UpdateAssemblies();
  }

private:
  TDF_Label Part (const TopoDS_Shape& theShape, const char* theName)
  {
    const TDF_Label aLabel = myShapes->AddShape (theShape, Standard_False);
    SetName (aLabel, theName);
    return aLabel;
  }

  TDF_Label Assembly (const char* theName)
  {
    const TDF_Label aLabel = myShapes->NewShape();
    SetName (aLabel, theName);
    return aLabel;
  }

  //! Adds a component; a null name leaves it without a name attribute.
  TDF_Label Component (const TDF_Label&       theAssembly,
                       const TDF_Label&       theShape,
                       const TopLoc_Location& thePlace,
                       const char*            theName)
  {
    const TDF_Label aLabel = myShapes->AddComponent (theAssembly, theShape, thePlace);
    if (theName != nullptr)
    {
      SetName (aLabel, theName);
    }
    return aLabel;
  }

  //! A cylinder lying along the Y axis from theY0 to theY0 + theLength.
  static TopoDS_Shape CylinderAlongY (double theRadius, double theY0, double theLength)
  {
    return BRepPrimAPI_MakeCylinder (gp_Ax2 (gp_Pnt (0.0, theY0, 0.0), gp::DY()), theRadius, theLength).Shape();
  }

  //! A tyre centred on the origin with its hub standing out towards +Y.
  TDF_Label WheelAssembly()
  {
    const TDF_Label aTyre = Part (CylinderAlongY (100.0, -20.0, 40.0), "Tyre");
    myColors->SetColor (aTyre, Rgb (0.1, 0.1, 0.1), XCAFDoc_ColorGen);
    const TDF_Label aHub = Part (CylinderAlongY (40.0, -20.0, 50.0), "Hub");
    myColors->SetColor (aHub, Rgb (0.75, 0.75, 0.75), XCAFDoc_ColorSurf);

    const TDF_Label aWheel = Assembly ("Wheel Assembly");
    Component (aWheel, aTyre, TopLoc_Location(), "Tyre");
    Component (aWheel, aHub, TopLoc_Location(), "=>[0:1:1:2]");
    return aWheel;
  }

  TDF_Label AxleAssembly (const TDF_Label& theWheel)
  {
    const TDF_Label aRod   = Part (CylinderAlongY (10.0, -280.0, 560.0), "Axle Rod");
    const TDF_Label anAxle = Assembly ("Axle Assembly");
    myRod                  = Component (anAxle, aRod, TopLoc_Location(), nullptr);
    Component (anAxle, theWheel, Placement (0.0, -260.0, 0.0, gp::DZ(), 180.0), "Left Wheel");
    Component (anAxle, theWheel, Placement (0.0, 260.0, 0.0), "Right Wheel");
    return anAxle;
  }

  void AddFrame (const TDF_Label& theCart)
  {
    BRepPrimAPI_MakeBox aBox (gp_Pnt (-400.0, -200.0, 110.0), 800.0, 400.0, 40.0);
    const TDF_Label     aFrame = Part (aBox.Shape(), "Frame");
    myColors->SetColor (aFrame, Rgb (0.5, 0.5, 0.5), XCAFDoc_ColorGen);
    NamedFace (aFrame, aBox.TopFace(), "Deck", Rgb (0.6, 0.4, 0.2));
    NamedFace (aFrame, aBox.FrontFace(), "Front Panel", Rgb (0.0, 0.3, 0.8));
    myLayers->SetLayer (aFrame, BodyLayer());
    Component (theCart, aFrame, TopLoc_Location(), "Frame");
  }

  void NamedFace (const TDF_Label& thePart, const TopoDS_Shape& theFace, const char* theName, const Quantity_Color& theColor)
  {
    const TDF_Label aFace = myShapes->AddSubShape (thePart, theFace);
    SetName (aFace, theName);
    myColors->SetColor (aFace, theColor, XCAFDoc_ColorSurf);
  }

  //! Four bolts in the corners of the deck; the last one hangs upside down under the frame.
  void AddBolts (const TDF_Label& theCart)
  {
    const TDF_Label aBolt = Part (BRepPrimAPI_MakeCylinder (6.0, 30.0).Shape(), "Bolt M12");
    myColors->SetColor (aBolt, Rgb (0.9, 0.8, 0.1), XCAFDoc_ColorSurf);
    Component (theCart, aBolt, Placement (350.0, 170.0, 150.0), "Bolt 1");
    const TDF_Label aSecond = Component (theCart, aBolt, Placement (350.0, -170.0, 150.0), "Bolt 2");
    myColors->SetColor (aSecond, Rgb (0.8, 0.0, 0.0), XCAFDoc_ColorGen);
    Component (theCart, aBolt, Placement (-350.0, 170.0, 150.0), "Bolt 3");
    Component (theCart, aBolt, Placement (-350.0, -170.0, 110.0, gp::DX(), 180.0), "Bolt 4");
  }

  //! The seat, the push handle at the back and the tow bar at the front.
  void AddFittings (const TDF_Label& theCart)
  {
    const TDF_Label aSeat = Part (BRepPrimAPI_MakeBox (200.0, 300.0, 40.0).Shape(), "Sitz – Fahrer");
    myColors->SetColor (aSeat, Rgb (0.7, 0.1, 0.1), XCAFDoc_ColorSurf);
    myLayers->SetLayer (aSeat, BodyLayer());
    // The STEP reader drops a name whose last character is not ASCII.
    Component (theCart, aSeat, Placement (-250.0, -150.0, 150.0), "座席 1");

    const TDF_Label aHandle    = Part (BRepPrimAPI_MakeCylinder (12.0, 600.0).Shape(), "Push Handle");
    const TDF_Label aHandleUse = Component (theCart, aHandle, Placement (-380.0, 0.0, 150.0), "");
    myColors->SetColor (aHandleUse, Rgb (0.0, 0.0, 0.0), XCAFDoc_ColorGen);

    const TDF_Label aTowBar    = Part (BRepPrimAPI_MakeBox (200.0, 30.0, 30.0).Shape(), "Tow Bar");
    const TDF_Label aTowBarUse = Component (theCart, aTowBar, Placement (400.0, -15.0, 115.0), "Tow Bar");
    // The STEP writer keeps the layers of parts only, so the part carries both.
    myLayers->SetLayer (aTowBar, BodyLayer());
    myLayers->SetLayer (aTowBar, OptionsLayer());
    myLayers->SetLayer (aTowBarUse, BodyLayer());
  }

  //! Colours one occurrence of the axle rod, which has no colour of its own: the one in
  //! the rear axle.
  void ColourRearAxleRod (const TDF_Label& theRearAxle)
  {
    TDF_LabelSequence aPath;
    aPath.Append (theRearAxle);
    aPath.Append (myRod);
    opencascade::handle<XCAFDoc_GraphNode> aShuo;
    if (!myShapes->SetSHUO (aPath, aShuo))
    {
      throw Standard_Failure ("cannot make the styled usage occurrence of the rear axle rod");
    }
    myColors->SetColor (aShuo->Label(), Rgb (1.0, 0.5, 0.0), XCAFDoc_ColorSurf);
  }

  TDF_Label BodyLayer() const { return myLayers->AddLayer ("Body"); }

  TDF_Label OptionsLayer() const
  {
    const TDF_Label aLayer = myLayers->AddLayer ("Options");
    myLayers->SetVisibility (aLayer, Standard_False);
    return aLayer;
  }

private:
  opencascade::handle<XCAFDoc_ShapeTool> myShapes;
  opencascade::handle<XCAFDoc_ColorTool> myColors;
  opencascade::handle<XCAFDoc_LayerTool> myLayers;
  TDF_Label                              myRod; //!< the rod's component in the axle assembly
};

//! The directory without trailing slashes, so that the file names read naturally.
std::string Directory (std::string thePath)
{
  while (thePath.size() > 1 && thePath.back() == '/')
  {
    thePath.pop_back();
  }
  return thePath == "/" ? std::string() : thePath;
}

} // namespace

int main (int theArgc, char** theArgv)
{
  if (theArgc != 2 || theArgv[1][0] == '\0' || theArgv[1][0] == '-')
  {
    std::cerr << THE_USAGE << "\n";
    return 1;
  }
  const std::string aDirectory = Directory (theArgv[1]);
  // The STEP writer reports its statistics on standard output; success needs no words.
  Message::DefaultMessenger()->RemovePrinters (STANDARD_TYPE (Message_PrinterOStream));
  try
  {
    const quorin::Exchange_Document aDocument;
    QuorinSample_CartBuilder (aDocument.Document()).Build();
    for (const char* aName : {"/sample-assembly.step", "/sample-assembly.xbf"})
    {
      const quorin::Exchange_Report aReport = quorin::Exchange_DocumentWriter::Write (aDocument.Document(), aDirectory + aName);
      if (!aReport.IsDone())
      {
        std::cerr << "quorinxde_sample: " << aReport.Message() << "\n";
        return 3;
      }
    }
  }
  catch (const Standard_Failure& theFailure)
  {
    std::cerr << "quorinxde_sample: " << theFailure.GetMessageString() << "\n";
    return 3;
  }
  return 0;
}
