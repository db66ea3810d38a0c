// Copyright (c) QuorinXDE developers.

#include <QuorinFuzz_DocumentFromBytes.hxx>

#include <QuorinTest_Document.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <Quantity_Color.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_LabelMap.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TNaming_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_Location.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace quorin {
namespace fuzz {

namespace {

constexpr int    THE_MAX_OPERATIONS = 64;
constexpr size_t THE_MAX_LABELS     = 40;

//! Hands out the input bytes one at a time; zero once they are used up.
class ByteReader
{
public:
  ByteReader (const uint8_t* theData, size_t theSize) : myData (theData), mySize (theSize), myPos (0) {}

  uint8_t Byte() { return myPos < mySize ? myData[myPos++] : 0; }

  //! An index below theCount, which must not be 0.
  size_t Index (size_t theCount) { return Byte() % theCount; }

  bool Bool() { return (Byte() & 1) != 0; }

  //! A value in [-128, 127] times the step.
  double Signed (double theStep) { return static_cast<int8_t> (Byte()) * theStep; }

  bool IsExhausted() const { return myPos >= mySize; }

private:
  const uint8_t* myData;
  size_t         mySize;
  size_t         myPos;
};

enum Flag : uint8_t
{
  Flag_RemoveColorToolAfter  = 1,
  Flag_RemoveLayerToolAfter  = 2,
  Flag_RemoveColorToolBefore = 4,
  Flag_RemoveLayerToolBefore = 8,
  //! Lets the operation codes reach the operations that make big or odd documents. Inputs
  //! without it read exactly as they did before those operations existed.
  Flag_Extended = 16
};

enum Operation
{
  Operation_Part,
  Operation_Assembly,
  Operation_Component,
  Operation_RootReference,
  Operation_Refer,
  Operation_Color,
  Operation_Name,
  Operation_Layer,
  Operation_OnLayer,
  Operation_SubShape,
  Operation_SHUO,
  Operation_BareLabel,
  Operation_UpdateAssemblies,
  Operation_Visibility,
  Operation_NbOperations,
  // Reached with Flag_Extended only.
  Operation_EmptyShape = Operation_NbOperations,
  Operation_DeepChain,
  Operation_ManyComponents,
  Operation_NbExtendedOperations
};

//! How deep a chain of assemblies and how many components one operation makes at most.
constexpr size_t THE_MAX_DEPTH      = 3000;
constexpr size_t THE_MAX_COMPONENTS = 2000;

//! Appends the text, one UTF-16 unit per character.
void AppendAscii (TCollection_ExtendedString& theName, const char* theText)
{
  for (const char* aChar = theText; *aChar != '\0'; ++aChar)
  {
    theName.AssignCat (static_cast<Standard_ExtCharacter> (static_cast<unsigned char> (*aChar)));
  }
}

//! A name made of one or two pieces of the kinds that files and users give.
TCollection_ExtendedString ReadName (ByteReader& theReader)
{
  static const char* const           THE_WORDS[]    = {"Bolt", "Rack", "unnamed", "Nut 1", "a/b", "[0]"};
  static const Standard_ExtCharacter THE_WIDE[]     = {0x00F6, 0x00DF, 0x90E8, 0xD83D, 0xDE00, 0x200B};
  static const Standard_ExtCharacter THE_CONTROLS[] = {0x0009, 0x000A, 0x000D, 0x0001, 0x001F, 0x007F};

  TCollection_ExtendedString aName;
  const int                  aNbPieces = 1 + theReader.Index (2);
  for (int aPiece = 0; aPiece < aNbPieces; ++aPiece)
  {
    switch (theReader.Index (8))
    {
      case 0: break;
      case 1: AppendAscii (aName, theReader.Bool() ? " " : "  \t"); break;
      case 2:
      {
        AppendAscii (aName, "=>[0:1:1:");
        const int aNbDigits = theReader.Index (3);
        for (int aDigit = 0; aDigit < aNbDigits; ++aDigit)
        {
          aName.AssignCat (static_cast<Standard_ExtCharacter> ('0' + theReader.Index (10)));
        }
        if (theReader.Bool())
        {
          AppendAscii (aName, "]");
        }
        break;
      }
      case 3: AppendAscii (aName, THE_WORDS[theReader.Index (std::size (THE_WORDS))]); break;
      case 4: aName.AssignCat (THE_WIDE[theReader.Index (std::size (THE_WIDE))]); break;
      case 5: aName.AssignCat (THE_CONTROLS[theReader.Index (std::size (THE_CONTROLS))]); break;
      case 6: aName.AssignCat (static_cast<Standard_ExtCharacter> (theReader.Bool() ? 0xD800 : 0xDFFF)); break;
      default:
      {
        // Any UTF-16 unit but NUL, which would end the string.
        const int aLength = theReader.Index (6);
        for (int aUnit = 0; aUnit < aLength; ++aUnit)
        {
          const int aHigh = theReader.Byte();
          const int aLow  = theReader.Byte();
          const int aCode = (aHigh << 8) | aLow;
          aName.AssignCat (static_cast<Standard_ExtCharacter> (aCode == 0 ? 0x20 : aCode));
        }
        break;
      }
    }
  }
  return aName;
}

gp_Vec ReadTranslation (ByteReader& theReader)
{
  const double aX = theReader.Signed (0.5);
  const double aY = theReader.Signed (0.5);
  const double aZ = theReader.Signed (0.5);
  return gp_Vec (aX, aY, aZ);
}

gp_Dir ReadAxis (ByteReader& theReader)
{
  switch (theReader.Index (4))
  {
    case 0: return gp_Dir (1, 0, 0);
    case 1: return gp_Dir (0, 1, 0);
    case 2: return gp_Dir (0, 0, 1);
    default: return gp_Dir (1, 1, 1);
  }
}

//! No location, an explicit identity, or a translation, rotation, scaling or mirror.
TopLoc_Location ReadLocation (ByteReader& theReader)
{
  gp_Trsf aTrsf;
  switch (theReader.Index (6))
  {
    case 0: return TopLoc_Location();
    case 1: return TopLoc_Location (aTrsf);
    case 2: aTrsf.SetTranslation (ReadTranslation (theReader)); break;
    case 3:
    {
      const gp_Dir anAxis = ReadAxis (theReader);
      aTrsf.SetRotation (gp_Ax1 (gp_Pnt (0, 0, 0), anAxis), theReader.Byte() * M_PI / 8.0);
      aTrsf.SetTranslationPart (ReadTranslation (theReader));
      break;
    }
    case 4:
    {
      static const double THE_SCALES[] = {2.0, 0.5, -1.0, 1.0e-3};
      aTrsf.SetScale (gp_Pnt (0, 0, 0), THE_SCALES[theReader.Index (std::size (THE_SCALES))]);
      aTrsf.SetTranslationPart (ReadTranslation (theReader));
      break;
    }
    default:
    {
      const gp_Dir anAxis = ReadAxis (theReader);
      aTrsf.SetMirror (gp_Ax2 (gp_Pnt (0, 0, 0), anAxis));
      gp_Trsf aTurn;
      aTurn.SetRotation (gp_Ax1 (gp_Pnt (0, 0, 0), ReadAxis (theReader)), theReader.Byte() * 0.01);
      aTrsf.Multiply (aTurn);
      break;
    }
  }
  return TopLoc_Location (aTrsf);
}

//! An opaque sRGB colour, or one with an alpha below one.
Quantity_ColorRGBA ReadColor (ByteReader& theReader)
{
  const double         aRed   = theReader.Byte() / 255.0;
  const double         aGreen = theReader.Byte() / 255.0;
  const double         aBlue  = theReader.Byte() / 255.0;
  const Quantity_Color aColor (aRed, aGreen, aBlue, Quantity_TOC_sRGB);
  const bool           isTranslucent = theReader.Index (4) == 0;
  return Quantity_ColorRGBA (aColor, isTranslucent ? theReader.Byte() / 255.0f : 1.0f);
}

//! True when the shape tool's walk from the label (to the label a reference refers to, and
//! to the reference labels among its children) ends, and every reference on it refers to a
//! label with a shape: recomputing the compounds of assemblies recurses forever on a cycle
//! and dereferences the null shape of a shapeless label. Labels already found sound are
//! not walked again, as the shape tool does not walk them again: a label reached along
//! many paths (assemblies of many components of the next, level after level) is walked once.
bool IsUpdatable (const TDF_Label& theLabel, std::vector<TDF_Label>& thePath, TDF_LabelMap& theSound)
{
  if (theSound.Contains (theLabel))
  {
    return true;
  }
  if (std::find (thePath.begin(), thePath.end(), theLabel) != thePath.end())
  {
    return false;
  }
  thePath.push_back (theLabel);
  bool            isUpdatable = true;
  const TDF_Label aReferred   = test::Referred (theLabel);
  if (!aReferred.IsNull())
  {
    isUpdatable = IsUpdatable (aReferred, thePath, theSound) && !XCAFDoc_ShapeTool::GetShape (aReferred).IsNull();
  }
  for (TDF_ChildIterator aChild (theLabel); aChild.More() && isUpdatable; aChild.Next())
  {
    if (!test::Referred (aChild.Value()).IsNull())
    {
      isUpdatable = IsUpdatable (aChild.Value(), thePath, theSound);
    }
  }
  thePath.pop_back();
  if (isUpdatable)
  {
    theSound.Add (theLabel);
  }
  return isUpdatable;
}

//! Builds the document operation by operation. Open CASCADE refuses some of the odd calls
//! the bytes ask for by throwing; such an operation is skipped.
class Interpreter
{
public:
  Interpreter (ByteReader& theReader, const opencascade::handle<TDocStd_Document>& theDoc)
  : myReader (theReader),
    myShapeTool (XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())),
    myColorTool (XCAFDoc_DocumentTool::ColorTool (theDoc->Main())),
    myLayerTool (XCAFDoc_DocumentTool::LayerTool (theDoc->Main()))
  {
  }

