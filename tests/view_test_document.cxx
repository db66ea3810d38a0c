// Copyright (c) QuorinXDE developers.

// Writes the document the viewer page's browser test opens beside the sample: a row of three
// bricks, the middle one hidden, so that the mesh output leaves a gap among the instances
// and the page must still tell which node is which occurrence.
//   view_test_document OUT.xbf

#include <QuorinTest_DocumentBuilder.hxx>

#include <BinXCAFDrivers.hxx>
#include <TDocStd_Application.hxx>
#include <TDocStd_Document.hxx>

#include <iostream>

using namespace quorin::test;

int main (int theArgc, char** theArgv)
{
  if (theArgc != 2)
  {
    std::cerr << "usage: view_test_document OUT.xbf\n";
    return 2;
  }
  DocumentBuilder aDoc;
  const TDF_Label aBrick = aDoc.Color (aDoc.Box ("Brick", 10.0), Srgb (0.2, 0.4, 0.8));
  const TDF_Label aRow   = aDoc.Assembly ("Row");
  aDoc.Component (aRow, aBrick, Translation (0, 0, 0), "Left");
  aDoc.Invisible (aDoc.Component (aRow, aBrick, Translation (20, 0, 0), "Middle"));
  aDoc.Component (aRow, aBrick, Translation (40, 0, 0), "Right");
  aDoc.Update();

  const opencascade::handle<TDocStd_Application> anApp =
    opencascade::handle<TDocStd_Application>::DownCast (aDoc.Document()->Application());
  BinXCAFDrivers::DefineFormat (anApp);
  aDoc.Document()->ChangeStorageFormat ("BinXCAF");
  if (anApp->SaveAs (aDoc.Document(), TCollection_ExtendedString (theArgv[1], Standard_True)) != PCDM_SS_OK)
  {
    std::cerr << "view_test_document: cannot write " << theArgv[1] << "\n";
    return 1;
  }
  return 0;
}
