// Copyright (c) QuorinXDE developers.

#include <QuorinTest_SyntheticDocument.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_GraphNode.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace test {

namespace {

//! A small, fast generator (splitmix64) whose sequence is the same on every platform.
class SyntheticRandom
{
public:
  explicit SyntheticRandom (uint32_t theSeed) : myState (0x5DEECE66DULL * (uint64_t (theSeed) + 1)) {}

  uint64_t Next()
  {
    uint64_t aValue = (myState += 0x9E3779B97F4A7C15ULL);
    aValue = (aValue ^ (aValue >> 30)) * 0xBF58476D1CE4E5B9ULL;
    aValue = (aValue ^ (aValue >> 27)) * 0x94D049BB133111EBULL;
    return aValue ^ (aValue >> 31);
  }

  //! A number in [0, theBound); 0 when theBound is 0.
  size_t Below (size_t theBound) { return theBound == 0 ? 0 : static_cast<size_t> (Next() % theBound); }

  //! A number in [0, 1).
  double Unit() { return static_cast<double> (Next() >> 11) * (1.0 / 9007199254740992.0); }

  double Between (double theLow, double theHigh) { return theLow + (theHigh - theLow) * Unit(); }

  //! True with the probability theShare; never for 0, always for 1.
  bool Chance (double theShare) { return Unit() < theShare; }

private:
  uint64_t myState;
};

//! One planned component: the assembly it belongs to and the shape it refers to.
struct ComponentPlan
{
  size_t myOwner;
  size_t myReferred;  //!< an index of an assembly or of a part
  bool   myIsAssembly;
};

TCollection_ExtendedString ToExtended (const std::string& theText)
{
  return TCollection_ExtendedString (theText.c_str(), Standard_True);
}

//! Builds one document; the members keep the labels made so far, so that every attribute is
//! set through a label already in hand rather than found again.
class SyntheticBuilder
{
public:
  SyntheticBuilder (const opencascade::handle<TDocStd_Document>& theDoc,
                    const SyntheticParameters&                   theParameters)
  : myParams (theParameters),
    myRandom (theParameters.mySeed),
    myShapes (XCAFDoc_DocumentTool::ShapeTool (theDoc->Main())),
    myColors (XCAFDoc_DocumentTool::ColorTool (theDoc->Main())),
    myLayers (XCAFDoc_DocumentTool::LayerTool (theDoc->Main()))
  {
  }

  SyntheticSummary Build()
  {
    MakePalette();
    MakeLayers();
    PlanAssemblyTree();
    MakeAssemblies();
    MakeParts();
    PlanComponents();
    MakeComponents();
    MakeSHUOs();
    // Once: on a document already up to date it walks every occurrence again.
    myShapes->UpdateAssemblies();
    mySummary.myOccurrences = CountOccurrences();
    mySummary.myLabels      = mySummary.myParts + mySummary.myAssemblies + mySummary.myComponents
                            + mySummary.mySubshapes;
    return mySummary;
  }

private:
  void MakePalette()
  {
    const size_t aSize = std::max<size_t> (myParams.myPaletteSize, 1);
    for (size_t anIndex = 0; anIndex < aSize; ++anIndex)
    {
      // Hues spread evenly, lightness cycling, so that neighbouring entries differ clearly.
      const double aHue       = 360.0 * static_cast<double> (anIndex) / static_cast<double> (aSize);
      const double aLightness = 0.3 + 0.1 * static_cast<double> (anIndex % 5);
      myPalette.push_back (myColors->AddColor (Quantity_Color (aHue, aLightness, 0.8, Quantity_TOC_HLS)));
    }
  }

  void MakeLayers()
  {
    for (size_t anIndex = 0; anIndex < myParams.myLayers; ++anIndex)
    {
      const TDF_Label aLayer = myLayers->AddLayer (ToExtended ("Layer-" + std::to_string (anIndex + 1)));
      if (anIndex < myParams.myHiddenLayers)
      {
        myLayers->SetVisibility (aLayer, Standard_False);
      }
      myLayerLabels.push_back (aLayer);
    }
    mySummary.myLayers = myLayerLabels.size();
  }

