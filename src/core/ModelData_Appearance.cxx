// Copyright (c) QuorinXDE developers.

#include <ModelData_Appearance.hxx>

#include <impl/ModelData_ObjectImpl.hxx>

namespace quorin {

using internal::ImplOf;
using internal::ModelData_AppearanceImpl;

ModelData_Appearance::ModelData_Appearance (InitializedTag)
: ModelData_BaseObject (internal::Base_Handle (new ModelData_AppearanceImpl()))
{
}

ModelData_Appearance::ModelData_Appearance (const ModelData_Color& theColor) : ModelData_Appearance (initialized)
{
  SetColor (theColor);
}

bool ModelData_Appearance::ToColor (ModelData_Color& theColor) const
{
  const ModelData_AppearanceImpl* anImpl = ImplOf<ModelData_AppearanceImpl> (myImpl);
  if (anImpl == nullptr || !anImpl->myHasColor)
  {
    return false;
  }
  theColor = anImpl->myColor;
  return true;
}

void ModelData_Appearance::SetColor (const ModelData_Color& theColor)
{
  if (ModelData_AppearanceImpl* anImpl = ImplOf<ModelData_AppearanceImpl> (myImpl))
  {
    anImpl->myColor    = theColor;
    anImpl->myHasColor = true;
  }
}

} // namespace quorin