  void Run()
  {
    const uint8_t aFlags = myReader.Byte();
    if ((aFlags & Flag_RemoveColorToolBefore) != 0)
    {
      RemoveColorTool();
    }
    if ((aFlags & Flag_RemoveLayerToolBefore) != 0)
    {
      RemoveLayerTool();
    }
    for (int anOperation = 0; anOperation < THE_MAX_OPERATIONS && !myReader.IsExhausted(); ++anOperation)
    {
      const size_t aCode =
        myReader.Index ((aFlags & Flag_Extended) != 0 ? Operation_NbExtendedOperations : Operation_NbOperations);
      try
      {
        Perform (static_cast<Operation> (aCode));
      }
      catch (const Standard_Failure&)
      {
      }
    }
    if ((aFlags & Flag_RemoveColorToolAfter) != 0)
    {
      RemoveColorTool();
    }
    if ((aFlags & Flag_RemoveLayerToolAfter) != 0)
    {
      RemoveLayerTool();
    }
  }

private:
  void Perform (Operation theOperation)
  {
    switch (theOperation)
    {
      case Operation_Part: AddPart(); break;
      case Operation_Assembly: AddAssembly(); break;
      case Operation_Component: AddComponent(); break;
      case Operation_RootReference: AddRootReference(); break;
      case Operation_Refer: Refer(); break;
      case Operation_Color: SetColor(); break;
      case Operation_Name: SetName(); break;
      case Operation_Layer: AddLayer(); break;
      case Operation_OnLayer: SetLayer(); break;
      case Operation_SubShape: AddSubShape(); break;
      case Operation_SHUO: AddSHUO(); break;
      case Operation_BareLabel: AddBareLabel(); break;
      case Operation_UpdateAssemblies: UpdateAssemblies(); break;
      case Operation_Visibility: SetVisibility(); break;
      case Operation_EmptyShape: AddEmptyShape(); break;
      case Operation_DeepChain: AddDeepChain(); break;
      case Operation_ManyComponents: AddManyComponents(); break;
      case Operation_NbExtendedOperations: break;
    }
  }

