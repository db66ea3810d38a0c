// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_ModelDump_HeaderFile
#define QuorinTest_ModelDump_HeaderFile

#include <ModelXDE_ModelComparison.hxx>

#include <ModelData_Model.hxx>

#include <string>
#include <vector>

namespace quorin {
namespace test {

//! Changes that a trip through an XCAF document makes to a model by design; see
//! ModelXDE_Normalisation.
using ModelNormalisation  = ModelXDE_Normalisation;
using ModelNormalisations = ModelXDE_Normalisations;

//! The model as text; see ModelXDE_ModelComparison::Dump().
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
  //! Empty when the models agree; otherwise the first difference ("path: field: A=... B=..."),
  //! followed by the count of the others.
  std::string myFirstDifference;
  //! "path: change" for every normalisation applied to the expected model.
  std::vector<std::string> myNormalised;

  bool IsEqual() const { return myFirstDifference.empty(); }
};

//! Compares two models as ModelXDE_ModelComparison does.
//! @param[in] theExpected        the model before the trip
//! @param[in] theActual          the model after it
//! @param[in] theNormalisations  the changes the trip makes by design; none by default
ModelComparison CompareModels (const ModelData_Model&     theExpected,
                               const ModelData_Model&     theActual,
                               const ModelNormalisations& theNormalisations = {});

} // namespace test
} // namespace quorin

#endif
