// Copyright (c) QuorinXDE developers.

#include <QuorinTest_Document.hxx>

#include <Base_UTF16String.hxx>

#include <TDF_ChildIterator.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Application.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace quorin {
namespace test {

// Small OCAF helpers for tests, from counting what a document holds to making, closing and naming.
// The footprint walks the whole label tree from the root, and a null document gives zero for both
// counts. The guard only reads the naming flag when it is made and writes the saved value back
// when it goes, so nested guards must end in reverse order.
DocumentFootprint DocumentFootprint::Of (const opencascade::handle<TDocStd_Document>& theDoc)
{
  DocumentFootprint aPrint;
  if (theDoc.IsNull())
  {
    return aPrint;
  }
  const TDF_Label aRoot = theDoc->Main().Root();
  // The iterator visits descendants but not the root, so the root is counted here; a root with one
  // child that has two children gives 4 labels.
  aPrint.myLabels     = 1;
  aPrint.myAttributes = static_cast<size_t> (aRoot.NbAttributes());
  for (TDF_ChildIterator aChild (aRoot, Standard_True); aChild.More(); aChild.Next())
  {
    ++aPrint.myLabels;
    aPrint.myAttributes += static_cast<size_t> (aChild.Value().NbAttributes());
  }
  return aPrint;
}

opencascade::handle<TDocStd_Document> NewPlainDocument()
{
  // One application serves every call and lives until the process ends.
  static const opencascade::handle<TDocStd_Application> aPlainApp = new TDocStd_Application();
  opencascade::handle<TDocStd_Document> aDoc;
  aPlainApp->NewDocument ("BinOcaf", aDoc);
  return aDoc;
}

void CloseDocument (const opencascade::handle<TDocStd_Document>& theDoc)
{
  if (theDoc.IsNull() || !theDoc->IsOpened())
  {
    return;
  }
  opencascade::handle<TDocStd_Application>::DownCast (theDoc->Application())->Close (theDoc);
}

std::string LabelName (const TDF_Label& theLabel)
{
  opencascade::handle<TDataStd_Name> aName;
  if (!theLabel.FindAttribute (TDataStd_Name::GetID(), aName))
  {
    return "<none>";
  }
  return Base_UTF16String (aName->Get()).ToUTF8();
}

AutoNamingGuard::AutoNamingGuard()
: mySaved (XCAFDoc_ShapeTool::AutoNaming() == Standard_True)
{
}

AutoNamingGuard::~AutoNamingGuard()
{
  XCAFDoc_ShapeTool::SetAutoNaming (mySaved);
}

} // namespace test
} // namespace quorin
