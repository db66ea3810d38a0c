// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Text.hxx>

#include <Exchange_Messages.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorin {
namespace tool {

namespace {

struct ShapeTypeName
{
  TopAbs_ShapeEnum myType;
  const char*      mySingular;
  const char*      myPlural;
};

const ShapeTypeName THE_SHAPE_TYPES[] = {
  {TopAbs_COMPOUND, "compound", "compounds"},
  {TopAbs_COMPSOLID, "compsolid", "compsolids"},
  {TopAbs_SOLID, "solid", "solids"},
  {TopAbs_SHELL, "shell", "shells"},
  {TopAbs_FACE, "face", "faces"},
  {TopAbs_WIRE, "wire", "wires"},
  {TopAbs_EDGE, "edge", "edges"},
  {TopAbs_VERTEX, "vertex", "vertices"},
  {TopAbs_SHAPE, "shape", "shapes"},
};

const ShapeTypeName& Find (TopAbs_ShapeEnum theType)
{
  for (const ShapeTypeName& aName : THE_SHAPE_TYPES)
  {
    if (aName.myType == theType)
    {
      return aName;
    }
  }
  return THE_SHAPE_TYPES[8];
}

//! The component as a byte. It is rounded to float first, the precision the model keeps
//! colours in, so that a colour prints the same from the document and from the model.
int Byte (double theComponent)
{
  const float aComponent = static_cast<float> (std::clamp (theComponent, 0.0, 1.0));
  return static_cast<int> (std::lround (static_cast<double> (aComponent) * 255.0));
}

} // namespace

std::string QuorinTool_Text::Number (double theValue)
{
  if (theValue == 0.0)
  {
    return "0";
  }
  char aBuffer[32];
  std::snprintf (aBuffer, sizeof (aBuffer), "%.6g", theValue);
  const std::string aText = aBuffer;
  return aText == "-0" ? std::string ("0") : aText;
}

std::string QuorinTool_Text::ExactNumber (double theValue)
{
  if (theValue == 0.0 || !std::isfinite (theValue))
  {
    return "0"; // JSON has no -0, infinity or NaN; placements never hold the latter two
  }
  char                       aBuffer[32];
  const std::to_chars_result aResult = std::to_chars (aBuffer, aBuffer + sizeof (aBuffer), theValue);
  return std::string (aBuffer, aResult.ptr);
}

std::string QuorinTool_Text::Color (double theR, double theG, double theB, double theA)
{
  char      aBuffer[16];
  const int anAlpha = Byte (theA);
  if (anAlpha == 255)
  {
    std::snprintf (aBuffer, sizeof (aBuffer), "#%02x%02x%02x", Byte (theR), Byte (theG), Byte (theB));
  }
  else
  {
    std::snprintf (aBuffer, sizeof (aBuffer), "#%02x%02x%02x%02x", Byte (theR), Byte (theG), Byte (theB), anAlpha);
  }
  return aBuffer;
}

std::string QuorinTool_Text::Quoted (const std::string& theText)
{
  return Exchange_Messages::Quoted (theText);
}

std::string QuorinTool_Text::ShapeType (TopAbs_ShapeEnum theType)
{
  return Find (theType).mySingular;
}

std::string QuorinTool_Text::ShapeTypes (TopAbs_ShapeEnum theType)
{
  return Find (theType).myPlural;
}

bool QuorinTool_Text::ParseShapeType (const std::string& theName, TopAbs_ShapeEnum& theType)
{
  for (const ShapeTypeName& aName : THE_SHAPE_TYPES)
  {
    if (theName == aName.mySingular)
    {
      theType = aName.myType;
      return true;
    }
  }
  return false;
}

} // namespace tool
} // namespace quorin
