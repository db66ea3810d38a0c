// Copyright (c) QuorinXDE developers.

#ifndef ModelAlgo_BRepMesherParameters_HeaderFile
#define ModelAlgo_BRepMesherParameters_HeaderFile

namespace quorin {

//! How finely a B-rep is to be meshed, and whether the B-rep is kept beside the mesh.
//! The core library holds the parameters only; meshing is up to the caller.
class ModelAlgo_BRepMesherParameters
{
public:
  //! Mesh fineness, from coarsest to finest.
  enum Granularity
  {
    VeryCoarse,
    Coarse,
    Medium,
    Fine,
    VeryFine
  };

  //! Medium granularity, B-rep kept.
  ModelAlgo_BRepMesherParameters() : myGranularity (Medium), mySaveBRepRepresentation (true) {}

  Granularity GetGranularity() const { return myGranularity; }
  void        SetGranularity (Granularity theGranularity) { myGranularity = theGranularity; }

  //! True when the B-rep representation is kept beside the mesh.
  bool SaveBRepRepresentation() const { return mySaveBRepRepresentation; }
  void SetSaveBRepRepresentation (bool theSave) { mySaveBRepRepresentation = theSave; }

private:
  Granularity myGranularity;
  bool        mySaveBRepRepresentation;
};

} // namespace quorin

#endif
