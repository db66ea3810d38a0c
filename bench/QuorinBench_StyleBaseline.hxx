// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_StyleBaseline_HeaderFile
#define QuorinBench_StyleBaseline_HeaderFile

#include <BaseXDE_ShapeMaps.hxx>

#include <TDF_LabelSequence.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>

#include <cstddef>

class TopoDS_Shape;
class XCAFPrs_Style;

namespace quorin {
namespace bench {

//! Effective colours of located shapes as Open CASCADE's presentation code finds them: the
//! styles that XCAFPrs::CollectStyleSettings() gives for each root, propagated down the root's
//! topology with TopoDS_Iterator. A colour is recorded where the effective style changes, and
//! at the first shape below the root that can take it.
class QuorinBench_StyleBaseline
{
public:
  //! What was true where a colour was recorded, for telling the library's documented
  //! differences from faults.
  struct Note
  {
    bool myIsHidden      = false; //!< a style on the way down from the root, or the shape's own, is hidden
    bool myIsParentColor = false; //!< the colour is the one the shape inherits from above
  };

  using NoteMap = internal::BaseXDE_ShapeMap<Note>;

  //! Collects the colours under the roots into theColors, the first colour of a shape staying.
  //! @param[in]     theRoots   root labels, each in its own frame
  //! @param[in,out] theColors  receives the colours
  //! @param[out]    theNotes   when not null, receives a note per recorded colour; null by default
  //! @return the number of styled shapes that the roots' style settings hold
  size_t Collect (const TDF_LabelSequence& theRoots, internal::BaseXDE_ShapeColorMap& theColors, NoteMap* theNotes = nullptr);

private:
  void Propagate (const TopoDS_Shape& theShape, const XCAFPrs_Style& theParentStyle, bool theIsForced, bool theIsHidden);

  void Record (const TopoDS_Shape& theShape, const Quantity_Color& theColor, bool theIsParentColor, bool theIsHidden);

private:
  XCAFPrs_IndexedDataMapOfShapeStyle mySettings;
  internal::BaseXDE_ShapeColorMap*   myColors = nullptr;
  NoteMap*                           myNotes  = nullptr;
};

} // namespace bench
} // namespace quorin

#endif
