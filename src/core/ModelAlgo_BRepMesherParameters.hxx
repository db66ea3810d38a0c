// Copyright (c) QuorinXDE developers.

#ifndef ModelAlgo_BRepMesherParameters_HeaderFile
#define ModelAlgo_BRepMesherParameters_HeaderFile

namespace quorin {

//! How finely a B-rep is to be meshed, and whether the B-rep is kept beside the mesh.
//!
//! A granularity names a pair of deflections (see ModelAlgo_BRepMesher):
//! - the linear deflection, the largest distance allowed between the mesh and the surface,
//!   relative to the size of the part (the diagonal of its bounding box);
//! - the angular deflection, the largest angle allowed between the normals of neighbouring
//!   mesh elements, in radians.
//!
//! | granularity | linear (× part size) | angular            |
//! |-------------|----------------------|--------------------|
//! | VeryCoarse  | 0.01                 | 0.7 rad (≈ 40°)    |
//! | Coarse      | 0.004                | 0.5 rad (≈ 29°)    |
//! | Medium      | 0.001                | 0.35 rad (≈ 20°)   |
//! | Fine        | 0.0003               | 0.2 rad (≈ 11°)    |
//! | VeryFine    | 0.0001               | 0.1 rad (≈ 6°)     |
//!
//! Explicit deflections (SetDeflections()) take the place of the granularity's: the linear
//! one is then absolute, in the length unit of the B-rep.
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

  //! Medium granularity, B-rep kept, no explicit deflections.
  ModelAlgo_BRepMesherParameters() : myGranularity (Medium), mySaveBRepRepresentation (true) {}

  //! The granularity, with the explicit deflections cleared.
  explicit ModelAlgo_BRepMesherParameters (Granularity theGranularity)
  : myGranularity (theGranularity),
    mySaveBRepRepresentation (true)
  {
  }

  Granularity GetGranularity() const { return myGranularity; }

  //! Sets the granularity; explicit deflections, when set, still take its place.
  void SetGranularity (Granularity theGranularity) { myGranularity = theGranularity; }

  //! True when the B-rep representation is kept beside the mesh. Meshing only ever adds
  //! triangulations to the B-rep's faces, so it is always kept.
  bool SaveBRepRepresentation() const { return mySaveBRepRepresentation; }
  void SetSaveBRepRepresentation (bool theSave) { mySaveBRepRepresentation = theSave; }

  //! True when explicit deflections replace the granularity's.
  bool HasExplicitDeflections() const { return myLinearDeflection > 0.0; }

  //! The explicit linear deflection, absolute, in the B-rep's length unit; 0 when not set.
  double LinearDeflection() const { return myLinearDeflection; }

  //! The explicit angular deflection in radians; 0 when not set.
  double AngularDeflection() const { return myAngularDeflection; }

  //! Replaces the granularity's deflections.
  //! @param[in] theLinear   absolute linear deflection in the B-rep's length unit, > 0
  //! @param[in] theAngular  angular deflection in radians, > 0
  void SetDeflections (double theLinear, double theAngular)
  {
    myLinearDeflection  = theLinear;
    myAngularDeflection = theAngular;
  }

  //! Goes back to the granularity's deflections.
  void ClearDeflections() { SetDeflections (0.0, 0.0); }

  //! The linear deflection of a granularity, relative to the part's size.
  static double RelativeLinearDeflection (Granularity theGranularity)
  {
    switch (theGranularity)
    {
      case VeryCoarse: return 0.01;
      case Coarse: return 0.004;
      case Medium: return 0.001;
      case Fine: return 0.0003;
      case VeryFine: return 0.0001;
    }
    return 0.001;
  }

  //! The angular deflection of a granularity, in radians.
  static double AngularDeflection (Granularity theGranularity)
  {
    switch (theGranularity)
    {
      case VeryCoarse: return 0.7;
      case Coarse: return 0.5;
      case Medium: return 0.35;
      case Fine: return 0.2;
      case VeryFine: return 0.1;
    }
    return 0.35;
  }

private:
  Granularity myGranularity;
  bool        mySaveBRepRepresentation;
  double      myLinearDeflection  = 0.0;
  double      myAngularDeflection = 0.0;
};

} // namespace quorin

#endif
