// Copyright (c) QuorinXDE developers.

#include <BaseXDE_Helper.hxx>

#include <Base_Helper.hxx>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_Area.hxx>
#include <XCAFDoc_Centroid.hxx>
#include <XCAFDoc_Color.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_Datum.hxx>
#include <XCAFDoc_DimTol.hxx>
#include <XCAFDoc_DimTolTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_Location.hxx>
#include <XCAFDoc_Material.hxx>
#include <XCAFDoc_MaterialTool.hxx>
#include <XCAFDoc_ShapeMapTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFDoc_Volume.hxx>

#include <oneapi/tbb/mutex.h>

#include <atomic>

namespace quorin {
namespace internal {

namespace {

std::atomic<bool> theWarmUpDone {false};
tbb::mutex        theWarmUpMutex;

//! Each accessor creates its GUID constant on first use; calling them all here, under the
//! lock, keeps that first use away from concurrent callers.
void WarmUpXCAFGUIDs()
{
  XCAFDoc::ShapeRefGUID();
  XCAFDoc::AssemblyGUID();
  XCAFDoc::ExternRefGUID();
  XCAFDoc::ColorRefGUID (XCAFDoc_ColorGen);
  XCAFDoc::DimTolRefGUID();
  XCAFDoc::DatumRefGUID();
  XCAFDoc::LayerRefGUID();
  XCAFDoc::MaterialRefGUID();
  XCAFDoc::InvisibleGUID();
  XCAFDoc::SHUORefGUID();
  XCAFDoc_Area::GetID();
  XCAFDoc_Centroid::GetID();
  XCAFDoc_Color::GetID();
  XCAFDoc_ColorTool::GetID();
  XCAFDoc_Datum::GetID();
  XCAFDoc_DimTol::GetID();
  XCAFDoc_DimTolTool::GetID();
  XCAFDoc_DocumentTool::GetID();
  XCAFDoc_GraphNode::GetDefaultGraphID();
  XCAFDoc_LayerTool::GetID();
  XCAFDoc_Location::GetID();
  XCAFDoc_Material::GetID();
  XCAFDoc_MaterialTool::GetID();
  XCAFDoc_ShapeMapTool::GetID();
  XCAFDoc_ShapeTool::GetID();
  XCAFDoc_Volume::GetID();
}

} // namespace

void BaseXDE_Helper::InitStatic()
{
  if (theWarmUpDone.load())
  {
    return;
  }
  // An exception from the body unlocks the mutex and leaves the flag clear for a retry.
  tbb::mutex::scoped_lock aLock (theWarmUpMutex);
  if (theWarmUpDone.load())
  {
    return;
  }
  Base_Helper::InitStatic();
  WarmUpXCAFGUIDs();
  theWarmUpDone.exchange (true);
}

void BaseXDE_Helper::InitStatic (const opencascade::handle<TDocStd_Document>& theDoc)
{
  if (theDoc.IsNull())
  {
    return;
  }
  InitStatic (theDoc->Main());
}

void BaseXDE_Helper::InitStatic (const TDF_Label& theLabel)
{
  if (theLabel.IsNull())
  {
    return;
  }
  // Each accessor finds the tool on the document's root or creates it there.
  XCAFDoc_DocumentTool::ShapeTool (theLabel);
  XCAFDoc_DocumentTool::ColorTool (theLabel);
  XCAFDoc_DocumentTool::LayerTool (theLabel);
  XCAFDoc_DocumentTool::DimTolTool (theLabel);
  XCAFDoc_DocumentTool::MaterialTool (theLabel);
}

} // namespace internal
} // namespace quorin
