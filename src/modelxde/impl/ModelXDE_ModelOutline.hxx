// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_ModelOutline_HeaderFile
#define ModelXDE_ModelOutline_HeaderFile

// Private to the library.

#include <ModelXDE_ModelComparison.hxx>

#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace internal {

//! One compared property of an outline node.
struct ModelXDE_OutlineField
{
  const char* myName;
  std::string myValue; //!< exact: equal texts are equal values
  std::string myShown; //!< as printed in a difference; empty when myValue is
  bool        myMatchesAny = false; //!< on model A: a normalisation lets any value of model B match
};

//! An element use, sub-shape or layer of a model, after the normalisations.
struct ModelXDE_OutlineNode
{
  std::string                        myPath;
  std::string                        myLine;      //!< the dump line after the path
  std::string                        mySummary;   //!< kind and name, shown when the other side has nothing here
  std::string                        myKind;      //!< "assembly", "instance", "part", "null", "sub-shape" or "layer"
  std::pair<int, int>                mySubshapeKey; //!< a sub-shape's type and index
  std::string                        myPosition;  //!< indices from the root: what matches it with the other side
  std::string                        myFirstUse;  //!< a later use: myPosition of the first use
  std::string                        myFirstUsePath;
  std::vector<ModelXDE_OutlineField> myFields;
  std::vector<ModelXDE_OutlineNode>  myChildren;  //!< sub-shapes of a part are sorted by mySubshapeKey

  bool IsLaterUse() const { return !myFirstUse.empty(); }
};

//! A model as a tree of element uses with their compared properties, then its layers, with
//! the normalisations applied. Both the dump and the comparison are read from it.
struct ModelXDE_ModelOutline
{
  //! Outlines the model.
  ModelXDE_ModelOutline (const ModelData_Model& theModel, const ModelXDE_Normalisations& theNormalisations);

  //! The dump (see ModelXDE_ModelComparison::Dump()).
  std::string Dump() const;

  std::vector<ModelXDE_OutlineNode>      myRoots;
  std::vector<ModelXDE_OutlineNode>      myLayers;
  std::vector<ModelXDE_NormalisationUse> myNormalised;
};

} // namespace internal
} // namespace quorin

#endif
