// Copyright (c) QuorinXDE developers.

#ifndef ModelData_BaseXYZ_HeaderFile
#define ModelData_BaseXYZ_HeaderFile

namespace quorin {

//! Three coordinates of one numeric type.
template <typename T>
class ModelData_BaseXYZ
{
public:
  //! The origin (0, 0, 0).
  ModelData_BaseXYZ() : myX (T()), myY (T()), myZ (T()) {}

  ModelData_BaseXYZ (const T& theX, const T& theY, const T& theZ) : myX (theX), myY (theY), myZ (theZ) {}

  const T& X() const { return myX; }
  const T& Y() const { return myY; }
  const T& Z() const { return myZ; }

  void SetX (const T& theX) { myX = theX; }
  void SetY (const T& theY) { myY = theY; }
  void SetZ (const T& theZ) { myZ = theZ; }

  bool operator== (const ModelData_BaseXYZ& theOther) const
  {
    return myX == theOther.myX && myY == theOther.myY && myZ == theOther.myZ;
  }

  bool operator!= (const ModelData_BaseXYZ& theOther) const { return !(*this == theOther); }

private:
  T myX;
  T myY;
  T myZ;
};

} // namespace quorin

#endif
