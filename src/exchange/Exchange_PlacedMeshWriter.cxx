// Copyright (c) QuorinXDE developers.

#include <Exchange_PlacedMeshWriter.hxx>

#include <Exchange_MeshScene.hxx>

#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace quorin {

namespace {

void AppendNumber (std::string& theText, double theValue)
{
  char       aText[64];
  const auto aResult = std::to_chars (aText, aText + sizeof (aText), std::isfinite (theValue) ? theValue : 0.0);
  theText.append (aText, aResult.ptr);
}

//! The included part occurrences, in the scene's order.
std::vector<size_t> PlacedParts (const Exchange_MeshScene& theScene)
{
  std::vector<size_t> aParts;
  std::vector<size_t> aPending (theScene.Roots().rbegin(), theScene.Roots().rend());
  while (!aPending.empty())
  {
    const size_t aNode = aPending.back();
    aPending.pop_back();
    const Exchange_MeshNode& anOccurrence = theScene.Nodes()[aNode];
    if (anOccurrence.myPart != SIZE_MAX)
    {
      aParts.push_back (aNode);
    }
    aPending.insert (aPending.end(), anOccurrence.myChildren.rbegin(), anOccurrence.myChildren.rend());
  }
  return aParts;
}

//! A name fit for an OBJ line: no line break, no leading or trailing blank.
std::string ObjName (std::string theName)
{
  for (char& aChar : theName)
  {
    aChar = aChar == '\n' || aChar == '\r' || aChar == '\t' ? ' ' : aChar;
  }
  const size_t aFirst = theName.find_first_not_of (' ');
  const size_t aLast  = theName.find_last_not_of (' ');
  return aFirst == std::string::npos ? std::string ("unnamed") : theName.substr (aFirst, aLast - aFirst + 1);
}

//! The OBJ materials by colour, written to the library as they are first asked for.
class ObjMaterials
{
public:
  std::string Of (const Quantity_ColorRGBA* theColor)
  {
    if (theColor == nullptr)
    {
      if (!hasDefault)
      {
        myLibrary += "newmtl default\nKd 1 1 1\n\n";
        hasDefault = true;
      }
      return "default";
    }
    const Quantity_Color& aRgb   = theColor->GetRGB();
    const auto            aKey   = std::make_tuple (aRgb.Red(), aRgb.Green(), aRgb.Blue(), theColor->Alpha());
    const auto            aFound = myNames.find (aKey);
    if (aFound != myNames.end())
    {
      return aFound->second;
    }
    const std::string aName = "mat_" + std::to_string (myNames.size());
    myNames.emplace (aKey, aName);
    myLibrary += "newmtl " + aName + "\nKd ";
    AppendNumber (myLibrary, aRgb.Red());
    myLibrary += ' ';
    AppendNumber (myLibrary, aRgb.Green());
    myLibrary += ' ';
    AppendNumber (myLibrary, aRgb.Blue());
    myLibrary += "\nd ";
    AppendNumber (myLibrary, theColor->Alpha());
    myLibrary += "\n\n";
    return aName;
  }

  const std::string& Library() const { return myLibrary; }

private:
  std::map<std::tuple<double, double, double, float>, std::string> myNames;
  std::string                                                      myLibrary;
  bool                                                             hasDefault = false;
};

void WriteLittle (std::ostream& theOut, uint32_t theValue)
{
  const unsigned char aBytes[4] = {static_cast<unsigned char> (theValue), static_cast<unsigned char> (theValue >> 8),
                                   static_cast<unsigned char> (theValue >> 16), static_cast<unsigned char> (theValue >> 24)};
  theOut.write (reinterpret_cast<const char*> (aBytes), 4);
}

void WriteFloat (std::ostream& theOut, double theValue)
{
  const float aValue = static_cast<float> (theValue);
  uint32_t    aBits  = 0;
  std::memcpy (&aBits, &aValue, sizeof (aBits));
  WriteLittle (theOut, aBits);
}

} // namespace

