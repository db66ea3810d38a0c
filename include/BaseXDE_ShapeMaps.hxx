// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_ShapeMaps_HeaderFile
#define BaseXDE_ShapeMaps_HeaderFile

#include <Base_Allocator.hxx>
#include <QuorinHash.hxx>

#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFPrs_Style.hxx>

#include <unordered_map>
#include <utility>

namespace quorin {
namespace internal {

//! A map keyed by located shape: shapes that are the same (TShape and location) are one key,
//! whatever their orientation; the key keeps the orientation of its first insertion.
template <typename Value>
using BaseXDE_ShapeMap = std::unordered_map<TopoDS_Shape,
                                            Value,
                                            QuorinHash<TopoDS_Shape, void>,
                                            QuorinEqual<TopoDS_Shape, void>,
                                            Base_Allocator<std::pair<TopoDS_Shape const, Value>>>;

//! Effective colours of located shapes.
using BaseXDE_ShapeColorMap = BaseXDE_ShapeMap<Quantity_Color>;

//! Names of located shapes.
using BaseXDE_ShapeNameMap = BaseXDE_ShapeMap<TCollection_ExtendedString>;

//! Styles set explicitly on the labels of located shapes.
using BaseXDE_ShapeStyleMap = BaseXDE_ShapeMap<XCAFPrs_Style>;

} // namespace internal
} // namespace quorin

#endif