  bool IsFull() const { return myLabels.size() >= THE_MAX_LABELS; }

  //! One of the labels, chosen by the next byte; null when there are none.
  TDF_Label Pick (const std::vector<TDF_Label>& theLabels)
  {
    const uint8_t aByte = myReader.Byte();
    return theLabels.empty() ? TDF_Label() : theLabels[aByte % theLabels.size()];
  }

  void Remember (const TDF_Label& theLabel)
  {
    if (!theLabel.IsNull() && std::find (myLabels.begin(), myLabels.end(), theLabel) == myLabels.end())
    {
      myLabels.push_back (theLabel);
    }
  }

  //! False when the label is a reference whose chain of references never reaches a label
  //! that is not one: the shape tool's GetShape() would recurse on it forever.
  bool HasFiniteReferenceChain (const TDF_Label& theLabel) const
  {
    std::vector<TDF_Label> aChain;
    for (TDF_Label aLabel = theLabel; !aLabel.IsNull(); aLabel = test::Referred (aLabel))
    {
      if (std::find (aChain.begin(), aChain.end(), aLabel) != aChain.end())
      {
        return false;
      }
      aChain.push_back (aLabel);
    }
    return true;
  }

  TopoDS_Shape NewSolid()
  {
    static const double THE_SIZES[] = {1.0, 2.0, 0.5, 10.0};
    const uint8_t       aByte       = myReader.Byte();
    const double        aSize       = THE_SIZES[(aByte >> 1) % std::size (THE_SIZES)];
    if ((aByte & 1) != 0)
    {
      return BRepPrimAPI_MakeCylinder (aSize, 2.0 * aSize).Shape();
    }
    return BRepPrimAPI_MakeBox (aSize, aSize, 2.0 * aSize).Shape();
  }

