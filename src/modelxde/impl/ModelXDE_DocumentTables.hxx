// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_DocumentTables_HeaderFile
#define ModelXDE_DocumentTables_HeaderFile

#include <Base_Allocator.hxx>

#include <Quantity_ColorRGBA.hxx>
#include <Standard_Handle.hxx>
#include <TDF_Label.hxx>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TCollection_ExtendedString;
class XCAFDoc_ColorTool;
class XCAFDoc_LayerTool;

namespace quorin {
namespace internal {

//! The layer table of a document being written, indexed by name: Label() gives what
//! XCAFDoc_LayerTool::AddLayer() gives, the first layer label of the name or a new one, at a
//! constant cost where AddLayer() compares the name with every layer's.
class ModelXDE_LayerTable
{
public:
  //! @param[in] theTool  the document's layer tool, whose table is read on first use
  explicit ModelXDE_LayerTable (const opencascade::handle<XCAFDoc_LayerTool>& theTool);

  //! The label of the first layer of the name, made at the end of the table if there is none.
  TDF_Label Label (const TCollection_ExtendedString& theName);

private:
  using Key = std::u16string;
  using Map =
    std::unordered_map<Key, TDF_Label, std::hash<Key>, std::equal_to<Key>, Base_Allocator<std::pair<const Key, TDF_Label>>>;

  void Index();

private:
  opencascade::handle<XCAFDoc_LayerTool> myTool;
  Map                                    myLabels;
  bool                                   isIndexed = false;
};

//! The colour table of a document being written: Label() gives what
//! XCAFDoc_ColorTool::AddColor() gives, the first colour label of an equal colour (within
//! Quantity_Color::Epsilon()) or a new one, at a constant cost where AddColor() compares the
//! colour with every colour of the table. Colours are binned in cubes as wide as that
//! tolerance, so an equal colour lies in one of the 27 cubes around the colour's. A new colour
//! label is named as AddColor() names it: the first is made by AddColor() itself, and the
//! others only if its name is the one this table would have given, else by AddColor() too.
class ModelXDE_ColorTable
{
public:
  //! @param[in] theTool  the document's colour tool, whose table is read on first use
  explicit ModelXDE_ColorTable (const opencascade::handle<XCAFDoc_ColorTool>& theTool);

  //! The label of the first colour of the table equal to the colour, made at the end of the
  //! table if there is none.
  TDF_Label Label (const Quantity_ColorRGBA& theColor);

private:
  struct Entry
  {
    size_t             myOrder; //!< position in the table
    TDF_Label          myLabel;
    Quantity_ColorRGBA myColor;
  };

  using Cell    = std::uint64_t;
  using Entries = std::vector<Entry, Base_Allocator<Entry>>;
  using Map =
    std::unordered_map<Cell, Entries, std::hash<Cell>, std::equal_to<Cell>, Base_Allocator<std::pair<const Cell, Entries>>>;

  void      Index();
  void      Add (const TDF_Label& theLabel, const Quantity_ColorRGBA& theColor);
  TDF_Label NewLabel (const Quantity_ColorRGBA& theColor);
  Cell      CellOf (long theRed, long theGreen, long theBlue) const;
  void      Coordinates (const Quantity_ColorRGBA& theColor, long& theRed, long& theGreen, long& theBlue) const;

private:
  opencascade::handle<XCAFDoc_ColorTool> myTool;
  Map                                    myCells;
  double                                 myWidth   = 0.0; //!< the tolerance when the table was read
  size_t                                 myCount   = 0;
  bool                                   isIndexed = false;
  enum class Naming
  {
    Unknown,
    Same,
    Tool
  } myNaming = Naming::Unknown; //!< whether new labels are named as the tool names them
};

} // namespace internal
} // namespace quorin

#endif
