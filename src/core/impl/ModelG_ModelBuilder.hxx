// Copyright (c) QuorinXDE developers.

#ifndef ModelG_ModelBuilder_HeaderFile
#define ModelG_ModelBuilder_HeaderFile

#include <impl/ModelG_BaseBuilder.hxx>

#include <ModelData_BRepRepresentation.hxx>
#include <Base_Handle.hxx>

#include <TCollection_ExtendedString.hxx>

namespace quorin {
namespace internal {

class Base_Arena;

//! A model builder that also makes the elements it places; readers may override the
//! creation operations to make elements of their own.
class QuorinCore_EXPORT ModelG_ModelBuilder : public ModelG_BaseBuilder
{
public:
  explicit ModelG_ModelBuilder (const ModelData_Model& theModel);

  ~ModelG_ModelBuilder() override;

  //! A new named assembly, not yet placed, on a new target.
  virtual opencascade::handle<ModelData_ElementTarget> NewAssemblyTarget (const TCollection_ExtendedString& theName);

  //! A new named instance, referring to nothing and not yet placed, on a new target.
  virtual opencascade::handle<ModelData_ElementTarget> NewInstanceTarget (const TCollection_ExtendedString& theName);

  //! A new named part without a representation, not yet placed, on a new target.
  virtual opencascade::handle<ModelData_ElementTarget> NewPartTarget (const TCollection_ExtendedString& theName);

  //! A new representation without bodies, for a part of the model.
  virtual ModelData_BRepRepresentation NewBRepRepresentation();

  //! The model built into.
  const ModelData_Model& Model() const { return BuiltModel(); }

private:
  //! The model's arena, where the elements made here go so that they are freed with it.
  Base_Arena& ElementArena();

  //! A new target carrying the element, named.
  opencascade::handle<ModelData_ElementTarget> NewTarget (const ModelData_SceneGraphElement& theElement,
                                                          const TCollection_ExtendedString&  theName);

private:
  Base_Arena* myArena = nullptr;
  //! Where the targets go: the builder's own, since targets are dropped with the reader's map
  //! long before the model. It goes with the builder and the last target made in it.
  Base_Handle myTargetArena;
};

} // namespace internal
} // namespace quorin

#endif