  //! A new solid, or one made before, sometimes moved, so that shapes get shared.
  void AddPart()
  {
    if (IsFull())
    {
      return;
    }
    TopoDS_Shape aShape;
    if (!mySolids.empty() && myReader.Bool())
    {
      aShape = mySolids[myReader.Index (mySolids.size())];
      if (myReader.Bool())
      {
        aShape = aShape.Moved (ReadLocation (myReader));
      }
    }
    else
    {
      aShape = NewSolid();
      mySolids.push_back (aShape);
    }
    const TDF_Label aLabel = myShapeTool->AddShape (aShape, Standard_False);
    Remember (aLabel);
    myShapes.push_back (aLabel);
  }

  void AddAssembly()
  {
    if (IsFull())
    {
      return;
    }
    TDF_Label aLabel;
    if (myReader.Bool())
    {
      aLabel = myShapeTool->NewShape();
    }
    else
    {
      TopoDS_Compound anEmpty;
      BRep_Builder().MakeCompound (anEmpty);
      aLabel = myShapeTool->AddShape (anEmpty, Standard_True);
    }
    Remember (aLabel);
    myShapes.push_back (aLabel);
  }

  //! A component of any label at any placement; the shape tool refuses what is not an
  //! assembly or a simple shape, and makes a simple shape an assembly.
  void AddComponent()
  {
    const TDF_Label       anAssembly = Pick (myLabels);
    const TDF_Label       aReferred  = Pick (myLabels);
    const TopLoc_Location aLocation  = ReadLocation (myReader);
    if (IsFull() || anAssembly.IsNull() || aReferred.IsNull() || !HasFiniteReferenceChain (aReferred))
    {
      return;
    }
    const TDF_Label aLabel = myShapeTool->AddComponent (anAssembly, aReferred, aLocation);
    if (!aLabel.IsNull())
    {
      Remember (aLabel);
      myReferences.push_back (aLabel);
    }
  }

