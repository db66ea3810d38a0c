// Copyright (c) QuorinXDE developers.

#include <ModelData_StyledOccurrence.hxx>

namespace quorin {

ModelData_StyledOccurrence::ModelData_StyledOccurrence (const std::vector<ModelData_Instance>& thePath,
                                                        const ModelData_Appearance&            theAppearance,
                                                        bool                                   theIsVisible)
: myPath (thePath),
  myAppearance (theAppearance),
  myIsVisible (theIsVisible)
{
}

} // namespace quorin
