// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Statistics_HeaderFile
#define QuorinTool_Statistics_HeaderFile

#include <cstddef>
#include <cstdint>

namespace quorin {
class ModelData_Model;
namespace tool {

//! How much a model holds: its distinct elements, and its occurrences when every shared
//! element is expanded at each of its uses.
struct QuorinTool_Statistics
{
  size_t   myAssemblies        = 0; //!< distinct assemblies
  size_t   myInstances         = 0; //!< distinct instances
  size_t   myParts             = 0; //!< distinct parts
  size_t   myLayers            = 0;
  size_t   myColoredElements   = 0; //!< distinct elements with a colour of their own
  size_t   myNamedSubshapes    = 0; //!< sub-shapes with a name, over the distinct parts
  size_t   myColoredSubshapes  = 0; //!< sub-shapes with a colour, over the distinct parts
  uint64_t myOccurrences       = 0; //!< instances at every place of the expanded graph
  uint64_t myPartOccurrences   = 0; //!< parts at every place of the expanded graph

  //! Counts the model's contents; an assembly that contains itself is expanded once.
  static QuorinTool_Statistics Count (const ModelData_Model& theModel);
};

} // namespace tool
} // namespace quorin

#endif
