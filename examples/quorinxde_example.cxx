// Copyright (c) QuorinXDE developers.

// Creates a document holder and prints what its new XCAF document holds: its storage
// format and every label with the attributes on it.

#include <BaseXDE_DocModelImpl.hxx>

#include <TCollection_AsciiString.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Tool.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <iostream>

namespace {

void PrintLabel (const TDF_Label& theLabel)
{
  TCollection_AsciiString anEntry;
  TDF_Tool::Entry (theLabel, anEntry);
  std::cout << "  " << anEntry.ToCString();
  for (TDF_AttributeIterator anAttr (theLabel); anAttr.More(); anAttr.Next())
  {
    std::cout << " " << anAttr.Value()->DynamicType()->Name();
  }
  std::cout << "\n";
}

} // namespace

int main()
{
  quorin::internal::BaseXDE_DocModelImpl       aHolder;
  const opencascade::handle<TDocStd_Document>& aDoc = aHolder.Document();
  std::cout << "document format: " << TCollection_AsciiString (aDoc->StorageFormat()).ToCString() << "\n"
            << "XCAF document: " << (XCAFDoc_DocumentTool::IsXCAFDocument (aDoc) ? "yes" : "no") << "\n"
            << "labels:\n";
  const TDF_Label aRoot = aDoc->Main().Root();
  PrintLabel (aRoot);
  for (TDF_ChildIterator aLabel (aRoot, Standard_True); aLabel.More(); aLabel.Next())
  {
    PrintLabel (aLabel.Value());
  }
  return 0;
}
