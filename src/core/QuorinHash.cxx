// Copyright (c) QuorinXDE developers.

#include <QuorinHash.hxx>

#include <Standard_Version.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopLoc_Location.hxx>

#include <cstdint>
#include <functional>

namespace quorin {
namespace internal {

#if OCC_VERSION_HEX < 0x070800
namespace {

//! How many elementary locations of a shape's location chain its hash reads, innermost first:
//! more than assemblies nest in practice.
const int THE_HASHED_LOCATIONS = 64;

} // namespace
#endif

std::size_t QuorinHash<TopoDS_Shape, void>::operator() (const TopoDS_Shape& theShape) const
{
#if OCC_VERSION_HEX >= 0x070800
  return std::hash<TopoDS_Shape>() (theShape);
#else
  // Older releases have no standard hash of shapes; this mixes the same two ingredients.
  // The location is hashed by its elementary locations (datum and power), which are what
  // location equality compares, read in place: TopLoc_Location::HashCode() copies a handle
  // at every step of a chain as deep as the assembly.
  // Only the innermost elementary locations enter: equal locations still hash alike, and a
  // key costs constant time however deep its occurrence, where hashing the whole chain made
  // the maps of an assembly placed at every level quadratic in its depth. Shapes told apart
  // only by placements further out than that share a hash and are told apart by equality.
  std::size_t aHash = std::hash<const void*>() (theShape.TShape().get());
  int         aLeft = THE_HASHED_LOCATIONS;
  for (const TopLoc_Location* aLocation = &theShape.Location(); !aLocation->IsIdentity() && aLeft > 0;
       aLocation                        = &aLocation->NextLocation(), --aLeft)
  {
    const std::size_t anItem = std::hash<const void*>() (aLocation->FirstDatum().get())
                             ^ (static_cast<std::size_t> (aLocation->FirstPower()) * 0x9e3779b97f4a7c15ULL);
    aHash ^= anItem + 0x9e3779b97f4a7c15ULL + (aHash << 6) + (aHash >> 2);
  }
  return aHash;
#endif
}

} // namespace internal
} // namespace quorin
