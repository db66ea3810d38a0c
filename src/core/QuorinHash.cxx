// Copyright (c) QuorinXDE developers.

#include <QuorinHash.hxx>

#include <Standard_Version.hxx>
#include <TopLoc_Location.hxx>

#include <climits>
#include <cstdint>
#include <functional>

namespace quorin {
namespace internal {

std::size_t QuorinHash<TopoDS_Shape, void>::operator() (const TopoDS_Shape& theShape) const
{
#if OCC_VERSION_HEX >= 0x070800
  return std::hash<TopoDS_Shape>() (theShape);
#else
  // Older releases have no standard hash of shapes; this mixes the same two ingredients.
  const std::size_t aTShape   = std::hash<const void*>() (theShape.TShape().get());
  const std::size_t aLocation = static_cast<std::size_t> (theShape.Location().HashCode (INT_MAX));
  return aTShape ^ (aLocation + 0x9e3779b97f4a7c15ULL + (aTShape << 6) + (aTShape >> 2));
#endif
}

} // namespace internal
} // namespace quorin
