// Copyright (c) QuorinXDE developers.

#ifndef ModelData_StyledOccurrence_HeaderFile
#define ModelData_StyledOccurrence_HeaderFile

#include <ModelData_Appearance.hxx>
#include <ModelData_Instance.hxx>

#include <vector>

namespace quorin {

//! The look of one occurrence nested below an instance, overriding there what the elements
//! themselves show: the form of XCAF's styled usage occurrences (SHUOs). The instance that
//! holds it reaches the occurrence through the instances of the path: the first an instance
//! of the assembly that the holder refers to, each next one an instance of the assembly that
//! the one before refers to. Like a SHUO on its upper component, it applies at every use of
//! the instance that holds it.
class QuorinCore_EXPORT ModelData_StyledOccurrence
{
public:
  //! An empty styled occurrence, which no instance takes.
  ModelData_StyledOccurrence() = default;

  //! @param[in] thePath        the nested instances, the upper one first
  //! @param[in] theAppearance  the appearance shown there; null (default) keeps what the
  //!                           elements show
  //! @param[in] theIsVisible   false hides the occurrence; true (default) keeps it as shown
  explicit ModelData_StyledOccurrence (const std::vector<ModelData_Instance>& thePath,
                                       const ModelData_Appearance&            theAppearance = ModelData_Appearance(),
                                       bool                                   theIsVisible  = true);

  //! The nested instances, the upper one first.
  const std::vector<ModelData_Instance>& Path() const { return myPath; }

  //! The appearance shown there; null when the occurrence keeps what its elements show.
  const ModelData_Appearance& Appearance() const { return myAppearance; }

  //! False when the occurrence is hidden.
  bool IsVisible() const { return myIsVisible; }

  //! True when it changes nothing: no appearance and visible.
  bool IsEmpty() const { return myAppearance.IsNull() && myIsVisible; }

private:
  std::vector<ModelData_Instance> myPath;
  ModelData_Appearance            myAppearance;
  bool                            myIsVisible = true;
};

} // namespace quorin

#endif
