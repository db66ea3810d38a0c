// Copyright (c) QuorinXDE developers.

#include <ModelData_Color.hxx>

namespace quorin {

namespace {

bool IsComponent (int theIndex)
{
  return theIndex >= 0 && theIndex < 4;
}

} // namespace

ModelData_Color::ModelData_Color (float theR, float theG, float theB, float theA) : myValues {theR, theG, theB, theA} {}

float ModelData_Color::Value (int theIndex) const
{
  return IsComponent (theIndex) ? myValues[theIndex] : 0.0f;
}

void ModelData_Color::SetValue (int theIndex, const float& theValue)
{
  if (IsComponent (theIndex))
  {
    myValues[theIndex] = theValue;
  }
}

bool ModelData_Color::operator== (const ModelData_Color& theOther) const
{
  return myValues[0] == theOther.myValues[0] && myValues[1] == theOther.myValues[1] && myValues[2] == theOther.myValues[2]
      && myValues[3] == theOther.myValues[3];
}

} // namespace quorin
