// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_OutlineFormat_HeaderFile
#define ModelXDE_OutlineFormat_HeaderFile

// Private to the library.

#include <TopAbs_ShapeEnum.hxx>

#include <array>
#include <string>

class gp_Trsf;
class TopoDS_Shape;

namespace quorin {
namespace internal {

//! A colour after the normalisations, as compared and as dumped.
struct ModelXDE_OutlineColourText
{
  std::string myExact; //!< "none" without a colour
  std::string myDump;  //!< " colour=(...)", empty without a colour
};

//! The texts that an outline is written in: numbers, names, shapes, placements and colours.
class ModelXDE_OutlineFormat
{
public:
  //! A placement's 12 values, row by row.
  using Placement = std::array<double, 12>;

  //! A number written with the given decimals, without a sign on a value that rounds to zero.
  static std::string Fixed (double theValue, int theDecimals);

  //! The shortest text that reads back as the same number; -0 is written as 0, which it equals.
  static std::string Exact (double theValue);

  //! The shortest text that reads back as the same number; -0 is written as 0, which it equals.
  static std::string Exact (float theValue);

  //! A count or index as text.
  static std::string Number (long long theValue);

  //! The text between double quotes, as it is.
  static std::string Quoted (const std::string& theText);

  //! The shape type's name in capitals, e.g. "SOLID".
  static const char* ShapeTypeName (TopAbs_ShapeEnum theType);

  //! The number of distinct sub-shapes of the type in the shape.
  static int Count (const TopoDS_Shape& theShape, TopAbs_ShapeEnum theType);

  //! A body as dumped: its type and its numbers of faces, edges and vertices, e.g. "SOLID(f6 e12 v8)".
  static std::string BodyText (const TopoDS_Shape& theBody);

  //! The transformation's 12 values, row by row.
  static Placement ValuesOf (const gp_Trsf& theTrsf);

  //! The values, each as the shortest text that reads back as it, e.g. "(1 0 0 0 ...)".
  static std::string PlacementText (const Placement& theValues);

  //! The values as dumped: " trsf=(...)" with 6 decimals each.
  static std::string PlacementDump (const Placement& theValues);

  //! The colour's components, red, green, blue and alpha, as compared and as dumped.
  static ModelXDE_OutlineColourText ColourText (const float theComponents[4]);

  ModelXDE_OutlineFormat() = delete;
};

} // namespace internal
} // namespace quorin

#endif
