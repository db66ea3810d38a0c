// Copyright (c) QuorinXDE developers.

#ifndef ModelData_Appearance_HeaderFile
#define ModelData_Appearance_HeaderFile

#include <ModelData_BaseObject.hxx>
#include <ModelData_Color.hxx>

namespace quorin {

//! How an element or a sub-shape looks: for now an optional colour. Shared between the
//! elements that use it.
class QuorinCore_EXPORT ModelData_Appearance : public ModelData_BaseObject
{
public:
  //! A null appearance.
  ModelData_Appearance() = default;

  //! A new appearance without a colour.
  ModelData_Appearance (InitializedTag);

  //! A new appearance of the colour.
  explicit ModelData_Appearance (const ModelData_Color& theColor);

  //! Gives the colour.
  //! @param[out] theColor  receives the colour; untouched when there is none
  //! @return false for a null or colourless appearance
  bool ToColor (ModelData_Color& theColor) const;

  //! Sets the colour; does nothing on a null appearance.
  void SetColor (const ModelData_Color& theColor);
};

} // namespace quorin

#endif
