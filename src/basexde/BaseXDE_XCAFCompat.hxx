// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_XCAFCompat_HeaderFile
#define BaseXDE_XCAFCompat_HeaderFile

#include <NCollection_Sequence.hxx>
#include <XCAFDoc_ColorType.hxx>

class Quantity_Color;
class Quantity_ColorRGBA;
class TDF_Label;
class TopoDS_Shape;

namespace quorin {
namespace internal {

//! Label-based queries of XCAF that give the same result on every supported Open CASCADE
//! release: colour queries that newer releases offer as static operations of
//! XCAFDoc_ColorTool and older ones only as members, and shape queries that also end on
//! malformed documents. A query that names an XCAF query answers as that one does, most of
//! them in fewer scans of the label's attributes.
class BaseXDE_XCAFCompat
{
public:
  //! Finds the colour of the given kind that is set on the label.
  //! @param[in]  theLabel  the label
  //! @param[in]  theType   the colour kind
  //! @param[out] theColor  receives the colour; unchanged when there is none
  //! @return true when the label has a colour of that kind
  static bool GetColor (const TDF_Label& theLabel, XCAFDoc_ColorType theType, Quantity_Color& theColor);

  //! Finds the colours of all three kinds that are set on the label, each as GetColor() finds
  //! it, in one pass over the label's attributes.
  //! @param[in]  theLabel   the label
  //! @param[out] theColors  receives the colour of each kind at the index of its
  //!                        XCAFDoc_ColorType; the entries of kinds without a colour are unchanged
  //! @return a mask with the bit (1 << kind) set for each kind the label has a colour of
  static unsigned GetColors (const TDF_Label& theLabel, Quantity_Color (&theColors)[3]);

  //! The same as GetColors() above, with each colour's alpha.
  static unsigned GetColors (const TDF_Label& theLabel, Quantity_ColorRGBA (&theColors)[3]);

  //! False when the label carries the invisibility mark of the XCAF colour tool.
  static bool IsVisible (const TDF_Label& theLabel);

  //! Finds the label that the label refers to, as XCAFDoc_ShapeTool::GetReferredShape()
  //! does: the father of its shape reference node. One scan of the label's attributes, where
  //! Open CASCADE makes two.
  //! @param[in]  theLabel     the label
  //! @param[out] theReferred  receives the referred label; unchanged when there is none
  //! @return true when the label is a reference
  static bool GetReferredShape (const TDF_Label& theLabel, TDF_Label& theReferred);

  //! Appends the sub-shape labels of the label, as XCAFDoc_ShapeTool::GetSubShapes() does:
  //! its children that hold a shape of their own and are neither assemblies nor references,
  //! in order, provided the label itself is a shape. Each child's attributes are read once,
  //! where Open CASCADE reads them three times and the label's own at every child.
  //! @param[in]  theLabel   the label
  //! @param[out] theLabels  receives the sub-shape labels at its end
  //! @return true when theLabels is not empty afterwards
  static bool GetSubShapes (const TDF_Label& theLabel, NCollection_Sequence<TDF_Label>& theLabels);

  //! The shape of the label as XCAFDoc_ShapeTool::GetShape gives it, except for a label whose
  //! chain of references comes back to a label of the chain: that one has no shape, where
  //! Open CASCADE would follow the chain without end.
  //! @param[in]  theLabel  the label
  //! @param[out] theShape  receives the shape; unchanged when there is none
  //! @return true when the label has a shape
  static bool GetShape (const TDF_Label& theLabel, TopoDS_Shape& theShape);

  //! The shape of the label as GetShape() gives it; a null shape when there is none.
  static TopoDS_Shape Shape (const TDF_Label& theLabel);

  //! What GetShape() answers, without making the shape.
  static bool HasShape (const TDF_Label& theLabel);

  BaseXDE_XCAFCompat() = delete;
};

} // namespace internal
} // namespace quorin

#endif