  //! Levels of the tree, breadth first, so that an assembly's index is below those of all
  //! deeper assemblies.
  void PlanAssemblyTree()
  {
    const size_t aFanOut = std::max<size_t> (myParams.myFanOut, 1);
    myLevelStart.push_back (0);
    myLevelStart.push_back (1);
    myTreeParent.push_back (0);
    for (size_t aLevel = 1; aLevel <= myParams.myDepth; ++aLevel)
    {
      for (size_t aParent = myLevelStart[aLevel - 1]; aParent < myLevelStart[aLevel]; ++aParent)
      {
        for (size_t aChild = 0; aChild < aFanOut; ++aChild)
        {
          myTreeParent.push_back (aParent);
        }
      }
      myLevelStart.push_back (myTreeParent.size());
    }
  }

  void MakeAssemblies()
  {
    for (size_t aLevel = 0; aLevel + 1 < myLevelStart.size(); ++aLevel)
    {
      for (size_t anIndex = myLevelStart[aLevel]; anIndex < myLevelStart[aLevel + 1]; ++anIndex)
      {
        const std::string aName = aLevel == 0 ? std::string ("Root")
                                              : "Assembly-" + std::to_string (aLevel) + "."
                                                  + std::to_string (anIndex - myLevelStart[aLevel] + 1);
        myAssemblyLabels.push_back (NewAssembly (aName));
        myAssemblyNames.push_back (aName);
      }
    }
    myComponentsOf.resize (myAssemblyLabels.size());
    mySummary.myAssemblies = myAssemblyLabels.size();
  }

  TDF_Label NewAssembly (const std::string& theName)
  {
    TopoDS_Compound anEmpty;
    BRep_Builder().MakeCompound (anEmpty);
    const TDF_Label aLabel = myShapes->AddShape (anEmpty, Standard_True, Standard_False);
    TDataStd_Name::Set (aLabel, ToExtended (theName));
    return aLabel;
  }

  //! The used parts first, then the free ones, so that free shapes follow the root.
  void MakeParts()
  {
    const size_t aTotal = myParams.myParts + myParams.myFreeParts;
    for (size_t anIndex = 0; anIndex < aTotal; ++anIndex)
    {
      const std::string aName = "Part-" + std::to_string (anIndex + 1);
      myPartLabels.push_back (NewPart (aName));
      myPartNames.push_back (aName);
    }
    mySummary.myParts = myPartLabels.size();
  }

  TDF_Label NewPart (const std::string& theName)
  {
    const TopoDS_Shape aShape = NewSolid();
    const TDF_Label    aLabel = myShapes->AddShape (aShape, Standard_False, Standard_False);
    TDataStd_Name::Set (aLabel, ToExtended (theName));
    if (myRandom.Chance (myParams.myColoredPartShare))
    {
      SetRandomColor (aLabel);
    }
    if (myRandom.Chance (myParams.myFacedPartShare))
    {
      AddFaces (aLabel, aShape);
    }
    if (myRandom.Chance (myParams.myPartLayerShare))
    {
      PutOnRandomLayer (aLabel);
    }
    return aLabel;
  }

  TopoDS_Shape NewSolid()
  {
    if (myRandom.Chance (myParams.myCylinderShare))
    {
      const double aRadius = myRandom.Between (0.5, 10.0);
      const double aHeight = myRandom.Between (1.0, 50.0);
      return BRepPrimAPI_MakeCylinder (aRadius, aHeight).Shape();
    }
    const double aX = myRandom.Between (1.0, 50.0);
    const double aY = myRandom.Between (1.0, 50.0);
    const double aZ = myRandom.Between (1.0, 50.0);
    return BRepPrimAPI_MakeBox (aX, aY, aZ).Shape();
  }

