// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Tree_HeaderFile
#define QuorinTool_Tree_HeaderFile

#include <iosfwd>

namespace quorin {
class ModelData_Model;
namespace tool {

//! The two forms of the printed scene graph.
enum QuorinTool_TreeFormat
{
  QuorinTool_TreeFormat_Text, //!< an indented tree for people
  QuorinTool_TreeFormat_JSON  //!< the same content as one JSON document
};

//! Prints a model's layers and scene graph. Every element is numbered in the order it is
//! first printed; an element used more than once is printed in full at its first use and as
//! a reference to its number at later ones.
class QuorinTool_Tree
{
public:
  //! @param[in] theModel   the model
  //! @param[in] theFormat  text or JSON
  //! @param[in] theOut     the stream to print to
  static void Print (const ModelData_Model& theModel, QuorinTool_TreeFormat theFormat, std::ostream& theOut);

  QuorinTool_Tree() = delete;
};

} // namespace tool
} // namespace quorin

#endif
