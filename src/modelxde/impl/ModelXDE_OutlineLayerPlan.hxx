// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_OutlineLayerPlan_HeaderFile
#define ModelXDE_OutlineLayerPlan_HeaderFile

// Private to the library.

#include <impl/ModelXDE_OutlineRules.hxx>

#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>

#include <unordered_set>
#include <vector>

namespace quorin {
namespace internal {

//! Where each layer of a model ends up after the normalisations, found before the walk so
//! that elements and sub-shapes can name their layers before the layers themselves are
//! written.
class ModelXDE_OutlineLayerPlan
{
public:
  //! The index of a layer among those kept after the normalisations. A class of the library's
  //! own, not an enumeration: the code of containers of it stays hidden in the library.
  struct Index
  {
    size_t myValue;

    bool operator== (const Index& theOther) const { return myValue == theOther.myValue; }
    bool operator!= (const Index& theOther) const { return myValue != theOther.myValue; }
    bool operator<(const Index& theOther) const { return myValue < theOther.myValue; }
  };

  //! The index of a layer that the normalisations drop.
  static constexpr Index THE_DROPPED = {static_cast<size_t> (-1)};

  using Indices = std::vector<Index>;

  struct Name
  {
    std::string myName;
  };

  //! Plans with the rules, which note what the plan drops.
  explicit ModelXDE_OutlineLayerPlan (ModelXDE_OutlineRules& theRules) : myRules (theRules) {}

  //! Notes the layers of the part's sub-shapes, which keep a layer that holds no element.
  void AddSubshapeLayers (const ModelData_Part& thePart);

  //! Plans the model's layers, once every part reached has been added.
  void Plan (const ModelData_Model& theModel);

  //! The layer's kept index, THE_DROPPED when it is dropped or merged into another.
  Index IndexOf (const ModelData_Layer& theLayer) const { return myIndex.at (theLayer.BaseHandle()); }

  //! The kept layers that the element is on.
  Indices ElementLayers (const ModelData_SceneGraphElement& theElement) const;

  //! Adds the sub-shape's layers: the kept ones to theLayers, each once, the others to theOutside.
  void SubshapeLayers (const ModelData_BRepRepresentation& theRep,
                       const ModelData_Shape&              theShape,
                       Indices&                            theLayers,
                       std::vector<Name>&                  theOutside) const;

  //! The "layers" field of a list of kept layer indices and of layers outside the model.
  ModelXDE_OutlineField Field (Indices theIndices, const std::vector<Name>& theOutside) const;

private:
  //! True when the layer holds an element or a sub-shape after the normalisations.
  bool HoldsSomething (const ModelData_Layer& theLayer) const;

  //! Puts the layer's kept members on it.
  void AddMembers (const ModelData_Layer& theLayer, Index theIndex);

private:
  template <class Value>
  using HandleMap = std::unordered_map<Base_Handle, Value, Base_HandleHash>;

  ModelXDE_OutlineRules&                           myRules;
  HandleMap<Index>                                 myIndex;          //!< layer -> kept index
  std::vector<Name>                                myNames;          //!< by kept index
  HandleMap<Indices>                               myElementLayers;  //!< element -> the layers it is on
  std::unordered_set<Base_Handle, Base_HandleHash> mySubshapeLayers; //!< layers that hold a sub-shape
};

} // namespace internal
} // namespace quorin

#endif
