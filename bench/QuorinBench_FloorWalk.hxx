// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_FloorWalk_HeaderFile
#define QuorinBench_FloorWalk_HeaderFile

#include <Standard_Handle.hxx>
#include <TDF_LabelMap.hxx>

#include <cstddef>

class TDF_Label;
class TDocStd_Document;
class XCAFDoc_ColorTool;
class XCAFDoc_LayerTool;
class XCAFDoc_ShapeTool;

namespace quorin {
namespace bench {

//! The least a reader of an XCAF document's assembly graph does, written as a user of plain
//! XCAF would: depth-first from the free shapes, each distinct label read once (name, three
//! colours, layers, location; for parts also the shape and the names and colours of the
//! sub-shape labels), nothing built.
class QuorinBench_FloorWalk
{
public:
  //! Takes the document's tools once.
  //! @param[in] theDoc  an XCAF document
  explicit QuorinBench_FloorWalk (const opencascade::handle<TDocStd_Document>& theDoc);

  //! Walks the whole document once.
  //! @return the number of distinct labels read: shape, component and sub-shape labels
  size_t Walk();

  //! A value that depends on everything read, so that no read can be left out unseen.
  size_t Checksum() const { return myChecksum; }

private:
  void Visit (const TDF_Label& theLabel);
  void ReadAttributes (const TDF_Label& theLabel);
  void ReadColors (const TDF_Label& theLabel);
  void ReadPart (const TDF_Label& theLabel);

private:
  opencascade::handle<XCAFDoc_ShapeTool> myShapeTool;
  opencascade::handle<XCAFDoc_ColorTool> myColorTool;
  opencascade::handle<XCAFDoc_LayerTool> myLayerTool;
  TDF_LabelMap                           myVisited;
  size_t                                 myLabels   = 0;
  size_t                                 myChecksum = 0;
};

} // namespace bench
} // namespace quorin

#endif
