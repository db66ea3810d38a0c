// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_DocumentVisitorApplier_HeaderFile
#define BaseXDE_DocumentVisitorApplier_HeaderFile

#include <QuorinXDE_Macro.hxx>

#include <NCollection_Sequence.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>

namespace quorin {
namespace internal {

//! Walks the assembly graph of an XCAF document depth-first and reports parts, assemblies,
//! components and instances to a visitor, which decides at every level whether to go deeper.
//!
//! A component of an assembly is reported twice, nested: as a component within its assembly,
//! then as an instance around the walk of the shape it refers to. A root that is a reference
//! is reported as an instance only. Every enter call is followed by the leave call on the same
//! label, whatever it answered. A shape used several times is walked once per use; a label
//! that is already open on the current path (a reference cycle, as malformed files can hold)
//! is entered and left but not walked into again.
class BaseXDE_DocumentVisitorApplier
{
public:
  //! Receives the calls of a walk. The default bodies walk everything and do nothing else,
  //! so a visitor overrides only what it needs. The applier borrows the visitor and never
  //! destroys it.
  class ShapeVisitor
  {
  public:
    //! A label that is neither a reference nor an assembly.
    virtual void VisitPart (const TDF_Label& theLabel) { (void) theLabel; }

    //! An assembly, before its components.
    //! @return true (default) to walk its components
    virtual bool VisitEnterAssembly (const TDF_Label& theLabel)
    {
      (void) theLabel;
      return true;
    }

    //! The same assembly, after its components.
    virtual void VisitLeaveAssembly (const TDF_Label& theLabel) { (void) theLabel; }

    //! A component of the open assembly, before it is walked.
    //! @return true (default) to walk the component
    virtual bool VisitEnterComponent (const TDF_Label& theLabel)
    {
      (void) theLabel;
      return true;
    }

    //! The same component, after it.
    virtual void VisitLeaveComponent (const TDF_Label& theLabel) { (void) theLabel; }

    //! A reference label, before the shape it refers to.
    //! @return true (default) to walk the referred shape
    virtual bool VisitEnterInstance (const TDF_Label& theLabel)
    {
      (void) theLabel;
      return true;
    }

    //! The same reference label, after the shape it refers to.
    virtual void VisitLeaveInstance (const TDF_Label& theLabel) { (void) theLabel; }

  protected:
    ShapeVisitor()                                = default;
    ShapeVisitor (const ShapeVisitor&)            = default;
    ShapeVisitor& operator= (const ShapeVisitor&) = default;
    //! Not virtual: visitors are not destroyed through this interface.
    ~ShapeVisitor() = default;
  };

  //! Walks the roots of the document, as BaseXDE_DocModelImpl::Roots() lists them.
  //! @param[in] theVisitor      the visitor
  //! @param[in] theDoc          the document; a null handle gives no call
  //! @param[in] theVisibleOnly  when true, roots on a hidden layer are skipped
  QuorinXDE_EXPORT static void Accept (ShapeVisitor&                                theVisitor,
                                       const opencascade::handle<TDocStd_Document>& theDoc,
                                       bool                                         theVisibleOnly);

  //! Walks the graph under one label.
  //! @param[in] theVisitor  the visitor
  //! @param[in] theLabel    the label: a reference, an assembly or anything else (a part)
  QuorinXDE_EXPORT static void Accept (ShapeVisitor& theVisitor, const TDF_Label& theLabel);

  //! Walks the graph under each label of the sequence in turn.
  //! @param[in] theVisitor  the visitor
  //! @param[in] theLabels   the labels, walked in sequence order
  QuorinXDE_EXPORT static void Accept (ShapeVisitor& theVisitor, const NCollection_Sequence<TDF_Label>& theLabels);

  BaseXDE_DocumentVisitorApplier() = delete;
};

} // namespace internal
} // namespace quorin

#endif
