// Copyright (c) QuorinXDE developers.

#include <impl/ModelXDE_DocumentTables.hxx>

#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_ChildIDIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFDoc_Color.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_LayerTool.hxx>

#include <NCollection_Vec4.hxx>
#include <TCollection_AsciiString.hxx>

#include <cmath>
#include <cstdio>

namespace quorin {
namespace internal {

namespace {

//! The name XCAFDoc_ColorTool::AddColor() gives a new colour label when it names them: the
//! nearest named colour and the hexadecimal RGBA of the linear components.
TCollection_ExtendedString ToolColorName (const Quantity_ColorRGBA& theColor)
{
  const NCollection_Vec4<float>& aComponents = theColor;
  char                           aHex[32];
  std::snprintf (aHex, sizeof (aHex), "%02X%02X%02X%02X", static_cast<unsigned int> (aComponents.r() * 255.0f),
                 static_cast<unsigned int> (aComponents.g() * 255.0f), static_cast<unsigned int> (aComponents.b() * 255.0f),
                 static_cast<unsigned int> (aComponents.a() * 255.0f));
  TCollection_AsciiString aName (Quantity_Color::StringName (theColor.GetRGB().Name()));
  aName.AssignCat (" (#");
  aName.AssignCat (aHex);
  aName.AssignCat (")");
  return TCollection_ExtendedString (aName);
}

std::u16string KeyOf (const TCollection_ExtendedString& theName)
{
  // The cast below reads the code units in place, so both character types must have one size. The
  // length is passed along, so the key does not end early at a terminator.
  static_assert (sizeof (Standard_ExtCharacter) == sizeof (char16_t), "an extended character is UTF-16");
  return std::u16string (reinterpret_cast<const char16_t*> (theName.ToExtString()), static_cast<size_t> (theName.Length()));
}

} // namespace

ModelXDE_LayerTable::ModelXDE_LayerTable (const opencascade::handle<XCAFDoc_LayerTool>& theTool) : myTool (theTool) {}

// Maps the names of the direct children of the tool's base label. emplace() leaves an existing key
// alone, so of two labels with one name the earlier is found; a label without a name is skipped.
void ModelXDE_LayerTable::Index()
{
  isIndexed = true;
  for (TDF_ChildIterator anIter (myTool->BaseLabel()); anIter.More(); anIter.Next())
  {
    opencascade::handle<TDataStd_Name> aName;
    if (anIter.Value().FindAttribute (TDataStd_Name::GetID(), aName))
    {
      myLabels.emplace (KeyOf (aName->Get()), anIter.Value());
    }
  }
}

// Finds the label of a name or makes one. The index is built at the first call and then grows with
// the labels made here, so a layer added to the tool by other means after that is not noticed.
TDF_Label ModelXDE_LayerTable::Label (const TCollection_ExtendedString& theName)
{
  if (!isIndexed)
  {
    Index();
  }
  std::u16string aKey   = KeyOf (theName);
  const auto     aFound = myLabels.find (aKey);
  if (aFound != myLabels.end())
  {
    return aFound->second;
  }
  const TDF_Label aLabel = TDF_TagSource::NewChild (myTool->BaseLabel());
  TDataStd_Name::Set (aLabel, theName);
  myLabels.emplace (std::move (aKey), aLabel);
  return aLabel;
}

ModelXDE_ColorTable::ModelXDE_ColorTable (const opencascade::handle<XCAFDoc_ColorTool>& theTool) : myTool (theTool) {}

void ModelXDE_ColorTable::Index()
{
  isIndexed = true;
  // The tolerance serves as the edge length of the cubes that colours are sorted into. This copy
  // lets Label() notice a later change of the setting.
  myWidth   = Quantity_Color::Epsilon();
  if (!(myWidth > 0.0))
  {
    return;
  }
  for (TDF_ChildIDIterator anIter (myTool->BaseLabel(), XCAFDoc_Color::GetID()); anIter.More(); anIter.Next())
  {
    const opencascade::handle<XCAFDoc_Color> aColor = opencascade::handle<XCAFDoc_Color>::DownCast (anIter.Value());
    if (!aColor.IsNull())
    {
      Add (aColor->Label(), aColor->GetColorRGBA());
    }
  }
}

void ModelXDE_ColorTable::Coordinates (const Quantity_ColorRGBA& theColor, long& theRed, long& theGreen, long& theBlue) const
{
  Standard_Real aRed = 0.0, aGreen = 0.0, aBlue = 0.0;
  theColor.GetRGB().Values (aRed, aGreen, aBlue, Quantity_TOC_RGB);
  theRed   = static_cast<long> (std::floor (aRed / myWidth));
  theGreen = static_cast<long> (std::floor (aGreen / myWidth));
  theBlue  = static_cast<long> (std::floor (aBlue / myWidth));
}

ModelXDE_ColorTable::Cell ModelXDE_ColorTable::CellOf (long theRed, long theGreen, long theBlue) const
{
  // Components lie in [0, 1], so a cube's coordinates stay far below 2^21.
  return (static_cast<Cell> (theRed) << 42) ^ (static_cast<Cell> (theGreen) << 21) ^ static_cast<Cell> (theBlue);
}

void ModelXDE_ColorTable::Add (const TDF_Label& theLabel, const Quantity_ColorRGBA& theColor)
{
  long aRed = 0, aGreen = 0, aBlue = 0;
  Coordinates (theColor, aRed, aGreen, aBlue);
  // The running number records the order of arrival, which the cubes themselves do not keep.
  myCells[CellOf (aRed, aGreen, aBlue)].push_back (Entry {myCount++, theLabel, theColor});
}

TDF_Label ModelXDE_ColorTable::Label (const Quantity_ColorRGBA& theColor)
{
  if (!isIndexed)
  {
    Index();
  }
  if (myWidth != Quantity_Color::Epsilon())
  {
    // The tolerance changed since the table was binned: the bins no longer hold.
    myWidth = 0.0;
  }
  // Once the width is 0 it stays 0, as Index() does not run again; later calls come here too, even
  // if the tolerance returns to its old value.
  if (!(myWidth > 0.0))
  {
    // Without a tolerance to bin by, the tool's own search decides.
    return myTool->AddColor (theColor);
  }
  long aRed = 0, aGreen = 0, aBlue = 0;
  Coordinates (theColor, aRed, aGreen, aBlue);
  const Entry* aFirst = nullptr;
  // A colour within one tolerance may lie just across a cube's wall, so the cube and its 26
  // neighbours are searched.
  for (long aDR = -1; aDR <= 1; ++aDR)
  {
    for (long aDG = -1; aDG <= 1; ++aDG)
    {
      for (long aDB = -1; aDB <= 1; ++aDB)
      {
        const auto aCell = myCells.find (CellOf (aRed + aDR, aGreen + aDG, aBlue + aDB));
        if (aCell == myCells.end())
        {
          continue;
        }
        for (const Entry& anEntry : aCell->second)
        {
          // Several entries can equal the colour within the tolerance. The oldest wins, whichever
          // cube is visited first: of matching entries 5 and 2, entry 2 is returned.
          if ((aFirst == nullptr || anEntry.myOrder < aFirst->myOrder) && anEntry.myColor.IsEqual (theColor))
          {
            aFirst = &anEntry;
          }
        }
      }
    }
  }
  if (aFirst != nullptr)
  {
    return aFirst->myLabel;
  }
  const TDF_Label aLabel = NewLabel (theColor);
  Add (aLabel, theColor);
  return aLabel;
}

TDF_Label ModelXDE_ColorTable::NewLabel (const Quantity_ColorRGBA& theColor)
{
  if (myNaming == Naming::Same)
  {
    const TDF_Label aLabel = TDF_TagSource::NewChild (myTool->BaseLabel());
    XCAFDoc_Color::Set (aLabel, theColor);
    if (XCAFDoc_ColorTool::AutoNaming())
    {
      TDataStd_Name::Set (aLabel, ToolColorName (theColor));
    }
    return aLabel;
  }
  // The table holds no equal colour, so the tool adds one, at the end, after one search.
  const TDF_Label aLabel = myTool->AddColor (theColor);
  if (myNaming == Naming::Unknown)
  {
    opencascade::handle<TDataStd_Name> aName;
    const bool                         isNamed = aLabel.FindAttribute (TDataStd_Name::GetID(), aName);
    const bool isSame = XCAFDoc_ColorTool::AutoNaming() ? isNamed && aName->Get().IsEqual (ToolColorName (theColor)) : !isNamed;
    myNaming          = isSame ? Naming::Same : Naming::Tool;
  }
  return aLabel;
}

} // namespace internal
} // namespace quorin
