// Copyright (c) QuorinXDE developers.

#include <QuorinBench_PhysicalFloor.hxx>

#include <Standard_GUID.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Attribute.hxx>
#include <TDF_AttributeIterator.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDataStd_UAttribute.hxx>
#include <TDocStd_Document.hxx>
#include <TNaming_NamedShape.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_Color.hxx>
#include <XCAFDoc_ColorType.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_Location.hxx>

#include <cstring>

namespace quorin {
namespace bench {

namespace {

const void* NodeOf (const TDF_Label& theLabel)
{
  static_assert (sizeof (TDF_Label) == sizeof (const void*), "a label is its node pointer");
  const void* aNode = nullptr;
  std::memcpy (&aNode, &theLabel, sizeof (aNode));
  return aNode;
}

//! Whether the import keeps the name: not blank, not the entry-like text some writers put
//! in place of a name.
bool IsKeptName (const TCollection_ExtendedString& theName)
{
  const Standard_Integer   aLength = theName.Length();
  const Standard_ExtString aData   = theName.ToExtString();
  bool                     isBlank = true;
  for (Standard_Integer anI = 0; anI < aLength && isBlank; ++anI)
  {
    isBlank = aData[anI] == u' ' || aData[anI] == u'\t';
  }
  static const char16_t THE_PREFIX[] = u"=>[0:1:1:";
  bool                  hasPrefix    = aLength >= 9;
  for (Standard_Integer anI = 0; anI < 9 && hasPrefix; ++anI)
  {
    hasPrefix = aData[anI] == THE_PREFIX[anI];
  }
  return !isBlank && !hasPrefix;
}

} // namespace

struct QuorinBench_PhysicalFloor::LabelRead
{
  TDF_Label    myReferred; //!< what a component refers to
  TopoDS_Shape myShape;    //!< the named shape's
  size_t       myNameLength = 0;
  size_t       myColors     = 0; //!< colour references to colours of the table
  size_t       myLayerUses  = 0;
  bool         hasShape     = false;
  bool         isAssembly   = false;
  bool         isNamed      = false; //!< with a name the import keeps
  bool         isPlaced     = false;
};

QuorinBench_PhysicalFloor::QuorinBench_PhysicalFloor (const opencascade::handle<TDocStd_Document>& theDoc)
: myShapes (XCAFDoc_DocumentTool::ShapesLabel (theDoc->Main())),
  myColors (XCAFDoc_DocumentTool::ColorsLabel (theDoc->Main()))
{
}

size_t QuorinBench_PhysicalFloor::Walk()
{
  myVisited.clear();
  myLabels   = 0;
  myChecksum = 0;
  myDigest   = QuorinBench_ImportDigest();
  // A top-level label is free unless components refer to it, which gives its shape-reference
  // node children; the scan is the one its visit makes, so it is not repeated.
  for (TDF_ChildIterator anIter (myShapes); anIter.More(); anIter.Next())
  {
    const TDF_Label& aLabel = anIter.Value();
    bool             isUsed = false, isShape = false;
    for (TDF_AttributeIterator anAttr (aLabel); anAttr.More() && !isUsed; anAttr.Next())
    {
      const TDF_Attribute* anAttribute = anAttr.PtrValue();
      if (anAttribute->IsInstance (STANDARD_TYPE (TDataStd_TreeNode)))
      {
        isUsed = anAttribute->ID() == XCAFDoc::ShapeRefGUID() && static_cast<const TDataStd_TreeNode*> (anAttribute)->HasFirst();
      }
      else if (anAttribute->IsInstance (STANDARD_TYPE (TNaming_NamedShape)))
      {
        isShape = true;
      }
      else if (anAttribute->IsInstance (STANDARD_TYPE (TDataStd_UAttribute)))
      {
        isShape = isShape || anAttribute->ID() == XCAFDoc::AssemblyGUID();
      }
    }
    if (!isUsed && isShape)
    {
      Visit (aLabel);
    }
  }
  return myLabels;
}

void QuorinBench_PhysicalFloor::Visit (const TDF_Label& theLabel)
{
  if (!myVisited.insert (NodeOf (theLabel)).second)
  {
    return;
  }
  ++myDigest.myElements;
  LabelRead aRead;
  Read (theLabel, aRead);
  myChecksum += aRead.myNameLength + aRead.myColors + aRead.myLayerUses + (aRead.isPlaced ? 1 : 0);
  myDigest.myNames += aRead.isNamed ? 1 : 0;
  myDigest.myPlacements += aRead.isPlaced ? 1 : 0;
  myDigest.myLayerUses += aRead.myLayerUses;
  // The import colours parts and instances, not assemblies.
  myDigest.myColors += aRead.myColors != 0 && !aRead.isAssembly ? 1 : 0;
  if (!aRead.myReferred.IsNull())
  {
    Visit (aRead.myReferred);
    return;
  }
  if (aRead.isAssembly)
  {
    bool hasComponents = false;
    for (TDF_ChildIterator anIter (theLabel); anIter.More(); anIter.Next())
    {
      hasComponents = true;
      Visit (anIter.Value());
    }
    if (hasComponents)
    {
      return;
    }
  }
  ReadPart (theLabel, aRead);
}

void QuorinBench_PhysicalFloor::Read (const TDF_Label& theLabel, LabelRead& theRead)
{
  ++myLabels;
  for (TDF_AttributeIterator anAttr (theLabel); anAttr.More(); anAttr.Next())
  {
    const TDF_Attribute* anAttribute = anAttr.PtrValue();
    if (anAttribute->IsInstance (STANDARD_TYPE (TDataStd_TreeNode)))
    {
      const TDataStd_TreeNode* aNode = static_cast<const TDataStd_TreeNode*> (anAttribute);
      if (!aNode->HasFather())
      {
        continue;
      }
      const Standard_GUID& anID = aNode->ID();
      if (anID == XCAFDoc::ShapeRefGUID())
      {
        theRead.myReferred = aNode->Father()->Label();
      }
      else if (anID == XCAFDoc::ColorRefGUID (XCAFDoc_ColorGen) || anID == XCAFDoc::ColorRefGUID (XCAFDoc_ColorSurf)
               || anID == XCAFDoc::ColorRefGUID (XCAFDoc_ColorCurv))
      {
        ReadColor (aNode->Father()->Label(), theRead);
      }
    }
    else if (anAttribute->IsInstance (STANDARD_TYPE (TDataStd_Name)))
    {
      const TCollection_ExtendedString& aName = static_cast<const TDataStd_Name*> (anAttribute)->Get();
      theRead.myNameLength                    = static_cast<size_t> (aName.Length());
      theRead.isNamed                         = IsKeptName (aName);
    }
    else if (anAttribute->IsInstance (STANDARD_TYPE (TNaming_NamedShape)))
    {
      theRead.myShape  = static_cast<const TNaming_NamedShape*> (anAttribute)->Get();
      theRead.hasShape = true;
    }
    else if (anAttribute->IsInstance (STANDARD_TYPE (XCAFDoc_Location)))
    {
      theRead.isPlaced = !static_cast<const XCAFDoc_Location*> (anAttribute)->Get().IsIdentity();
    }
    else if (anAttribute->IsInstance (STANDARD_TYPE (XCAFDoc_GraphNode)))
    {
      const XCAFDoc_GraphNode* aNode = static_cast<const XCAFDoc_GraphNode*> (anAttribute);
      if (aNode->ID() == XCAFDoc::LayerRefGUID())
      {
        theRead.myLayerUses = static_cast<size_t> (aNode->NbFathers());
      }
    }
    else if (anAttribute->IsInstance (STANDARD_TYPE (TDataStd_UAttribute)))
    {
      theRead.isAssembly = theRead.isAssembly || anAttribute->ID() == XCAFDoc::AssemblyGUID();
    }
  }
}

void QuorinBench_PhysicalFloor::ReadColor (const TDF_Label& theColorLabel, LabelRead& theRead)
{
  if (theColorLabel.Father() != myColors)
  {
    return;
  }
  opencascade::handle<XCAFDoc_Color> aColor;
  if (theColorLabel.FindAttribute (XCAFDoc_Color::GetID(), aColor))
  {
    ++theRead.myColors;
  }
}

void QuorinBench_PhysicalFloor::ReadPart (const TDF_Label& theLabel, const LabelRead& theRead)
{
  if (theRead.hasShape && !theRead.myShape.IsNull())
  {
    myChecksum += static_cast<size_t> (theRead.myShape.ShapeType());
  }
  for (TDF_ChildIterator anIter (theLabel); anIter.More(); anIter.Next())
  {
    LabelRead aRead;
    Read (anIter.Value(), aRead);
    // Only a simple shape below a part is a sub-shape; its name and colour go to the part's
    // representation.
    if (!aRead.hasShape || aRead.isAssembly || !aRead.myReferred.IsNull())
    {
      --myLabels;
      continue;
    }
    if (!aRead.myShape.IsNull())
    {
      myChecksum += static_cast<size_t> (aRead.myShape.ShapeType());
    }
    myChecksum += aRead.myNameLength + aRead.myColors;
    myDigest.mySubshapeNames += aRead.isNamed ? 1 : 0;
    myDigest.mySubshapeColors += aRead.myColors != 0 ? 1 : 0;
    myDigest.mySubshapes += aRead.isNamed || aRead.myColors != 0 ? 1 : 0;
  }
}

} // namespace bench
} // namespace quorin
