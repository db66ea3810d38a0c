// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_AttributeSinks_HeaderFile
#define BaseXDE_AttributeSinks_HeaderFile

// Private to the library.

#include <BaseXDE_ShapeMaps.hxx>

#include <algorithm>
#include <vector>

namespace quorin {
namespace internal {

//! The entry a map was written at last. A component stands for the same located shape as the
//! label it refers to, whose records are written just before the component's own, so about
//! half of the records replace the last one written: comparing with it finds the entry without
//! hashing the shape's placements again. Any other record is looked up and added with one
//! hash, and no value is copied when the shape has an entry already.
template <typename Map>
class BaseXDE_LastEntry
{
public:
  //! Sets the value of the shape's entry, adding the entry when the shape has none.
  void Record (const TopoDS_Shape& theShape, const typename Map::mapped_type& theValue, Map& theMap)
  {
    if (myEntry == nullptr || !myEntry->first.IsSame (theShape))
    {
      const auto aSlot = theMap.try_emplace (theShape, theValue);
      myEntry          = &*aSlot.first;
      if (aSlot.second)
      {
        return;
      }
    }
    Assign (myEntry->second, theValue);
  }

  //! The same for a shape that is given up: it is moved into a new entry. An entry is made
  //! before it is looked up, which hashes the shape once: shapes already in the map are few
  //! once the records of one shape in a row are one.
  void Record (TopoDS_Shape&& theShape, const typename Map::mapped_type& theValue, Map& theMap)
  {
    if (myEntry == nullptr || !myEntry->first.IsSame (theShape))
    {
      const auto anAdded = theMap.emplace (std::move (theShape), theValue);
      myEntry            = &*anAdded.first;
      if (anAdded.second)
      {
        return;
      }
    }
    Assign (myEntry->second, theValue);
  }

  //! Forgets the entry, before another map is written.
  void Forget() { myEntry = nullptr; }

private:
  static void Assign (XCAFPrs_Style& theTarget, const XCAFPrs_Style& theValue) { theTarget = theValue; }
  static void Assign (TCollection_ExtendedString& theTarget, const TCollection_ExtendedString& theValue)
  {
    theTarget.Copy (theValue);
  }

private:
  typename Map::value_type* myEntry = nullptr; //!< nodes keep their address while the map grows
};

using BaseXDE_LastStyle = BaseXDE_LastEntry<BaseXDE_ShapeStyleMap>;
using BaseXDE_LastName  = BaseXDE_LastEntry<BaseXDE_ShapeNameMap>;

//! Writes the records of a walk into the maps, in the order they come.
class BaseXDE_MapSink
{
public:
  BaseXDE_MapSink (BaseXDE_ShapeStyleMap& theStyles,
                   BaseXDE_ShapeNameMap&  theNames,
                   BaseXDE_LastStyle&     theLastStyle,
                   BaseXDE_LastName&      theLastName)
  : myStyles (theStyles),
    myNames (theNames),
    myLastStyle (theLastStyle),
    myLastName (theLastName)
  {
  }

  //! Sizes the maps for that many more entries each, unless they have room for them.
  void Reserve (size_t theMoreStyles, size_t theMoreNames)
  {
    ReserveIn (myNames, theMoreNames);
    ReserveIn (myStyles, theMoreStyles);
  }

  void Name (const TopoDS_Shape& theShape, const TCollection_ExtendedString& theName)
  {
    myLastName.Record (theShape, theName, myNames);
  }
  void Style (const TopoDS_Shape& theShape, const XCAFPrs_Style& theStyle) { myLastStyle.Record (theShape, theStyle, myStyles); }
  void Name (TopoDS_Shape&& theShape, const TCollection_ExtendedString& theName)
  {
    myLastName.Record (std::move (theShape), theName, myNames);
  }
  void Style (TopoDS_Shape&& theShape, const XCAFPrs_Style& theStyle)
  {
    myLastStyle.Record (std::move (theShape), theStyle, myStyles);
  }

private:
  //! Sizes the map for that many more entries, unless it has room for them. A map is not
  //! sized for a few more than it holds: that would rehash all it holds at each root.
  template <typename Map>
  static void ReserveIn (Map& theMap, size_t theMore)
  {
    const size_t aNeeded = theMap.size() + std::min (theMore, THE_MAX_RESERVED);
    if (static_cast<double> (aNeeded) > static_cast<double> (theMap.bucket_count()) * theMap.max_load_factor())
    {
      theMap.reserve (std::max (aNeeded, 2 * theMap.size()));
    }
  }

  //! The most entries a map is sized for in advance: beyond that it grows as it fills, since
  //! a document whose shared assemblies multiply past it would not be walked to the end.
  static constexpr size_t THE_MAX_RESERVED = size_t (1) << 24;

private:
  BaseXDE_ShapeStyleMap& myStyles;
  BaseXDE_ShapeNameMap&  myNames;
  BaseXDE_LastStyle&     myLastStyle;
  BaseXDE_LastName&      myLastName;
};

//! Keeps the records of part of a walk in their order, to be written into the maps later;
//! the values stay where the walk read them. A record for the shape of the record before it
//! only changes that one's value, as it would change the map's entry.
class BaseXDE_ListSink
{
public:
  template <typename Value>
  struct Entry
  {
    TopoDS_Shape myShape;
    const Value* myValue;
  };

  void Name (const TopoDS_Shape& theShape, const TCollection_ExtendedString& theName) { Add (myNames, theShape, theName); }
  void Style (const TopoDS_Shape& theShape, const XCAFPrs_Style& theStyle) { Add (myStyles, theShape, theStyle); }

  //! Writes the name records into the names map, in their order, moving their shapes there.
  void MoveNamesTo (BaseXDE_MapSink& theMaps)
  {
    for (Entry<TCollection_ExtendedString>& anEntry : myNames)
    {
      theMaps.Name (std::move (anEntry.myShape), *anEntry.myValue);
    }
  }

  //! Writes the style records into the styles map, in their order, moving their shapes there.
  void MoveStylesTo (BaseXDE_MapSink& theMaps)
  {
    for (Entry<XCAFPrs_Style>& anEntry : myStyles)
    {
      theMaps.Style (std::move (anEntry.myShape), *anEntry.myValue);
    }
  }

private:
  template <typename Value>
  static void Add (std::vector<Entry<Value>>& theEntries, const TopoDS_Shape& theShape, const Value& theValue)
  {
    if (!theEntries.empty() && theEntries.back().myShape.IsSame (theShape))
    {
      theEntries.back().myValue = &theValue;
      return;
    }
    theEntries.push_back (Entry<Value> {theShape, &theValue});
  }

private:
  std::vector<Entry<TCollection_ExtendedString>> myNames;
  std::vector<Entry<XCAFPrs_Style>>              myStyles;
};

} // namespace internal
} // namespace quorin

#endif
