// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_LayerVisibility.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>

#include <NCollection_Sequence.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_Label.hxx>
#include <XCAFDoc_LayerTool.hxx>

#include <string>
#include <unordered_map>

namespace quorin {
namespace internal {

namespace {

//! True when one of the layers is hidden.
bool IsOnHiddenLayer (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                      const NCollection_Sequence<TDF_Label>&        theLayers)
{
  const int aNbLayers = theLayers.Length();
  for (int anIndex = 1; anIndex <= aNbLayers; ++anIndex)
  {
    if (!theLayerTool->IsVisible (theLayers (anIndex)))
    {
      return true;
    }
  }
  return false;
}

//! Finds the layers that decide a root's visibility: its own, or when it has none, those of the
//! shape it refers to.
bool FindRootLayers (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool,
                     const TDF_Label&                              theRoot,
                     NCollection_Sequence<TDF_Label>&              theLayers)
{
  if (theLayerTool->GetLayers (theRoot, theLayers))
  {
    return true;
  }
  TDF_Label aReferred;
  return BaseXDE_LabelQuery::GetReferredShape (theRoot, aReferred) && theLayerTool->GetLayers (aReferred, theLayers);
}

} // namespace

class BaseXDE_LayerVisibility::Impl
{
public:
  explicit Impl (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool) : myLayerTool (theLayerTool) {}

  bool HidesRoot (const TDF_Label& theRoot) const
  {
    NCollection_Sequence<TDF_Label> aLayers (NCollection_BaseAllocator::CommonBaseAllocator());
    return FindRootLayers (myLayerTool, theRoot, aLayers) && IsOnHiddenLayer (myLayerTool, aLayers);
  }

  bool HidesStyle (const TDF_Label& theLabel)
  {
    opencascade::handle<TColStd_HSequenceOfExtendedString> aLayers = new TColStd_HSequenceOfExtendedString();
    myLayerTool->GetLayers (theLabel, aLayers);
    if (aLayers.IsNull() || aLayers->IsEmpty())
    {
      return false;
    }
    Standard_Integer aHidden = 0;
    for (Standard_Integer anIndex = 1; anIndex <= aLayers->Length(); ++anIndex)
    {
      aHidden += IsHidden (aLayers->Value (anIndex)) ? 1 : 0;
    }
    return aHidden == aLayers->Length();
  }

private:
  bool IsHidden (const TCollection_ExtendedString& theName)
  {
    const std::u16string aKey (reinterpret_cast<const char16_t*> (theName.ToExtString()), static_cast<size_t> (theName.Length()));
    const auto           aKnown = myHidden.find (aKey);
    if (aKnown != myHidden.end())
    {
      return aKnown->second;
    }
    const TDF_Label aLayer   = myLayerTool->FindLayer (theName, Standard_False, Standard_True);
    const bool      isHidden = !myLayerTool->IsVisible (aLayer);
    myHidden.emplace (aKey, isHidden);
    return isHidden;
  }

private:
  opencascade::handle<XCAFDoc_LayerTool>   myLayerTool;
  std::unordered_map<std::u16string, bool> myHidden; //!< by layer name
};

BaseXDE_LayerVisibility::BaseXDE_LayerVisibility (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool)
: myImpl (new Impl (theLayerTool))
{
}

BaseXDE_LayerVisibility::~BaseXDE_LayerVisibility() = default;

bool BaseXDE_LayerVisibility::HidesRoot (const TDF_Label& theRoot) const
{
  return myImpl->HidesRoot (theRoot);
}

bool BaseXDE_LayerVisibility::HidesStyle (const TDF_Label& theLabel)
{
  return myImpl->HidesStyle (theLabel);
}

} // namespace internal
} // namespace quorin
