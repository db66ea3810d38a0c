// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_ModelDump_HeaderFile
#define QuorinTest_ModelDump_HeaderFile

#include <ModelData_Model.hxx>

#include <set>
#include <string>
#include <vector>

namespace quorin {
namespace test {

//! Changes that a trip through an XCAF document makes to a model by design. A comparison
//! that is told to expect one applies it to the expected model and lists every place where
//! it did, so that a test names each such difference instead of overlooking it.
enum class ModelNormalisation
{
  EmptyNameUnnamed,              //!< an element with an empty name comes back named "unnamed"
  EmptySubshapeNameUnnamed,      //!< so does a coloured sub-shape without a name
  LayerContentsDropped,          //!< layers come back by name only: visible, holding no element
  RootInstanceDropped,           //!< a root that is an instance comes back as what it refers to
  AlphaDropped,                  //!< colours come back opaque
  IdentityTransformationDropped, //!< an identity transformation comes back as none
  InstanceOfNothingDropped,      //!< an instance of nothing, or of a part without a B-rep, and
                                 //!< a root part without one come back as nothing: such a part
                                 //!< gets no label, and a component that refers to no label is
                                 //!< no component
  UsedRootDropped,               //!< a root whose element (for a root instance, the one it
                                 //!< refers to) is used inside the graph or by an earlier root
                                 //!< comes back as nothing: each element gets one label, and a
                                 //!< label something refers to is no free shape
  LayersOfOneNameMerged          //!< layers of one name come back as the first of them
};

using ModelNormalisations = std::set<ModelNormalisation>;

//! A model as text, one line per element use, depth first from the roots, then one line per
//! layer. Each line starts with the path of the use (names with the index among siblings)
//! and gives the kind, the name, the colour, an instance's transformation and a part's
//! bodies and named or coloured sub-shapes. An element used more than once is written in
//! full at its first use and as a reference ("-> #n") at later ones, so sharing shows.
//! @param[in]  theModel          the model
//! @param[in]  theNormalisations changes applied while writing; none by default
//! @param[out] theApplied        receives "path: change" for each place a change applied;
//!                               may be null (default)
std::string DumpModel (const ModelData_Model&     theModel,
                       const ModelNormalisations& theNormalisations = {},
                       std::vector<std::string>*  theApplied        = nullptr);

//! The outcome of comparing two models.
struct ModelComparison
{
  //! Empty when the models agree; otherwise the expected and actual lines where they first
  //! differ, each starting with the path of the element.
  std::string myFirstDifference;
  //! "path: change" for every normalisation applied to the expected model.
  std::vector<std::string> myNormalised;

  bool IsEqual() const { return myFirstDifference.empty(); }
};

//! Compares two models in structure (assemblies, instances, parts and their sharing), names,
//! colours, transformations, bodies, sub-shape names and colours, and layers.
//! @param[in] theExpected        the model before the trip
//! @param[in] theActual          the model after it
//! @param[in] theNormalisations  the changes the trip makes by design; none by default
ModelComparison CompareModels (const ModelData_Model&     theExpected,
                               const ModelData_Model&     theActual,
                               const ModelNormalisations& theNormalisations = {});

} // namespace test
} // namespace quorin

#endif