void Exchange_PlacedMeshWriter::WriteObj (const Exchange_MeshScene& theScene,
                                          const std::string&        theLibrary,
                                          std::ostream&             theObj,
                                          std::string&              theMtl)
{
  ObjMaterials aMaterials;
  theObj << "# written by quorinxde\nmtllib " << theLibrary << "\n";
  size_t      aWritten = 0; // vertices so far: OBJ numbers them through the file, from 1
  std::string aLines;
  for (const size_t aNode : PlacedParts (theScene))
  {
    const Exchange_MeshNode& anOccurrence = theScene.Nodes()[aNode];
    const gp_Trsf            aPlacement   = anOccurrence.myWorld.Transformation();
    const bool               isMirrored   = aPlacement.VectorialPart().Determinant() < 0.0;
    aLines                                = "o " + ObjName (anOccurrence.myName) + "\n";
    for (const Exchange_MeshPrimitive& aPrimitive : theScene.Parts()[anOccurrence.myPart].myPrimitives)
    {
      const size_t aCount = aPrimitive.myPositions.size() / 3;
      for (size_t aVertex = 0; aVertex < aCount; ++aVertex)
      {
        const float* aPosition = &aPrimitive.myPositions[3 * aVertex];
        const gp_Pnt aPoint    = gp_Pnt (aPosition[0], aPosition[1], aPosition[2]).Transformed (aPlacement);
        aLines += "v ";
        AppendNumber (aLines, aPoint.X());
        aLines += ' ';
        AppendNumber (aLines, aPoint.Y());
        aLines += ' ';
        AppendNumber (aLines, aPoint.Z());
        const float* aNormal = &aPrimitive.myNormals[3 * aVertex];
        gp_Vec       aDirection (aNormal[0], aNormal[1], aNormal[2]);
        aDirection.Transform (aPlacement);
        if (aDirection.SquareMagnitude() > 0.0)
        {
          aDirection.Normalize();
        }
        aLines += "\nvn ";
        AppendNumber (aLines, aDirection.X());
        aLines += ' ';
        AppendNumber (aLines, aDirection.Y());
        aLines += ' ';
        AppendNumber (aLines, aDirection.Z());
        aLines += '\n';
      }
      const Quantity_ColorRGBA* aColor = aPrimitive.myHasOwnColor ? &aPrimitive.myColor
                                       : anOccurrence.myHasColor  ? &anOccurrence.myColor
                                                                  : nullptr;
      aLines += "usemtl " + aMaterials.Of (aColor) + "\n";
      for (size_t aCorner = 0; aCorner + 2 < aPrimitive.myIndices.size(); aCorner += 3)
      {
        const size_t aFirst  = aWritten + aPrimitive.myIndices[aCorner] + 1;
        const size_t aSecond = aWritten + aPrimitive.myIndices[aCorner + (isMirrored ? 2 : 1)] + 1;
        const size_t aThird  = aWritten + aPrimitive.myIndices[aCorner + (isMirrored ? 1 : 2)] + 1;
        aLines += "f " + std::to_string (aFirst) + "//" + std::to_string (aFirst) + " " + std::to_string (aSecond) + "//"
                + std::to_string (aSecond) + " " + std::to_string (aThird) + "//" + std::to_string (aThird) + "\n";
      }
      aWritten += aCount;
      theObj << aLines;
      aLines.clear();
    }
  }
  theMtl = aMaterials.Library();
}

void Exchange_PlacedMeshWriter::WriteStl (const Exchange_MeshScene& theScene, std::ostream& theStl)
{
  const std::vector<size_t> aPlaced = PlacedParts (theScene);
  uint64_t                  aCount  = 0;
  for (const size_t aNode : aPlaced)
  {
    for (const Exchange_MeshPrimitive& aPrimitive : theScene.Parts()[theScene.Nodes()[aNode].myPart].myPrimitives)
    {
      aCount += aPrimitive.myIndices.size() / 3;
    }
  }
  char aHeader[80] = {};
  std::strncpy (aHeader, "binary STL written by quorinxde", sizeof (aHeader));
  theStl.write (aHeader, sizeof (aHeader));
  WriteLittle (theStl, static_cast<uint32_t> (std::min<uint64_t> (aCount, UINT32_MAX)));
  for (const size_t aNode : aPlaced)
  {
    const Exchange_MeshNode& anOccurrence = theScene.Nodes()[aNode];
    const gp_Trsf            aPlacement   = anOccurrence.myWorld.Transformation();
    const bool               isMirrored   = aPlacement.VectorialPart().Determinant() < 0.0;
    for (const Exchange_MeshPrimitive& aPrimitive : theScene.Parts()[anOccurrence.myPart].myPrimitives)
    {
      const auto aVertex = [&] (uint32_t theIndex) {
        const float* aPosition = &aPrimitive.myPositions[3 * static_cast<size_t> (theIndex)];
        return gp_Pnt (aPosition[0], aPosition[1], aPosition[2]).Transformed (aPlacement);
      };
      for (size_t aCorner = 0; aCorner + 2 < aPrimitive.myIndices.size(); aCorner += 3)
      {
        const gp_Pnt aPoints[3] = {aVertex (aPrimitive.myIndices[aCorner]),
                                   aVertex (aPrimitive.myIndices[aCorner + (isMirrored ? 2 : 1)]),
                                   aVertex (aPrimitive.myIndices[aCorner + (isMirrored ? 1 : 2)])};
        gp_Vec       aNormal    = gp_Vec (aPoints[0], aPoints[1]).Crossed (gp_Vec (aPoints[0], aPoints[2]));
        if (aNormal.SquareMagnitude() > 0.0)
        {
          aNormal.Normalize();
        }
        for (int anAxis = 1; anAxis <= 3; ++anAxis)
        {
          WriteFloat (theStl, aNormal.Coord (anAxis));
        }
        for (const gp_Pnt& aPoint : aPoints)
        {
          for (int anAxis = 1; anAxis <= 3; ++anAxis)
          {
            WriteFloat (theStl, aPoint.Coord (anAxis));
          }
        }
        theStl.write ("\0\0", 2);
      }
    }
  }
}

} // namespace quorin