  //! 2 to 6 faces in explorer order, each named and coloured.
  void AddFaces (const TDF_Label& thePart, const TopoDS_Shape& theShape)
  {
    const size_t aWanted = 2 + myRandom.Below (5);
    size_t       aMade   = 0;
    for (TopExp_Explorer aFace (theShape, TopAbs_FACE); aFace.More() && aMade < aWanted; aFace.Next())
    {
      const TDF_Label aLabel = myShapes->AddSubShape (thePart, aFace.Current());
      if (aLabel.IsNull())
      {
        throw std::logic_error ("BuildSyntheticDocument: a face is not a sub-shape of its part");
      }
      ++aMade;
      TDataStd_Name::Set (aLabel, ToExtended ("Face-" + std::to_string (aMade)));
      SetRandomColor (aLabel);
    }
    mySummary.mySubshapes += aMade;
  }

  void SetRandomColor (const TDF_Label& theLabel)
  {
    const XCAFDoc_ColorType aKind = myRandom.Chance (myParams.mySurfaceColorShare) ? XCAFDoc_ColorSurf
                                                                                   : XCAFDoc_ColorGen;
    myColors->SetColor (theLabel, myPalette[myRandom.Below (myPalette.size())], aKind);
  }

  void PutOnRandomLayer (const TDF_Label& theLabel)
  {
    if (!myLayerLabels.empty())
    {
      myLayers->SetLayer (theLabel, myLayerLabels[myRandom.Below (myLayerLabels.size())]);
    }
  }

  //! Every sub-assembly gets its tree parent and then shallower users, every used part its
  //! share of uses; the plan is shuffled so that the kinds mix inside each assembly.
  void PlanComponents()
  {
    PlanSubAssemblyUses();
    PlanPartUses();
    for (size_t anIndex = myPlan.size(); anIndex > 1; --anIndex)
    {
      std::swap (myPlan[anIndex - 1], myPlan[myRandom.Below (anIndex)]);
    }
  }

  void PlanSubAssemblyUses()
  {
    const size_t aMeanUses = std::max<size_t> (myParams.mySubAssemblyUses, 1);
    for (size_t aLevel = 1; aLevel + 1 < myLevelStart.size(); ++aLevel)
    {
      for (size_t anIndex = myLevelStart[aLevel]; anIndex < myLevelStart[aLevel + 1]; ++anIndex)
      {
        myPlan.push_back (ComponentPlan{myTreeParent[anIndex], anIndex, true});
        const size_t aUses = RandomUses (aMeanUses);
        for (size_t aUse = 1; aUse < aUses; ++aUse)
        {
          // The level first: picking among all shallower assemblies would nearly always
          // give the level just above.
          const size_t anOwnerLevel = myRandom.Below (aLevel);
          const size_t aLevelSize   = myLevelStart[anOwnerLevel + 1] - myLevelStart[anOwnerLevel];
          myPlan.push_back (ComponentPlan{myLevelStart[anOwnerLevel] + myRandom.Below (aLevelSize), anIndex, true});
        }
      }
    }
  }

  //! The first uses go to each assembly in turn, so that none is left empty.
  void PlanPartUses()
  {
    const size_t aMeanUses    = std::max<size_t> (myParams.myPartUses, 1);
    const size_t anAssemblies = myAssemblyLabels.size();
    size_t       aPlanned     = 0;
    for (size_t aPart = 0; aPart < myParams.myParts; ++aPart)
    {
      const size_t aUses = RandomUses (aMeanUses);
      for (size_t aUse = 0; aUse < aUses; ++aUse, ++aPlanned)
      {
        const size_t anOwner = aPlanned < anAssemblies ? aPlanned : myRandom.Below (anAssemblies);
        myPlan.push_back (ComponentPlan{anOwner, aPart, false});
      }
    }
  }

  //! Between 1 and twice the mean less one, evenly.
  size_t RandomUses (size_t theMean) { return 1 + myRandom.Below (2 * theMean - 1); }

