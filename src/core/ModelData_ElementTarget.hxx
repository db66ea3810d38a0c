// Copyright (c) QuorinXDE developers.

#ifndef ModelData_ElementTarget_HeaderFile
#define ModelData_ElementTarget_HeaderFile

#include <Base_Macro.hxx>
#include <ModelData_SceneGraphElement.hxx>

#include <Standard_Transient.hxx>
#include <Standard_Type.hxx>

namespace quorin {

//! Carries one scene graph element through Open CASCADE handles, to the model builders.
class QuorinCore_EXPORT ModelData_ElementTarget : public Standard_Transient
{
public:
  //! @param[in] theElement  the element (shared, not copied); may be null
  explicit ModelData_ElementTarget (const ModelData_SceneGraphElement& theElement);

  const ModelData_SceneGraphElement& Element() const { return myElement; }

  DEFINE_STANDARD_RTTIEXT (ModelData_ElementTarget, Standard_Transient)

private:
  ModelData_SceneGraphElement myElement;
};

} // namespace quorin

#endif
