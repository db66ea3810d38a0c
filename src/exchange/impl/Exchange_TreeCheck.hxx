// Copyright (c) QuorinXDE developers.

#ifndef Exchange_TreeCheck_HeaderFile
#define Exchange_TreeCheck_HeaderFile

#include <Standard_Handle.hxx>

class TDocStd_Document;

namespace quorin {

//! Checks the trees of a document that Open CASCADE's storage has read: the tree nodes
//! (TDataStd_TreeNode) that link a shape to its colours and layers and a component to the
//! shape it refers to.
//!
//! A tree node holds its father, brothers and first child as plain pointers. A stored document
//! whose node names a father, brother or child that the file never defines makes the reader
//! create that node in its relocation table alone and free it with the table, so that the node
//! read keeps a pointer to freed memory, which every later query would follow. The check tells
//! such a document apart without following any link it has not found to be a node of the
//! document: every link must lead to a node of the document, of the same tree, and a father's
//! list of children must hold exactly the nodes that name it as their father.
class Exchange_TreeCheck
{
public:
  //! Checks every tree node of the document. When one is broken, every tree link of the
  //! document is cut, so that closing it follows none of them.
  //! @param[in] theDoc  the document, just read
  //! @return true when every tree holds together
  static bool CheckTrees (const opencascade::handle<TDocStd_Document>& theDoc);
};

} // namespace quorin

#endif
