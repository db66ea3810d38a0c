// Copyright (c) QuorinXDE developers.

#ifndef Algo_Transform_HeaderFile
#define Algo_Transform_HeaderFile

#include <Base_Macro.hxx>

class gp_Trsf;

namespace quorin {
namespace internal {

//! Queries on Open CASCADE transformations.
class QuorinCore_EXPORT Algo_Transform
{
public:
  //! True exactly when the transformation changes nothing: scale factor 1, rotation matrix
  //! the identity and translation (0, 0, 0), all compared exactly, so that a tiny placement
  //! is never mistaken for none.
  static bool IsIdentity (const gp_Trsf& theTrsf);

  Algo_Transform() = delete;
};

} // namespace internal
} // namespace quorin

#endif