  //! Makes the label refer to the other at the location, as the shape tool links a component.
  static void Link (const TDF_Label& theLabel, const TDF_Label& theReferred, const TopLoc_Location& theLocation)
  {
    XCAFDoc_Location::Set (theLabel, theLocation);
    const opencascade::handle<TDataStd_TreeNode> aReferred  = TDataStd_TreeNode::Set (theReferred, XCAFDoc::ShapeRefGUID());
    const opencascade::handle<TDataStd_TreeNode> aReference = TDataStd_TreeNode::Set (theLabel, XCAFDoc::ShapeRefGUID());
    aReference->Remove();
    aReferred->Append (aReference);
  }

  //! A top-level label that refers to any label, as some files give their roots.
  void AddRootReference()
  {
    const TDF_Label       aReferred = Pick (myLabels);
    const TopLoc_Location aLocation = ReadLocation (myReader);
    if (IsFull() || aReferred.IsNull())
    {
      return;
    }
    const TDF_Label aLabel = TDF_TagSource::NewChild (myShapeTool->Label());
    Link (aLabel, aReferred, aLocation);
    Remember (aLabel);
    myReferences.push_back (aLabel);
  }

  //! Points a reference at any label, itself included: the way to cycles the shape tool
  //! would not make.
  void Refer()
  {
    const TDF_Label       aLabel    = Pick (myReferences);
    const TDF_Label       aReferred = Pick (myLabels);
    const TopLoc_Location aLocation = ReadLocation (myReader);
    if (!aLabel.IsNull() && !aReferred.IsNull())
    {
      Link (aLabel, aReferred, aLocation);
    }
  }

  void SetColor()
  {
    const TDF_Label          aLabel = Pick (myLabels);
    const XCAFDoc_ColorType  aKind  = static_cast<XCAFDoc_ColorType> (myReader.Index (3));
    const Quantity_ColorRGBA aColor = ReadColor (myReader);
    if (!aLabel.IsNull() && !myColorTool.IsNull())
    {
      myColorTool->SetColor (aLabel, aColor, aKind);
    }
  }

  void SetName()
  {
    const TDF_Label                  aLabel = Pick (myLabels);
    const TCollection_ExtendedString aName  = ReadName (myReader);
    if (!aLabel.IsNull())
    {
      TDataStd_Name::Set (aLabel, aName);
    }
  }

  //! A layer of any name and visibility; a name already used gives the same layer again.
  void AddLayer()
  {
    const TCollection_ExtendedString aName     = ReadName (myReader);
    const bool                       isVisible = myReader.Bool();
    if (IsFull() || myLayerTool.IsNull())
    {
      return;
    }
    const TDF_Label aLayer = myLayerTool->AddLayer (aName);
    if (aLayer.IsNull())
    {
      return;
    }
    myLayerTool->SetVisibility (aLayer, isVisible);
    if (std::find (myLayers.begin(), myLayers.end(), aLayer) == myLayers.end())
    {
      myLayers.push_back (aLayer);
    }
    Remember (aLayer);
  }

  void SetLayer()
  {
    const TDF_Label aLabel      = Pick (myLabels);
    const TDF_Label aLayer      = Pick (myLayers);
    const bool      isOnlyLayer = myReader.Bool();
    if (!aLabel.IsNull() && !aLayer.IsNull() && !myLayerTool.IsNull())
    {
      myLayerTool->SetLayer (aLabel, aLayer, isOnlyLayer);
    }
  }

