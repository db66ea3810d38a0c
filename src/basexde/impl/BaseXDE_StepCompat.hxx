// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_StepCompat_HeaderFile
#define BaseXDE_StepCompat_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <Standard_Handle.hxx>
#include <TopLoc_Location.hxx>

#include <cstddef>

class TDocStd_Document;

namespace quorin {
namespace internal {

//! What a document needs before Open CASCADE's STEP writer is given it.
class BaseXDE_StepCompat
{
public:
  //! Shows every hidden reference label (a component, or a free reference) that has no
  //! colour of its own: Open CASCADE 7.6.3's STEP writer writes a component's invisibility
  //! as part of its style and crashes on a hidden component without a colour. Such a
  //! component is written visible instead; everything else stays as it is.
  //! @param[in] theDoc  the XCAF document about to be written; may be null
  //! @return the number of labels shown
  QuorinXDE_EXPORT static size_t ShowUnstyledHiddenReferences (const opencascade::handle<TDocStd_Document>& theDoc);

  //! A new location of the identity that Open CASCADE's STEP writer tells apart from every
  //! other: its transformation has the general form. The writer binds what it writes for a
  //! component (its name, style and invisibility) to the component's placed shape only when
  //! the placement is not of the identity form; two components of one shape at the identity
  //! form are the same placed shape to it, and the second takes the first one's records.
  QuorinXDE_EXPORT static TopLoc_Location DistinctIdentity();

  //! Gives every reference label (a component, or a free reference) placed at the identity a
  //! DistinctIdentity() of its own and updates the assemblies' shapes, so that Open CASCADE's
  //! STEP writer keeps each one's name, colour and invisibility.
  //! @param[in] theDoc  the XCAF document about to be written; may be null
  //! @return the number of labels given a location
  QuorinXDE_EXPORT static size_t SeparateIdentityReferences (const opencascade::handle<TDocStd_Document>& theDoc);

  BaseXDE_StepCompat() = delete;
};

} // namespace internal
} // namespace quorin

#endif
