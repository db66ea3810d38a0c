// Copyright (c) QuorinXDE developers.

#ifndef BaseXDE_DocModelImpl_HeaderFile
#define BaseXDE_DocModelImpl_HeaderFile

#include <BaseXDE_ShapeMaps.hxx>
#include <QuorinXDE_Macro.hxx>

#include <NCollection_Sequence.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Application.hxx>
#include <TDocStd_Document.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cstddef>
#include <string>

namespace quorin {
namespace internal {

//! Holds one XCAF document: either a fresh one it creates, owns and closes, or one adopted
//! from the caller, which it leaves open. Constructing the first holder of a process also
//! prepares the storage plug-in resource of Open CASCADE's document framework.
//! Holders may be made and destroyed on several threads at once: the library makes, uses and
//! closes documents of the process-wide application under one lock of its own, which a
//! program that uses that application directly takes too (BaseXDE_ApplicationLock).
class QuorinXDE_EXPORT BaseXDE_DocModelImpl
{
public:
  //! Creates a new XCAF document (format "XmlXCAF") in the process-wide XCAF application
  //! and owns it.
  BaseXDE_DocModelImpl();

  //! Adopts the caller's document without owning it; the five XCAF tools are added to it
  //! when it lacks them.
  //! @param[in] theDoc  the document; may be null, which gives a holder without a document
  explicit BaseXDE_DocModelImpl (const opencascade::handle<TDocStd_Document>& theDoc);

  //! Closes the document if the holder created it and it is still open.
  virtual ~BaseXDE_DocModelImpl();

  //! A copy of an owning holder would close its document twice.
  BaseXDE_DocModelImpl (const BaseXDE_DocModelImpl&)            = delete;
  BaseXDE_DocModelImpl& operator= (const BaseXDE_DocModelImpl&) = delete;

  //! The held document; null only when a null handle was adopted.
  const opencascade::handle<TDocStd_Document>& Document() const { return myDocument; }

  //! True when the holder created its document and closes it when it is destroyed.
  bool OwnsDocument() const { return myOwnsDocument; }

  //! Creates a new XCAF document in the process-wide XCAF application, storage format
  //! "XmlXCAF", with its five XCAF tools. Switches off the shape tool's automatic naming for
  //! the whole process. Thread-safe; the first call makes the application.
  //! @param[out] theDoc  receives the new document, replacing what it held
  static void CreateDocument (opencascade::handle<TDocStd_Document>& theDoc);

  //! Creates a new document with its five XCAF tools in the given application and format.
  //! Switches off the shape tool's automatic naming for the whole process.
  //! @param[in]  theApp     the application; it need not be an XCAF application
  //! @param[in]  theFormat  the storage format name
  //! @param[out] theDoc     receives the new document, replacing what it held
  static void CreateDocument (const opencascade::handle<TDocStd_Application>& theApp,
                              const TCollection_ExtendedString&               theFormat,
                              opencascade::handle<TDocStd_Document>&          theDoc);

  //! The storage plug-in resource file this process made for Open CASCADE's document
  //! framework, in a private directory of its own, made now when no holder made it yet. The
  //! library removes both when it is unloaded; a program that may end otherwise can remove
  //! them itself first.
  //! @param[out] theDirectory  the private directory, with its trailing '/'; empty when the
  //!                           process chose its own resources (CSF_PluginDefaults was set)
  //!                           or no private directory could be made
  //! @return the file's name in the directory
  static const char* PluginResource (std::string& theDirectory);

  //! Appends the roots of the document's assembly graph, its free shapes in the shape tool's
  //! order, to the sequence; what the sequence held before stays in front of them.
  //! A root counts as hidden when one of its layers is hidden; a root without layers of its
  //! own takes those of the shape it refers to.
  //! @param[in]     theDoc          the document; a null handle appends nothing
  //! @param[in,out] theLabels       the sequence that receives the roots; it is not cleared
  //! @param[in]     theVisibleOnly  when true, roots on a hidden layer are left out
  //! @return the number of labels appended by this call
  static size_t Roots (const opencascade::handle<TDocStd_Document>& theDoc,
                       NCollection_Sequence<TDF_Label>&             theLabels,
                       bool                                         theVisibleOnly);