  //! A face, edge, vertex or solid of a part or assembly, sometimes named and coloured at once.
  void AddSubShape()
  {
    static const TopAbs_ShapeEnum THE_TYPES[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX, TopAbs_SOLID};
    const TDF_Label               aLabel      = Pick (myShapes);
    const TopAbs_ShapeEnum        aType       = THE_TYPES[myReader.Index (std::size (THE_TYPES))];
    const int                     anIndex     = myReader.Byte();
    const uint8_t                 anExtra     = myReader.Byte();
    if (IsFull() || aLabel.IsNull())
    {
      return;
    }
    const TopoDS_Shape        aShape = XCAFDoc_ShapeTool::GetShape (aLabel);
    std::vector<TopoDS_Shape> aSubshapes;
    for (TopExp_Explorer anExplorer (aShape, aType); anExplorer.More(); anExplorer.Next())
    {
      aSubshapes.push_back (anExplorer.Current());
    }
    if (aSubshapes.empty())
    {
      return;
    }
    const TDF_Label aSubLabel = myShapeTool->AddSubShape (aLabel, aSubshapes[anIndex % aSubshapes.size()]);
    if (aSubLabel.IsNull())
    {
      return;
    }
    Remember (aSubLabel);
    if ((anExtra & 1) != 0)
    {
      TDataStd_Name::Set (aSubLabel, ReadName (myReader));
    }
    if ((anExtra & 2) != 0 && !myColorTool.IsNull())
    {
      myColorTool->SetColor (aSubLabel, ReadColor (myReader), static_cast<XCAFDoc_ColorType> ((anExtra >> 2) % 3));
    }
  }

  //! A styled usage occurrence with a colour, mostly along a real path of components (each
  //! one a component of the assembly the one before refers to), sometimes along any
  //! components at all.
  void AddSHUO()
  {
    const bool        isAnyPath = myReader.Index (4) == 0;
    const int         aLength   = 2 + myReader.Index (3);
    TDF_LabelSequence aPath;
    TDF_Label         aComponent = Pick (myReferences);
    while (!aComponent.IsNull() && aPath.Length() < aLength)
    {
      aPath.Append (aComponent);
      if (isAnyPath)
      {
        aComponent = Pick (myReferences);
        continue;
      }
      TDF_LabelSequence aComponents;
      const TDF_Label   aReferred = test::Referred (aComponent);
      if (!aReferred.IsNull())
      {
        XCAFDoc_ShapeTool::GetComponents (aReferred, aComponents);
      }
      aComponent = aComponents.IsEmpty() ? TDF_Label() : aComponents.Value (1 + myReader.Index (aComponents.Length()));
    }
    const Quantity_ColorRGBA aColor = ReadColor (myReader);
    const XCAFDoc_ColorType  aKind  = static_cast<XCAFDoc_ColorType> (myReader.Index (3));
    if (myLabels.size() + aPath.Length() > THE_MAX_LABELS)
    {
      return;
    }
    opencascade::handle<XCAFDoc_GraphNode> aSHUO;
    if (!myShapeTool->SetSHUO (aPath, aSHUO) || aSHUO.IsNull())
    {
      return;
    }
    Remember (aSHUO->Label());
    if (!myColorTool.IsNull())
    {
      myColorTool->SetColor (aSHUO->Label(), aColor, aKind);
    }
  }

  //! A shape label whose named shape holds no shape, as a cut file can leave one.
  void AddEmptyShape()
  {
    if (IsFull())
    {
      return;
    }
    const TDF_Label aLabel = myShapeTool->NewShape();
    {
      TNaming_Builder aBuilder (aLabel);
    }
    Remember (aLabel);
    myShapes.push_back (aLabel);
  }

  //! A free assembly at the top of a chain of assemblies, each holding one component of the
  //! next, that ends in one of the labels: documents as deep as real ones never are.
  void AddDeepChain()
  {
    const size_t    aDepth  = 1 + static_cast<size_t> (myReader.Byte()) * THE_MAX_DEPTH / 256;
    const TDF_Label aBottom = Pick (myShapes);
    if (IsFull() || aBottom.IsNull() || !HasFiniteReferenceChain (aBottom))
    {
      return;
    }
    TDF_Label aBelow = aBottom;
    for (size_t aLevel = 0; aLevel < aDepth && !aBelow.IsNull(); ++aLevel)
    {
      const TDF_Label anAssembly = myShapeTool->NewShape();
      aBelow = myShapeTool->AddComponent (anAssembly, aBelow, TopLoc_Location()).IsNull() ? TDF_Label() : anAssembly;
    }
    if (!aBelow.IsNull())
    {
      Remember (aBelow);
      myShapes.push_back (aBelow);
    }
  }

