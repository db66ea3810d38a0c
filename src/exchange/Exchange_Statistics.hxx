// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Statistics_HeaderFile
#define Exchange_Statistics_HeaderFile

#include <Exchange_Macro.hxx>

#include <cstddef>
#include <cstdint>

namespace quorin {

class ModelData_Model;

//! How much a model holds: its distinct elements, and its occurrences when every shared
//! element is expanded at each of its uses.
//!
//! Each distinct element is counted once and a shared one's expansion is remembered, so that
//! counting a heavily shared graph costs its distinct size, not its expanded size, and a deep
//! assembly costs memory, not call stack. The expanded counts stop at the largest 64-bit
//! number rather than wrap. The model is only read; like every model object, it is not for
//! use on several threads at once.
struct Exchange_Statistics
{
  size_t   myAssemblies       = 0; //!< distinct assemblies
  size_t   myInstances        = 0; //!< distinct instances
  size_t   myParts            = 0; //!< distinct parts
  size_t   myLayers           = 0; //!< the model's layers
  size_t   myColoredElements  = 0; //!< distinct elements with a colour of their own
  size_t   myNamedSubshapes   = 0; //!< sub-shapes with a name, over the distinct parts
  size_t   myColoredSubshapes = 0; //!< sub-shapes with a colour, over the distinct parts
  uint64_t myOccurrences      = 0; //!< instances at every place of the expanded graph
  uint64_t myPartOccurrences  = 0; //!< parts at every place of the expanded graph

  //! Counts the model's contents; an assembly that contains itself is expanded once.
  //! @param[in] theModel  the model; an empty one gives zero everywhere
  //! @return the counts
  QuorinExchange_EXPORT static Exchange_Statistics Count (const ModelData_Model& theModel);
};

} // namespace quorin

#endif
