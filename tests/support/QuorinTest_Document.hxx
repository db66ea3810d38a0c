// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_Document_HeaderFile
#define QuorinTest_Document_HeaderFile

#include <Standard_Handle.hxx>

#include <cstddef>
#include <string>

class TDF_Label;
class TDocStd_Document;

namespace quorin {
namespace test {

//! How much a document holds: labels and attributes in its whole label tree.
//! Two equal footprints before and after an operation mean the operation added nothing.
struct DocumentFootprint
{
  size_t myLabels     = 0;
  size_t myAttributes = 0;

  static DocumentFootprint Of (const opencascade::handle<TDocStd_Document>& theDoc);

  bool operator== (const DocumentFootprint& theOther) const
  {
    return myLabels == theOther.myLabels && myAttributes == theOther.myAttributes;
  }
};

//! A new document of a plain (non-XCAF) application, with no XCAF tool on it.
opencascade::handle<TDocStd_Document> NewPlainDocument();

//! Closes the document in its application; does nothing for a null or closed document.
void CloseDocument (const opencascade::handle<TDocStd_Document>& theDoc);

//! The label's name as UTF-8; "<none>" when it has no name attribute.
std::string LabelName (const TDF_Label& theLabel);

//! Restores the shape tool's process-wide automatic naming when a test is done with it.
class AutoNamingGuard
{
public:
  AutoNamingGuard();
  ~AutoNamingGuard();
  AutoNamingGuard (const AutoNamingGuard&) = delete;
  AutoNamingGuard& operator= (const AutoNamingGuard&) = delete;

private:
  bool mySaved;
};

} // namespace test
} // namespace quorin

#endif
