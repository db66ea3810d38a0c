// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_ColorSummary_HeaderFile
#define QuorinTool_ColorSummary_HeaderFile

#include <BaseXDE_ShapeMaps.hxx>
#include <QuorinTool_Json.hxx>

#include <iosfwd>

namespace quorin {
namespace tool {

//! Prints what a document's colour and name maps hold: per colour, how many located shapes
//! of each type carry it and the names of those shapes, most used colour first. Names are
//! shown as the model shows them: a blank name, or the entry-like text that some writers
//! put in place of a name, is none.
class QuorinTool_ColorSummary
{
public:
  //! @param[in] theColors  effective colours of located shapes
  //! @param[in] theNames   names of located shapes
  //! @param[in] theOut     the stream to print to
  static void Print (const internal::BaseXDE_ShapeColorMap& theColors,
                     const internal::BaseXDE_ShapeNameMap&  theNames,
                     std::ostream&                          theOut);

  //! The same as the members "colors" (per colour: "color", "total", "shapes" with a count
  //! for every shape type, "names"), "located_shapes", "named_shapes" and
  //! "named_without_color" of the command's JSON object.
  static QuorinTool_JsonValue Json (const internal::BaseXDE_ShapeColorMap& theColors,
                                    const internal::BaseXDE_ShapeNameMap&  theNames);

  QuorinTool_ColorSummary() = delete;
};

} // namespace tool
} // namespace quorin

#endif
