// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_ColorSinks_HeaderFile
#define BaseXDE_ColorSinks_HeaderFile

// Private to the library.

#include <BaseXDE_ShapeMaps.hxx>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorin {
namespace internal {

//! Hashes TShapes by address.
struct BaseXDE_TShapeHash
{
  size_t operator() (const TopoDS_TShape* theTShape) const noexcept { return std::hash<const void*>() (theTShape); }
};

using BaseXDE_TShapeSet = std::unordered_set<const TopoDS_TShape*, BaseXDE_TShapeHash>;

//! The colours a walk writes straight into the colour map, and what it holds already.
class BaseXDE_MapColors
{
public:
  explicit BaseXDE_MapColors (BaseXDE_ShapeColorMap& theColors) : myColors (theColors)
  {
    myColored.reserve (theColors.size());
    for (const auto& anEntry : theColors)
    {
      myColored.insert (anEntry.first.TShape().get());
    }
  }

  bool IsColored (const TopoDS_Shape& theShape) const
  {
    return myColored.count (theShape.TShape().get()) != 0 && myColors.find (theShape) != myColors.end();
  }

  void Record (const TopoDS_Shape& theShape, const Quantity_Color& theColor)
  {
    myColors.emplace (theShape, theColor);
    myColored.insert (theShape.TShape().get());
  }

  //! The same for a shape that is given up.
  void Record (TopoDS_Shape&& theShape, const Quantity_Color& theColor)
  {
    myColored.insert (theShape.TShape().get());
    myColors.emplace (std::move (theShape), theColor);
  }

  void Visited (const TopoDS_Shape&) {}

  //! Makes room for that many more colours.
  void Reserve (size_t theMore) { myColors.reserve (myColors.size() + theMore); }

private:
  BaseXDE_ShapeColorMap& myColors;
  BaseXDE_TShapeSet      myColored; //!< TShapes of the shapes in the colour map
};

//! The hash of a located shape.
using BaseXDE_ShapeHash = size_t;

//! The colours of part of a walk, kept in the order they were recorded, with the colour map
//! as it was before the walk, which the part reads, and the hash of every shape the part
//! asked about. Its walk is the walk the whole would make unless a shape it asks about is
//! one that another part also asks about: only then could a colour recorded by another part
//! come first.
class BaseXDE_PartColors
{
public:
  explicit BaseXDE_PartColors (const BaseXDE_MapColors& theBefore) : myBefore (&theBefore) {}

  bool IsColored (const TopoDS_Shape& theShape) const
  {
    return myBefore->IsColored (theShape) || (myColored.count (theShape.TShape().get()) != 0 && myKeys.count (theShape) != 0);
  }

  void Record (const TopoDS_Shape& theShape, const Quantity_Color& theColor)
  {
    myRecords.push_back ({theShape, theColor});
    myKeys.insert (theShape);
    myColored.insert (theShape.TShape().get());
  }

  void Visited (const TopoDS_Shape& theShape) { myVisits.push_back (QuorinHash<TopoDS_Shape, void>() (theShape)); }

  //! The hashes of the shapes asked about, each once, in ascending order; the list of them
  //! is given up.
  std::vector<BaseXDE_ShapeHash> TakeVisits()
  {
    std::sort (myVisits.begin(), myVisits.end());
    myVisits.erase (std::unique (myVisits.begin(), myVisits.end()), myVisits.end());
    std::vector<BaseXDE_ShapeHash> aVisits;
    aVisits.swap (myVisits);
    return aVisits;
  }

  size_t Recorded() const { return myRecords.size(); }

  //! Records the colours in the map, in their order, and forgets them.
  void MoveTo (BaseXDE_MapColors& theColors)
  {
    for (std::pair<TopoDS_Shape, Quantity_Color>& aRecord : myRecords)
    {
      theColors.Record (std::move (aRecord.first), aRecord.second);
    }
    myRecords.clear();
  }

  //! Gives up what the part holds.
  void Release()
  {
    ShapeSet().swap (myKeys);
    BaseXDE_TShapeSet().swap (myColored);
    std::vector<std::pair<TopoDS_Shape, Quantity_Color>>().swap (myRecords);
  }

private:
  using ShapeSet = std::unordered_set<TopoDS_Shape, QuorinHash<TopoDS_Shape, void>, QuorinEqual<TopoDS_Shape, void>>;

  const BaseXDE_MapColors*                             myBefore;
  std::vector<std::pair<TopoDS_Shape, Quantity_Color>> myRecords;
  ShapeSet                                             myKeys;
  BaseXDE_TShapeSet                                    myColored;
  std::vector<BaseXDE_ShapeHash>                       myVisits;
};

} // namespace internal
} // namespace quorin

#endif
