// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Text_HeaderFile
#define QuorinTool_Text_HeaderFile

#include <TopAbs_ShapeEnum.hxx>

#include <string>

namespace quorin {
namespace tool {

//! How the program writes values: numbers, colours, quoted names and shape types, the same
//! way in every subcommand.
class QuorinTool_Text
{
public:
  //! A number for people: up to six significant digits, never "-0".
  static std::string Number (double theValue);

  //! A number for JSON: the shortest text that reads back as the same double, never "-0".
  static std::string ExactNumber (double theValue);

  //! An sRGB colour as "#rrggbb", followed by the alpha as two more digits when it is not
  //! opaque. Components are clamped to [0, 1].
  static std::string Color (double theR, double theG, double theB, double theA = 1.0);

  //! The UTF-8 text as a JSON string literal, quotes included; also how names are quoted in
  //! the text output, so that blanks and control characters stay visible.
  static std::string Quoted (const std::string& theText);

  //! The lower-case name of a shape type ("solid", "face", ...).
  static std::string ShapeType (TopAbs_ShapeEnum theType);

  //! The lower-case plural of a shape type ("solids", "vertices", ...).
  static std::string ShapeTypes (TopAbs_ShapeEnum theType);

  //! The shape type named by its lower-case name; false when the name is none of shape,
  //! compound, compsolid, solid, shell, face, wire, edge, vertex.
  static bool ParseShapeType (const std::string& theName, TopAbs_ShapeEnum& theType);

  QuorinTool_Text() = delete;
};

} // namespace tool
} // namespace quorin

#endif
