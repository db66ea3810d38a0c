// Copyright (c) QuorinXDE developers.

#include <impl/BaseXDE_LabelStyle.hxx>

#include <impl/BaseXDE_LabelQuery.hxx>

#include <Quantity_Color.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_Label.hxx>
#include <XCAFDoc_LayerTool.hxx>

#include <string>
#include <unordered_map>

namespace quorin {
namespace internal {

namespace {

//! Sets the label's colours on the style: the generic colour for surfaces and curves, then
//! the surface and curve colours over it.
void ReadColors (const TDF_Label& theLabel, XCAFPrs_Style& theStyle)
{
  Quantity_Color aColors[3];
  const unsigned aFound = BaseXDE_LabelQuery::GetColors (theLabel, aColors);
  if ((aFound & (1u << XCAFDoc_ColorGen)) != 0)
  {
    theStyle.SetColorCurv (aColors[XCAFDoc_ColorGen]);
    theStyle.SetColorSurf (aColors[XCAFDoc_ColorGen]);
  }
  if ((aFound & (1u << XCAFDoc_ColorSurf)) != 0)
  {
    theStyle.SetColorSurf (aColors[XCAFDoc_ColorSurf]);
  }
  if ((aFound & (1u << XCAFDoc_ColorCurv)) != 0)
  {
    theStyle.SetColorCurv (aColors[XCAFDoc_ColorCurv]);
  }
}

//! A layer name as a map key. Being local to this file, it also keeps the map's code out of
//! the library's exported symbols.
struct LayerName
{
  std::u16string myText;

  bool operator== (const LayerName& theOther) const { return myText == theOther.myText; }
};

struct LayerNameHash
{
  size_t operator() (const LayerName& theName) const noexcept { return std::hash<std::u16string>() (theName.myText); }
};

} // namespace

class BaseXDE_LayerVisibility::Impl
{
public:
  explicit Impl (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool) : myLayerTool (theLayerTool) {}

  bool IsOnHiddenLayersOnly (const TDF_Label& theLabel)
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
    const LayerName aKey {std::u16string (reinterpret_cast<const char16_t*> (theName.ToExtString()),
                                          static_cast<size_t> (theName.Length()))};
    const auto aKnown = myHidden.find (aKey);
    if (aKnown != myHidden.end())
    {
      return aKnown->second;
    }
    const TDF_Label aLayer = myLayerTool->FindLayer (theName, Standard_False, Standard_True);
    const bool isHidden = !myLayerTool->IsVisible (aLayer);
    myHidden.emplace (aKey, isHidden);
    return isHidden;
  }

private:
  opencascade::handle<XCAFDoc_LayerTool>             myLayerTool;
  std::unordered_map<LayerName, bool, LayerNameHash> myHidden;
};

BaseXDE_LayerVisibility::BaseXDE_LayerVisibility (const opencascade::handle<XCAFDoc_LayerTool>& theLayerTool)
: myImpl (new Impl (theLayerTool))
{
}

BaseXDE_LayerVisibility::~BaseXDE_LayerVisibility() = default;

bool BaseXDE_LayerVisibility::IsOnHiddenLayersOnly (const TDF_Label& theLabel)
{
  return myImpl->IsOnHiddenLayersOnly (theLabel);
}

XCAFPrs_Style BaseXDE_LabelStyle::Own (const TDF_Label& theLabel)
{
  XCAFPrs_Style aStyle;
  if (!BaseXDE_LabelQuery::IsVisible (theLabel))
  {
    aStyle.SetVisibility (Standard_False);
  }
  else
  {
    ReadColors (theLabel, aStyle);
  }
  return aStyle;
}

XCAFPrs_Style BaseXDE_LabelStyle::WithLayers (const TDF_Label& theLabel, BaseXDE_LayerVisibility& theLayers)
{
  if (theLayers.IsOnHiddenLayersOnly (theLabel))
  {
    XCAFPrs_Style aStyle;
    aStyle.SetVisibility (Standard_False);
    return aStyle;
  }
  return Own (theLabel);
}

} // namespace internal
} // namespace quorin