  void MakeComponents()
  {
    std::vector<size_t> aPartUses (myPartLabels.size(), 0);
    std::vector<size_t> anAssemblyUses (myAssemblyLabels.size(), 0);
    for (size_t anIndex = 0; anIndex < myPlan.size(); ++anIndex)
    {
      const ComponentPlan& aPlan  = myPlan[anIndex];
      size_t&              aUse   = aPlan.myIsAssembly ? anAssemblyUses[aPlan.myReferred] : aPartUses[aPlan.myReferred];
      const std::string&   aName  = aPlan.myIsAssembly ? myAssemblyNames[aPlan.myReferred] : myPartNames[aPlan.myReferred];
      const TDF_Label&     aShape = aPlan.myIsAssembly ? myAssemblyLabels[aPlan.myReferred] : myPartLabels[aPlan.myReferred];
      myComponentLabels.push_back (NewComponent (aPlan.myOwner, aShape, aName + ":" + std::to_string (++aUse)));
      myComponentsOf[aPlan.myOwner].push_back (anIndex);
    }
    mySummary.myComponents = myComponentLabels.size();
  }

  TDF_Label NewComponent (size_t theOwner, const TDF_Label& theReferred, const std::string& theName)
  {
    const TDF_Label aLabel = myShapes->AddComponent (myAssemblyLabels[theOwner], theReferred, RandomLocation());
    if (aLabel.IsNull())
    {
      throw std::logic_error ("BuildSyntheticDocument: a component was refused");
    }
    if (myRandom.Chance (myParams.myNamedComponentShare))
    {
      TDataStd_Name::Set (aLabel, ToExtended (theName));
    }
    if (myRandom.Chance (myParams.myColoredComponentShare))
    {
      SetRandomColor (aLabel);
    }
    if (myRandom.Chance (myParams.myComponentLayerShare))
    {
      PutOnRandomLayer (aLabel);
    }
    return aLabel;
  }

  //! A translation, and for some components a rotation by a multiple of 15 degrees about a
  //! coordinate axis.
  TopLoc_Location RandomLocation()
  {
    gp_Trsf aTrsf;
    if (myRandom.Chance (myParams.myRotatedComponentShare))
    {
      const gp_Ax1 anAxes[3] = {gp::OX(), gp::OY(), gp::OZ()};
      const gp_Ax1 anAxis    = anAxes[myRandom.Below (3)];
      aTrsf.SetRotation (anAxis, static_cast<double> (1 + myRandom.Below (23)) * M_PI / 12.0);
    }
    const double aX = myRandom.Between (-500.0, 500.0);
    const double aY = myRandom.Between (-500.0, 500.0);
    const double aZ = myRandom.Between (-500.0, 500.0);
    aTrsf.SetTranslationPart (gp_Vec (aX, aY, aZ));
    return TopLoc_Location (aTrsf);
  }

  //! Each on a different upper component that refers to a sub-assembly, taken in plan order
  //! (which is random): a component inside it, and for every second one, when the tree has
  //! two levels or more, a component one level further.
  void MakeSHUOs()
  {
    // Assemblies of the deepest level hold parts only.
    const size_t aFirstLeaf = myLevelStart[myLevelStart.size() - 2];
    for (size_t anIndex = 0; anIndex < myPlan.size() && mySummary.mySHUOs < myParams.mySHUOs; ++anIndex)
    {
      const bool isDeep = myParams.myDepth >= 2 && mySummary.mySHUOs % 2 == 1;
      if (!myPlan[anIndex].myIsAssembly || (isDeep && myPlan[anIndex].myReferred >= aFirstLeaf))
      {
        continue;
      }
      const size_t      aNext  = NestedComponent (anIndex, isDeep);
      TDF_LabelSequence aPath;
      aPath.Append (myComponentLabels[anIndex]);
      aPath.Append (myComponentLabels[aNext]);
      if (isDeep && myPlan[aNext].myIsAssembly)
      {
        aPath.Append (myComponentLabels[NestedComponent (aNext, false)]);
      }
      opencascade::handle<XCAFDoc_GraphNode> aSHUO;
      if (!myShapes->SetSHUO (aPath, aSHUO))
      {
        throw std::logic_error ("BuildSyntheticDocument: a styled occurrence was refused");
      }
      SetRandomColor (aSHUO->Label());
      ++mySummary.mySHUOs;
    }
  }

