// Copyright (c) QuorinXDE developers.

#include <QuorinTool_ColorSummary.hxx>

#include <QuorinTool_Json.hxx>
#include <QuorinTool_Text.hxx>

#include <Base_UTF16String.hxx>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace quorin {
namespace tool {

namespace {

//! The located shapes that carry one colour.
struct ColorUse
{
  std::string                          myColor;
  std::array<size_t, TopAbs_SHAPE + 1> myCounts {};
  std::set<std::string>                myNames;

  size_t Total() const
  {
    size_t aTotal = 0;
    for (const size_t aCount : myCounts)
    {
      aTotal += aCount;
    }
    return aTotal;
  }
};

std::string Hex (const Quantity_Color& theColor)
{
  Standard_Real aR = 0.0, aG = 0.0, aB = 0.0;
  theColor.Values (aR, aG, aB, Quantity_TOC_sRGB);
  return QuorinTool_Text::Color (aR, aG, aB);
}

std::string Utf8 (const TCollection_ExtendedString& theText)
{
  return Base_UTF16String (theText).ToUTF8();
}

//! The name as the model shows it: none when it is blank or the entry-like text that some
//! writers put in place of a name, as the import of a document into a model leaves them.
bool IsShownName (const std::string& theName)
{
  static const char THE_ENTRY_PREFIX[] = "=>[0:1:1:";
  if (theName.compare (0, sizeof (THE_ENTRY_PREFIX) - 1, THE_ENTRY_PREFIX) == 0)
  {
    return false;
  }
  return theName.find_first_not_of (" \t\r\n\f\v") != std::string::npos;
}

using ShownNameMap = internal::BaseXDE_ShapeMap<std::string>;

//! The located shapes' names that are shown, in UTF-8.
ShownNameMap ShownNames (const internal::BaseXDE_ShapeNameMap& theNames)
{
  ShownNameMap aShown;
  for (const auto& anEntry : theNames)
  {
    std::string aName = Utf8 (anEntry.second);
    if (IsShownName (aName))
    {
      aShown.emplace (anEntry.first, std::move (aName));
    }
  }
  return aShown;
}

std::vector<ColorUse> Group (const internal::BaseXDE_ShapeColorMap& theColors, const ShownNameMap& theNames)
{
  std::map<std::string, ColorUse> aByColor;
  for (const auto& anEntry : theColors)
  {
    const std::string aColor = Hex (anEntry.second);
    ColorUse&         aUse   = aByColor[aColor];
    aUse.myColor             = aColor;
    ++aUse.myCounts[anEntry.first.ShapeType()];
    const auto aName = theNames.find (anEntry.first);
    if (aName != theNames.end())
    {
      aUse.myNames.insert (aName->second);
    }
  }
  std::vector<ColorUse> aUses;
  for (auto& anEntry : aByColor)
  {
    aUses.push_back (std::move (anEntry.second));
  }
  std::stable_sort (aUses.begin(), aUses.end(),
                    [] (const ColorUse& theLeft, const ColorUse& theRight) { return theLeft.Total() > theRight.Total(); });
  return aUses;
}

void PrintUse (const ColorUse& theUse, std::ostream& theOut)
{
  theOut << theUse.myColor << ":";
  const char* aSeparator = " ";
  for (int aType = TopAbs_COMPOUND; aType <= TopAbs_SHAPE; ++aType)
  {
    const size_t aCount = theUse.myCounts[aType];
    if (aCount != 0)
    {
      const TopAbs_ShapeEnum anEnum = static_cast<TopAbs_ShapeEnum> (aType);
      theOut << aSeparator << aCount << " "
             << (aCount == 1 ? QuorinTool_Text::ShapeType (anEnum) : QuorinTool_Text::ShapeTypes (anEnum));
      aSeparator = ", ";
    }
  }
  theOut << "\n";
  if (!theUse.myNames.empty())
  {
    theOut << "  names:";
    aSeparator = " ";
    for (const std::string& aName : theUse.myNames)
    {
      theOut << aSeparator << QuorinTool_Text::Quoted (aName);
      aSeparator = ", ";
    }
    theOut << "\n";
  }
}

//! How many named shapes carry no colour.
size_t NamedUncolored (const internal::BaseXDE_ShapeColorMap& theColors, const ShownNameMap& theNames)
{
  size_t aCount = 0;
  for (const auto& anEntry : theNames)
  {
    aCount += theColors.count (anEntry.first) == 0 ? 1 : 0;
  }
  return aCount;
}

QuorinTool_JsonValue UseJson (const ColorUse& theUse)
{
  QuorinTool_JsonValue aShapes = QuorinTool_JsonValue::object();
  for (int aType = TopAbs_COMPOUND; aType <= TopAbs_SHAPE; ++aType)
  {
    aShapes[QuorinTool_Text::ShapeType (static_cast<TopAbs_ShapeEnum> (aType))] = theUse.myCounts[aType];
  }
  return {{"color", theUse.myColor}, {"total", theUse.Total()}, {"shapes", aShapes}, {"names", theUse.myNames}};
}

} // namespace

void QuorinTool_ColorSummary::Print (const internal::BaseXDE_ShapeColorMap& theColors,
                                     const internal::BaseXDE_ShapeNameMap&  theNames,
                                     std::ostream&                          theOut)
{
  const ShownNameMap          aNames = ShownNames (theNames);
  const std::vector<ColorUse> aUses  = Group (theColors, aNames);
  for (const ColorUse& aUse : aUses)
  {
    PrintUse (aUse, theOut);
  }
  const size_t aNamedUncolored = NamedUncolored (theColors, aNames);
  theOut << aUses.size() << (aUses.size() == 1 ? " colour on " : " colours on ") << theColors.size()
         << (theColors.size() == 1 ? " located shape; " : " located shapes; ") << aNames.size()
         << (aNames.size() == 1 ? " named located shape" : " named located shapes") << ", " << aNamedUncolored
         << " of them without a colour entry\n";
}

QuorinTool_JsonValue QuorinTool_ColorSummary::Json (const internal::BaseXDE_ShapeColorMap& theColors,
                                                    const internal::BaseXDE_ShapeNameMap&  theNames)
{
  const ShownNameMap   aNames = ShownNames (theNames);
  QuorinTool_JsonValue aUses  = QuorinTool_JsonValue::array();
  for (const ColorUse& aUse : Group (theColors, aNames))
  {
    aUses.push_back (UseJson (aUse));
  }
  return {{"colors", aUses},
          {"located_shapes", theColors.size()},
          {"named_shapes", aNames.size()},
          {"named_without_color", NamedUncolored (theColors, aNames)}};
}

} // namespace tool
} // namespace quorin
