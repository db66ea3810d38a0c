// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_ColorSummary_HeaderFile
#define QuorinTool_ColorSummary_HeaderFile

#include <BaseXDE_ShapeMaps.hxx>

#include <iosfwd>

namespace quorin {
namespace tool {

//! Prints what a document's colour and name maps hold: per colour, how many located shapes
//! of each type carry it and the names of those shapes, most used colour first.
class QuorinTool_ColorSummary
{
public:
  //! @param[in] theColors  effective colours of located shapes
  //! @param[in] theNames   names of located shapes
  //! @param[in] theOut     the stream to print to
  static void Print (const internal::BaseXDE_ShapeColorMap& theColors,
                     const internal::BaseXDE_ShapeNameMap&  theNames,
                     std::ostream&                          theOut);

  QuorinTool_ColorSummary() = delete;
};

} // namespace tool
} // namespace quorin

#endif