  //! A random component of the assembly the component refers to.
  //! @param[in] theToNest  when true, one that refers to an assembly itself if there is one
  size_t NestedComponent (size_t theComponent, bool theToNest)
  {
    const std::vector<size_t>& aNested = myComponentsOf[myPlan[theComponent].myReferred];
    std::vector<size_t>        aCandidates;
    if (theToNest)
    {
      std::copy_if (aNested.begin(), aNested.end(), std::back_inserter (aCandidates),
                    [this] (size_t theNested) { return myPlan[theNested].myIsAssembly; });
    }
    const std::vector<size_t>& aChoice = aCandidates.empty() ? aNested : aCandidates;
    return aChoice[myRandom.Below (aChoice.size())];
  }

  //! Instances of each assembly, top down: all users of an assembly sit at lower indices.
  size_t CountOccurrences() const
  {
    std::vector<size_t> anInstances (myAssemblyLabels.size(), 0);
    anInstances[0] = 1;
    size_t aTotal  = 0;
    for (size_t anOwner = 0; anOwner < myAssemblyLabels.size(); ++anOwner)
    {
      for (const size_t aComponent : myComponentsOf[anOwner])
      {
        aTotal += anInstances[anOwner];
        if (myPlan[aComponent].myIsAssembly)
        {
          anInstances[myPlan[aComponent].myReferred] += anInstances[anOwner];
        }
      }
    }
    return aTotal;
  }

private:
  const SyntheticParameters&             myParams;
  SyntheticRandom                        myRandom;
  opencascade::handle<XCAFDoc_ShapeTool> myShapes;
  opencascade::handle<XCAFDoc_ColorTool> myColors;
  opencascade::handle<XCAFDoc_LayerTool> myLayers;
  SyntheticSummary                       mySummary;

  std::vector<TDF_Label>           myPalette;
  std::vector<TDF_Label>           myLayerLabels;
  std::vector<size_t>              myLevelStart;  //!< first assembly index of each level, then the end
  std::vector<size_t>              myTreeParent;
  std::vector<TDF_Label>           myAssemblyLabels;
  std::vector<std::string>         myAssemblyNames;
  std::vector<TDF_Label>           myPartLabels;
  std::vector<std::string>         myPartNames;
  std::vector<ComponentPlan>       myPlan;
  std::vector<TDF_Label>           myComponentLabels;  //!< in plan order
  std::vector<std::vector<size_t>> myComponentsOf;     //!< plan indices, per owning assembly
};

} // namespace

SyntheticParameters SyntheticParameters::Small()
{
  SyntheticParameters aParams;
  aParams.myParts           = 200;
  aParams.myFreeParts       = 2;
  aParams.myDepth           = 4;
  aParams.myFanOut          = 3;
  aParams.myPartUses        = 4;
  aParams.mySubAssemblyUses = 2;
  return aParams;
}

SyntheticParameters SyntheticParameters::Medium()
{
  SyntheticParameters aParams;
  aParams.myParts           = 2330;
  aParams.myFreeParts       = 3;
  aParams.myDepth           = 4;
  aParams.myFanOut          = 4;
  aParams.myPartUses        = 4;
  aParams.mySubAssemblyUses = 2;
  aParams.myFacedPartShare  = 0.3;
  aParams.myLayers          = 12;
  aParams.mySHUOs           = 8;
  return aParams;
}

SyntheticParameters SyntheticParameters::Large()
{
  SyntheticParameters aParams;
  aParams.myParts           = 24250;
  aParams.myFreeParts       = 4;
  aParams.myDepth           = 5;
  aParams.myFanOut          = 4;
  aParams.myPartUses        = 4;
  aParams.mySubAssemblyUses = 2;
  aParams.myFacedPartShare  = 0.3;
  aParams.myLayers          = 24;
  aParams.myHiddenLayers    = 4;
  aParams.mySHUOs           = 16;
  return aParams;
}

SyntheticSummary BuildSyntheticDocument (const opencascade::handle<TDocStd_Document>& theDoc,
                                         const SyntheticParameters&                   theParameters)
{
  if (theDoc.IsNull())
  {
    throw std::invalid_argument ("BuildSyntheticDocument: no document");
  }
  return SyntheticBuilder (theDoc, theParameters).Build();
}

} // namespace test
} // namespace quorin