  //! Collects, for every located shape under the roots of the held document, its effective
  //! colour and its name. Keys are shapes located in the frame of their root.
  //!
  //! Colours are recorded sparsely: a shape of an eligible type gets an entry where its
  //! effective style (its own, or else its parent's) changes along the topology, or where it
  //! is the first eligible shape below a change that no shape above it could record. A shape
  //! already in the colour map is neither evaluated again nor walked below; the first colour
  //! stays. Names are recorded for every named label's located shape; a later one replaces
  //! an earlier one.
  //!
  //! A large root is walked in parts on oneTBB's threads (those of the calling task arena);
  //! the maps receive the same entries, with the same keys, as from a walk on one thread.
  //! The document must not change during the call.
  //! @param[in,out] theColors       receives colours; entries already there stay
  //! @param[in,out] theNames        receives names; entries already there stay unless replaced
  //! @param[in]     theVisibleOnly  when true, roots on a hidden layer are left out
  //! @param[in]     theSurfaceType  the shapes that take surface colours: TopAbs_SHAPE for
  //!                                solids, shells and faces, or exactly one of those types;
  //!                                any other value gives no surface colours
  //! @param[in]     theCurveType    the shapes that take curve colours: TopAbs_SHAPE for
  //!                                wires, edges and vertices, or exactly one of those types;
  //!                                any other value gives no curve colours
  //! @param[in]     theLimitType    the sub-shapes of a shape are visited only while its type
  //!                                is not greater than this one; TopAbs_SHAPE for no limit
  //! @return true when a style or a new name was collected for at least one root; false
  //!         without a document or roots, leaving the maps unchanged
  bool ShapeAttributes (BaseXDE_ShapeColorMap& theColors,
                        BaseXDE_ShapeNameMap&  theNames,
                        bool                   theVisibleOnly,
                        TopAbs_ShapeEnum       theSurfaceType,
                        TopAbs_ShapeEnum       theCurveType,
                        TopAbs_ShapeEnum       theLimitType) const;

  //! The same for the given root labels, each in its own frame, in order.
  //! @param[in] theLabels  the root labels; an empty sequence collects nothing
  bool ShapeAttributes (const NCollection_Sequence<TDF_Label>& theLabels,
                        BaseXDE_ShapeColorMap&                 theColors,
                        BaseXDE_ShapeNameMap&                  theNames,
                        TopAbs_ShapeEnum                       theSurfaceType,
                        TopAbs_ShapeEnum                       theCurveType,
                        TopAbs_ShapeEnum                       theLimitType) const;

protected:
  //! Records the styles and names set explicitly on the labels under theLabel, each for the
  //! label's shape located in the root frame. Below is recorded first (the referred shape of
  //! a reference, the components of an assembly), then the sub-shape labels, then the label
  //! itself; for each, the styles its styled usage occurrences put on nested occurrences,
  //! then its name, then its own style. A later record for a located shape replaces an
  //! earlier one.
  //! @param[in]     theLabel      the label to walk
  //! @param[in]     theLocation   placement of the label's frame in the root frame
  //! @param[in]     theShapeTool  the document's shape tool
  //! @param[in]     theColorTool  the document's colour tool
  //! @param[in]     theLayerTool  the document's layer tool
  //! @param[in,out] theStyles     receives the non-empty styles
  //! @param[in,out] theNames      receives the names
  void CollectAttributes (const TDF_Label&                              theLabel,
                          const TopLoc_Location&                        theLocation,
                          const opencascade::handle<XCAFDoc_ShapeTool>& theShapeTool,
                          const opencascade::handle<XCAFDoc_ColorTool>& theColorTool,
                          const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                          BaseXDE_ShapeStyleMap&                        theStyles,
                          BaseXDE_ShapeNameMap&                         theNames) const;

protected:
  opencascade::handle<TDocStd_Document> myDocument;
  bool                                  myOwnsDocument;
};

} // namespace internal
} // namespace quorin

#endif
