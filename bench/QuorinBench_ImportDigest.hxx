// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_ImportDigest_HeaderFile
#define QuorinBench_ImportDigest_HeaderFile

#include <cstddef>
#include <string>

namespace quorin {

class ModelData_Model;

namespace bench {

//! What an import must carry over from a document, counted: the physical floor walk counts it
//! on the labels, Of() on the imported model, and an import that dropped or invented anything
//! differs in some count.
struct QuorinBench_ImportDigest
{
  size_t myElements       = 0; //!< distinct parts, assemblies and instances (shape and component labels)
  size_t myNames          = 0; //!< elements with a name (labels with a name the import keeps)
  size_t myColors         = 0; //!< parts and instances with a colour
  size_t myPlacements     = 0; //!< instances placed other than at the origin
  size_t myLayerUses      = 0; //!< element memberships of layers (layer references of shape and component labels)
  size_t mySubshapes      = 0; //!< named or coloured sub-shapes
  size_t mySubshapeNames  = 0;
  size_t mySubshapeColors = 0;

  //! The digest of an imported model, walked from its roots, each element counted once.
  static QuorinBench_ImportDigest Of (const ModelData_Model& theModel);

  //! The first count in which the two differ, as "<what>: <this> instead of <expected>";
  //! empty when they agree.
  std::string Difference (const QuorinBench_ImportDigest& theExpected) const;
};

} // namespace bench
} // namespace quorin

#endif
