// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocModelImpl.hxx>

#include <Base_LargeStack.hxx>

#include <BaseXDE_ApplicationLock.hxx>
#include <BaseXDE_Helper.hxx>
#include <impl/BaseXDE_AttributeQuery.hxx>
#include <impl/BaseXDE_ProcessSetUp.hxx>
#include <impl/BaseXDE_RootList.hxx>

#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace quorin {
namespace internal {

namespace {

//! Adds the XCAF tools to a new document and switches off the shape tool's automatic naming.
//! The setting is written only when it changes, so that holders made later on other threads
//! do not write it while shapes are being added elsewhere.
void PrepareNewDocument (const opencascade::handle<TDocStd_Document>& theDoc)
{
  XCAFDoc_DocumentTool::ShapeTool (theDoc->Main());
  if (XCAFDoc_ShapeTool::AutoNaming())
  {
    XCAFDoc_ShapeTool::SetAutoNaming (Standard_False);
  }
  BaseXDE_Helper::InitStatic (theDoc->Main());
}

//! Creates and prepares a document; the caller holds the application lock.
void NewDocument (const opencascade::handle<TDocStd_Application>& theApp,
                  const TCollection_ExtendedString&               theFormat,
                  opencascade::handle<TDocStd_Document>&          theDoc)
{
  theApp->NewDocument (theFormat, theDoc);
  PrepareNewDocument (theDoc);
}

//! Closes the document if the holder created it, and drops the holder's reference.
void ReleaseDocument (opencascade::handle<TDocStd_Document>& theDoc, bool theOwnsDocument)
{
  if (theOwnsDocument && !theDoc.IsNull())
  {
    BaseXDE_ApplicationLock                        aLock;
    const opencascade::handle<TDocStd_Application> anApp =
      theDoc->IsOpened() ? opencascade::handle<TDocStd_Application>::DownCast (theDoc->Application())
                         : opencascade::handle<TDocStd_Application>();
    if (!anApp.IsNull())
    {
      anApp->Close (theDoc);
    }
  }
  theDoc.Nullify();
}

//! What ReleaseDocument() is called with on another thread.
struct DocumentRelease
{
  opencascade::handle<TDocStd_Document>* myDocument;
  bool                                   myOwnsDocument;
};

} // namespace

const char* BaseXDE_DocModelImpl::PluginResource (std::string& theDirectory)
{
  return BaseXDE_ProcessSetUp::PluginResource (theDirectory);
}

BaseXDE_DocModelImpl::BaseXDE_DocModelImpl() : myOwnsDocument (true)
{
  BaseXDE_ProcessSetUp::Ensure();
  CreateDocument (myDocument);
}

BaseXDE_DocModelImpl::BaseXDE_DocModelImpl (const opencascade::handle<TDocStd_Document>& theDoc)
: myDocument (theDoc),
  myOwnsDocument (false)
{
  BaseXDE_ProcessSetUp::Ensure();
  if (!theDoc.IsNull())
  {
    BaseXDE_Helper::InitStatic (theDoc->Main());
  }
}

BaseXDE_DocModelImpl::~BaseXDE_DocModelImpl()
{
  if (myDocument.IsNull() || (!myOwnsDocument && myDocument->GetRefCount() > 1))
  {
    myDocument.Nullify();
    return;
  }
  // Freeing the nested compounds of a deep assembly recurses once per level inside Open
  // CASCADE, so the holder that frees the document does it on a large stack.
  DocumentRelease aRelease {&myDocument, myOwnsDocument};
  Base_LargeStack::Run (
    [] (void* theRelease) {
      const DocumentRelease& aCall = *static_cast<const DocumentRelease*> (theRelease);
      ReleaseDocument (*aCall.myDocument, aCall.myOwnsDocument);
    },
    &aRelease);
}

void BaseXDE_DocModelImpl::CreateDocument (opencascade::handle<TDocStd_Document>& theDoc)
{
  const TCollection_ExtendedString aFormat ("XmlXCAF", Standard_False);
  BaseXDE_ApplicationLock          aLock;
  NewDocument (XCAFApp_Application::GetApplication(), aFormat, theDoc);
}

void BaseXDE_DocModelImpl::CreateDocument (const opencascade::handle<TDocStd_Application>& theApp,
                                           const TCollection_ExtendedString&               theFormat,
                                           opencascade::handle<TDocStd_Document>&          theDoc)
{
  BaseXDE_ApplicationLock aLock;
  NewDocument (theApp, theFormat, theDoc);
}

size_t BaseXDE_DocModelImpl::Roots (const opencascade::handle<TDocStd_Document>& theDoc,
                                    NCollection_Sequence<TDF_Label>&             theLabels,
                                    bool                                         theVisibleOnly)
{
  return BaseXDE_RootList::Append (theDoc, theLabels, theVisibleOnly);
}

bool BaseXDE_DocModelImpl::ShapeAttributes (BaseXDE_ShapeColorMap& theColors,
                                            BaseXDE_ShapeNameMap&  theNames,
                                            bool                   theVisibleOnly,
                                            TopAbs_ShapeEnum       theSurfaceType,
                                            TopAbs_ShapeEnum       theCurveType,
                                            TopAbs_ShapeEnum       theLimitType) const
{
  NCollection_Sequence<TDF_Label> aRoots (NCollection_BaseAllocator::CommonBaseAllocator());
  BaseXDE_RootList::Append (myDocument, aRoots, theVisibleOnly);
  return BaseXDE_AttributeQuery::Collect (myDocument, aRoots, theColors, theNames, theSurfaceType, theCurveType, theLimitType);
}

bool BaseXDE_DocModelImpl::ShapeAttributes (const NCollection_Sequence<TDF_Label>& theLabels,
                                            BaseXDE_ShapeColorMap&                 theColors,
                                            BaseXDE_ShapeNameMap&                  theNames,
                                            TopAbs_ShapeEnum                       theSurfaceType,
                                            TopAbs_ShapeEnum                       theCurveType,
                                            TopAbs_ShapeEnum                       theLimitType) const
{
  return BaseXDE_AttributeQuery::Collect (myDocument, theLabels, theColors, theNames, theSurfaceType, theCurveType, theLimitType);
}

void BaseXDE_DocModelImpl::CollectAttributes (const TDF_Label&       theLabel,
                                              const TopLoc_Location& theLocation,
                                              const opencascade::handle<XCAFDoc_ShapeTool>&,
                                              const opencascade::handle<XCAFDoc_ColorTool>&,
                                              const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                                              BaseXDE_ShapeStyleMap&                        theStyles,
                                              BaseXDE_ShapeNameMap&                         theNames) const
{
  BaseXDE_AttributeQuery::CollectExplicit (theLabel, theLocation, theLayerTool, theStyles, theNames);
}

} // namespace internal
} // namespace quorin
