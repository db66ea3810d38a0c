// Copyright (c) QuorinXDE developers.

#ifndef ModelData_Color_HeaderFile
#define ModelData_Color_HeaderFile

#include <Base_Macro.hxx>

namespace quorin {

//! A colour with transparency: red, green, blue and alpha as floats, nominally in [0, 1].
class QuorinCore_EXPORT ModelData_Color
{
public:
  //! Opaque black (0, 0, 0, 1).
  ModelData_Color() = default;

  //! @param[in] theR  red
  //! @param[in] theG  green
  //! @param[in] theB  blue
  //! @param[in] theA  alpha, 1 (opaque) by default
  ModelData_Color (float theR, float theG, float theB, float theA = 1.0f);

  //! The component at the index: 0 red, 1 green, 2 blue, 3 alpha; 0 for any other index.
  float Value (int theIndex) const;

  //! Sets the component at the index (0 red, 1 green, 2 blue, 3 alpha); any other index
  //! is ignored.
  void SetValue (int theIndex, const float& theValue);

  float R() const { return myValues[0]; }
  float G() const { return myValues[1]; }
  float B() const { return myValues[2]; }
  float A() const { return myValues[3]; }

  //! Compares the four components exactly.
  bool operator== (const ModelData_Color& theOther) const;
  bool operator!= (const ModelData_Color& theOther) const { return !(*this == theOther); }

private:
  float myValues[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace quorin

#endif
