// Copyright (c) QuorinXDE developers.

#include <impl/ModelXDE_OutlineFormat.hxx>

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <charconv>
#include <cstdio>

namespace quorin {
namespace internal {

namespace {

template <class Real>
std::string ShortestText (Real theValue)
{
  if (theValue == Real (0))
  {
    return "0";
  }
  char                       aBuffer[64];
  const std::to_chars_result aResult = std::to_chars (aBuffer, aBuffer + sizeof (aBuffer), theValue);
  return std::string (aBuffer, aResult.ptr);
}

} // namespace

std::string ModelXDE_OutlineFormat::Fixed (double theValue, int theDecimals)
{
  char aBuffer[64];
  std::snprintf (aBuffer, sizeof (aBuffer), "%.*f", theDecimals, theValue);
  const std::string aText (aBuffer);
  return aText.find_first_of ("123456789") == std::string::npos && aText[0] == '-' ? aText.substr (1) : aText;
}

std::string ModelXDE_OutlineFormat::Exact (double theValue)
{
  return ShortestText (theValue);
}

std::string ModelXDE_OutlineFormat::Exact (float theValue)
{
  return ShortestText (theValue);
}

std::string ModelXDE_OutlineFormat::Number (long long theValue)
{
  return std::to_string (theValue);
}

std::string ModelXDE_OutlineFormat::Quoted (const std::string& theText)
{
  return "\"" + theText + "\"";
}

const char* ModelXDE_OutlineFormat::ShapeTypeName (TopAbs_ShapeEnum theType)
{
  static const char* const THE_NAMES[] = {"COMPOUND", "COMPSOLID", "SOLID", "SHELL", "FACE", "WIRE", "EDGE", "VERTEX", "SHAPE"};
  return THE_NAMES[theType];
}

int ModelXDE_OutlineFormat::Count (const TopoDS_Shape& theShape, TopAbs_ShapeEnum theType)
{
  TopTools_IndexedMapOfShape aMap;
  TopExp::MapShapes (theShape, theType, aMap);
  return aMap.Extent();
}

std::string ModelXDE_OutlineFormat::BodyText (const TopoDS_Shape& theBody)
{
  return std::string (ShapeTypeName (theBody.ShapeType())) + "(f" + Number (Count (theBody, TopAbs_FACE)) + " e"
       + Number (Count (theBody, TopAbs_EDGE)) + " v" + Number (Count (theBody, TopAbs_VERTEX)) + ")";
}

ModelXDE_OutlineFormat::Placement ModelXDE_OutlineFormat::ValuesOf (const gp_Trsf& theTrsf)
{
  Placement aValues;
  for (size_t anIndex = 0; anIndex < aValues.size(); ++anIndex)
  {
    aValues[anIndex] = theTrsf.Value (static_cast<int> (anIndex / 4) + 1, static_cast<int> (anIndex % 4) + 1);
  }
  return aValues;
}

std::string ModelXDE_OutlineFormat::PlacementText (const Placement& theValues)
{
  std::string aText = "(";
  for (size_t anIndex = 0; anIndex < theValues.size(); ++anIndex)
  {
    aText.append (anIndex == 0 ? "" : " ").append (Exact (theValues[anIndex]));
  }
  return aText + ')';
}

std::string ModelXDE_OutlineFormat::PlacementDump (const Placement& theValues)
{
  std::string aText = " trsf=(";
  for (size_t anIndex = 0; anIndex < theValues.size(); ++anIndex)
  {
    aText.append (anIndex == 0 ? "" : " ").append (Fixed (theValues[anIndex], 6));
  }
  return aText + ')';
}

ModelXDE_OutlineColourText ModelXDE_OutlineFormat::ColourText (const float theComponents[4])
{
  ModelXDE_OutlineColourText aText;
  aText.myDump  = " colour=(";
  aText.myExact = "(";
  for (int anIndex = 0; anIndex < 4; ++anIndex)
  {
    aText.myDump.append (anIndex == 0 ? "" : " ").append (Fixed (theComponents[anIndex], 4));
    aText.myExact.append (anIndex == 0 ? "" : " ").append (Exact (theComponents[anIndex]));
  }
  aText.myDump += ')';
  aText.myExact += ')';
  return aText;
}

} // namespace internal
} // namespace quorin
