// Copyright (c) QuorinXDE developers.

#ifndef QuorinHash_HeaderFile
#define QuorinHash_HeaderFile

#include <Base_Macro.hxx>

#include <TopoDS_Shape.hxx>

#include <cstddef>

namespace quorin {
namespace internal {

//! Hash function objects of the library's hash maps, specialised per key type.
template <typename T, typename Enable = void>
struct QuorinHash;

//! Key equality function objects that go with QuorinHash.
template <typename T, typename Enable = void>
struct QuorinEqual;

//! Hashes a shape by its TShape's identity and its location, as Open CASCADE's own shape
//! hash does; the orientation does not enter, so it agrees with QuorinEqual.
template <>
struct QuorinHash<TopoDS_Shape, void>
{
  // Not declared noexcept: a standard map then keeps each key's hash in its node, so that
  // growing a map does not hash every key again, and a lookup compares hashes before shapes.
  // The hash reads the innermost part of the shape's location chain only (see its source), so
  // that its cost does not grow with the depth of the occurrence.
  QuorinCore_EXPORT std::size_t operator() (const TopoDS_Shape& theShape) const;
};

//! Shapes are one key when they are the same (TopoDS_Shape::IsSame): the same TShape and
//! equal locations, whatever their orientations.
template <>
struct QuorinEqual<TopoDS_Shape, void>
{
  bool operator() (const TopoDS_Shape& theLeft, const TopoDS_Shape& theRight) const noexcept { return theLeft.IsSame (theRight); }
};

} // namespace internal
} // namespace quorin

#endif