  //! Many components of one label in one assembly: documents as wide as real ones are.
  void AddManyComponents()
  {
    const TDF_Label anAssembly = Pick (myShapes);
    const TDF_Label aReferred  = Pick (myShapes);
    const size_t    aCount     = 1 + static_cast<size_t> (myReader.Byte()) * THE_MAX_COMPONENTS / 256;
    if (anAssembly.IsNull() || aReferred.IsNull() || anAssembly == aReferred || !HasFiniteReferenceChain (aReferred))
    {
      return;
    }
    for (size_t anIndex = 0; anIndex < aCount; ++anIndex)
    {
      gp_Trsf aShift;
      aShift.SetTranslation (gp_Vec (static_cast<double> (anIndex), 0.0, 0.0));
      if (myShapeTool->AddComponent (anAssembly, aReferred, TopLoc_Location (aShift)).IsNull())
      {
        return;
      }
    }
  }

  void AddBareLabel()
  {
    const bool isNamed = myReader.Bool();
    if (IsFull())
    {
      return;
    }
    const TDF_Label aLabel = TDF_TagSource::NewChild (myShapeTool->Label());
    if (isNamed)
    {
      TDataStd_Name::Set (aLabel, ReadName (myReader));
    }
    Remember (aLabel);
  }

  //! Recomputes the compounds of the assemblies when the shape tool can.
  void UpdateAssemblies()
  {
    std::vector<TDF_Label> aPath;
    TDF_LabelMap           aSound;
    for (TDF_ChildIterator aChild (myShapeTool->Label()); aChild.More(); aChild.Next())
    {
      if (!IsUpdatable (aChild.Value(), aPath, aSound))
      {
        return;
      }
    }
    myShapeTool->UpdateAssemblies();
  }

  void SetVisibility()
  {
    const TDF_Label aLabel    = Pick (myLabels);
    const bool      isVisible = myReader.Bool();
    if (!aLabel.IsNull() && !myColorTool.IsNull())
    {
      myColorTool->SetVisibility (aLabel, isVisible);
    }
  }

  void RemoveColorTool()
  {
    if (!myColorTool.IsNull())
    {
      myColorTool->Label().ForgetAttribute (XCAFDoc_ColorTool::GetID());
      myColorTool.Nullify();
    }
  }

  void RemoveLayerTool()
  {
    if (!myLayerTool.IsNull())
    {
      myLayerTool->Label().ForgetAttribute (XCAFDoc_LayerTool::GetID());
      myLayerTool.Nullify();
    }
  }

private:
  ByteReader&                            myReader;
  opencascade::handle<XCAFDoc_ShapeTool> myShapeTool;
  opencascade::handle<XCAFDoc_ColorTool> myColorTool;
  opencascade::handle<XCAFDoc_LayerTool> myLayerTool;
  std::vector<TDF_Label>                 myLabels;     //!< every label made, of any kind
  std::vector<TDF_Label>                 myShapes;     //!< parts and assemblies
  std::vector<TDF_Label>                 myReferences; //!< components and top-level references
  std::vector<TDF_Label>                 myLayers;
  std::vector<TopoDS_Shape>              mySolids;
};

} // namespace

void QuorinFuzz_DocumentFromBytes::Build (const uint8_t* theData, size_t theSize, internal::BaseXDE_DocModelImpl& theHolder)
{
  ByteReader  aReader (theData, theSize);
  Interpreter anInterpreter (aReader, theHolder.Document());
  anInterpreter.Run();
}

} // namespace fuzz
} // namespace quorin
