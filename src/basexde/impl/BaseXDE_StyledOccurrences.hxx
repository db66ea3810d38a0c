// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_StyledOccurrences_HeaderFile
#define BaseXDE_StyledOccurrences_HeaderFile

// Private to the library.

#include <NCollection_Sequence.hxx>
#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFPrs_Style.hxx>

#include <vector>

class TopLoc_Location;

namespace quorin {
namespace internal {

//! A styled usage occurrence of a component that changes something: its label and style.
struct BaseXDE_StyledOccurrence
{
  TDF_Label     myLabel;
  XCAFPrs_Style myStyle;
};

//! The styled usage occurrences (SHUOs) of components and the shapes they designate.
class BaseXDE_StyledOccurrences
{
public:
  //! The component's SHUOs that lead somewhere and carry a non-empty style, in order.
  static std::vector<BaseXDE_StyledOccurrence> Of (const TDF_Label& theComponent);

  //! Appends the shapes that the SHUO designates below the component placed at theLocation:
  //! the shapes at the ends of its usage paths, each located by the placements of the
  //! components along its path, depth first in the order of the next usages.
  //! @param[in]    theComponent   the component the SHUO belongs to
  //! @param[in]    theOccurrence  one of Of() of the component
  //! @param[in]    theLocation    the component's placement in the frame of the walk
  //! @param[inout] theShapes      receives the shapes at its end
  static void Shapes (const TDF_Label&                    theComponent,
                      const BaseXDE_StyledOccurrence&     theOccurrence,
                      const TopLoc_Location&              theLocation,
                      NCollection_Sequence<TopoDS_Shape>& theShapes);

  BaseXDE_StyledOccurrences() = delete;
};

} // namespace internal
} // namespace quorin

#endif
