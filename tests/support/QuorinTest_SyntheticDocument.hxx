// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_SyntheticDocument_HeaderFile
#define QuorinTest_SyntheticDocument_HeaderFile

#include <Standard_Handle.hxx>

#include <cstddef>
#include <cstdint>

class TDocStd_Document;

namespace quorin {
namespace test {

//! How a synthetic assembly document is made. Shares are fractions in [0, 1]; a share
//! decides each element on its own, so the counts it gives are close to, not exactly, the
//! share of the total.
struct SyntheticParameters
{
  //! Seed of the generator's own random sequence; the same seed gives the same document.
  uint32_t mySeed = 1;

  //! Distinct parts used by components. Each is a solid of its own, box or cylinder.
  size_t myParts = 100;
  //! Further parts that no component uses: free shapes beside the root.
  size_t myFreeParts = 0;
  //! Share of the parts that are cylinders; the others are boxes.
  double myCylinderShare = 0.5;

  //! Levels of distinct sub-assemblies below the root; 0 gives a root holding only parts.
  size_t myDepth = 3;
  //! Distinct sub-assemblies directly below each assembly of the tree (at least 1).
  size_t myFanOut = 3;

  //! Mean number of components that refer to one part (at least 1). A part gets between 1
  //! and twice this number less one, so some parts are used much more than others.
  size_t myPartUses = 4;
  //! Mean number of components that refer to one sub-assembly (at least 1), spread like the
  //! uses of a part: one in its parent in the tree, the others in assemblies at shallower
  //! levels, picked level first, so that a shared sub-assembly appears at different depths.
  //! The expanded occurrences grow about as this number to the power of myDepth.
  size_t mySubAssemblyUses = 2;

  //! Colours of the palette that all coloured labels take their colour from (at least 1).
  size_t myPaletteSize = 24;
  //! Share of the parts with a colour of their own.
  double myColoredPartShare = 0.5;
  //! Share of the coloured labels whose colour is a surface colour rather than a generic one.
  double mySurfaceColorShare = 0.3;
  //! Share of the parts with 2 to 6 named and coloured face sub-shape labels (no more than
  //! the part has faces: a cylinder has 3).
  double myFacedPartShare = 0.2;

  //! Share of the components with a name; the others are unnamed.
  double myNamedComponentShare = 0.5;
  //! Share of the components with a colour of their own.
  double myColoredComponentShare = 0.1;
  //! Share of the components whose location rotates as well as translates.
  double myRotatedComponentShare = 0.25;

  //! Named layers of the document.
  size_t myLayers = 6;
  //! How many of the layers are hidden (no more than myLayers).
  size_t myHiddenLayers = 2;
  //! Share of the parts put on a layer.
  double myPartLayerShare = 0.2;
  //! Share of the components put on a layer.
  double myComponentLayerShare = 0.05;

  //! Coloured styled usage occurrences on nested occurrences, along paths of two components
  //! and, for every second one where the tree is deep enough, three; none without
  //! sub-assemblies.
  size_t mySHUOs = 4;

  static SyntheticParameters Small();   //!< about 1k components
  static SyntheticParameters Medium();  //!< about 10k components
  static SyntheticParameters Large();   //!< about 100k components, about 1M expanded occurrences
};

//! What a generated document holds.
struct SyntheticSummary
{
  size_t myLabels      = 0; //!< distinct shape labels: parts, assemblies, components and sub-shape labels
  size_t myParts       = 0;
  size_t myAssemblies  = 0; //!< the root included
  size_t myComponents  = 0;
  size_t mySubshapes   = 0; //!< sub-shape labels
  size_t myOccurrences = 0; //!< component occurrences when every shared sub-assembly is expanded at each use
  size_t myLayers      = 0;
  size_t mySHUOs       = 0;
};

//! Builds the document into theDoc (an XCAF document with its tools, e.g. from
//! quorin::internal::BaseXDE_DocModelImpl), the same for the same parameters on every run.
//! The document should be empty and have the shape tool's automatic naming off, as a
//! document made by the library has; the generator leaves the process-wide naming setting
//! alone. The root is the first free shape, the free parts follow it.
//! @param[in] theDoc         the document that receives the shapes
//! @param[in] theParameters  what to make
//! @return what the document now holds
SyntheticSummary BuildSyntheticDocument (const opencascade::handle<TDocStd_Document>& theDoc,
                                         const SyntheticParameters&                   theParameters);

} // namespace test
} // namespace quorin

#endif
