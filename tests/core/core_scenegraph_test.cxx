// Copyright (c) QuorinXDE developers.

#include <Algo_Transform.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_StyledOccurrence.hxx>
#include <ModelData_Transformation.hxx>

#include <QuorinTest_Model.hxx>
#include <QuorinTest_Printers.hxx>

#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::internal;
using namespace quorin::test;
using ::testing::ElementsAre;

namespace {

// Sharing and null objects.

TEST (ModelObjects, CopiesShareOneObjectAndNewObjectsAreDistinct)
{
  ModelData_Part aPart ("Bracket");
  ModelData_Part aCopy = aPart;
  aCopy.SetName ("Renamed");
  EXPECT_EQ (aPart.Name(), Base_UTF16String ("Renamed"));
  EXPECT_EQ (aPart, aCopy);

  const ModelData_SceneGraphElement anElement = aPart;
  EXPECT_EQ (anElement, aPart);
  EXPECT_EQ (anElement.ElementType(), ModelData_ET_Part);

  EXPECT_NE (ModelData_Part ("Bracket"), ModelData_Part ("Bracket"));
  EXPECT_FALSE (ModelData_Assembly (ModelData_BaseObject::initialized).IsNull());
  EXPECT_TRUE (ModelData_Assembly (ModelData_BaseObject::initialized).Name().IsEmpty());
}

TEST (ModelObjects, NullObjectsIgnoreSettersAndGiveDefaults)
{
  const ModelData_Appearance   aRed (ModelData_Color (1.0f, 0.0f, 0.0f));
  ModelData_Part               aPart;
  ModelData_Assembly           anAssembly;
  ModelData_Instance           anInstance;
  ModelData_Appearance         anAppearance;
  ModelData_Layer              aLayer;
  ModelData_BRepRepresentation aRep;

  aPart.SetName ("x");
  aPart.SetAppearance (aRed);
  aPart.AddRepresentation (ModelData_BRepRepresentation (MakeVertex (0.0)));
  EXPECT_TRUE (aPart.IsNull());
  EXPECT_TRUE (aPart.Name().IsEmpty());
  EXPECT_TRUE (aPart.Appearance().IsNull());
  EXPECT_TRUE (aPart.BRepRepresentation().IsNull());
  EXPECT_EQ (aPart.ElementType(), ModelData_ET_None);

  EXPECT_FALSE (anAssembly.AddInstance (ModelData_Instance (ModelData_BaseObject::initialized)));
  EXPECT_EQ (anAssembly.NumberOfInstances(), 0u);
  EXPECT_TRUE (anAssembly.Instance (0).IsNull());
  EXPECT_FALSE (ModelData_Assembly::InstanceIterator (anAssembly).HasNext());

  EXPECT_FALSE (anInstance.SetReference (ModelData_Part (ModelData_BaseObject::initialized)));
  anInstance.SetTransformation (ModelData_Transformation (Shifted (1.0).Transformation()));
  EXPECT_FALSE (anInstance.HasTransformation());
  EXPECT_TRUE (anInstance.Transformation().IsIdentity());
  EXPECT_TRUE (anInstance.Reference().IsNull());

  ModelData_Color aColor (0.5f, 0.5f, 0.5f);
  anAppearance.SetColor (ModelData_Color (1.0f, 1.0f, 1.0f));
  EXPECT_FALSE (anAppearance.ToColor (aColor));
  EXPECT_EQ (aColor, ModelData_Color (0.5f, 0.5f, 0.5f));

  EXPECT_FALSE (aLayer.Add (ModelData_Part (ModelData_BaseObject::initialized)));
  EXPECT_EQ (aLayer.NumberOfElements(), 0u);
  EXPECT_TRUE (static_cast<const ModelData_Layer&> (aLayer).IsVisible());

  EXPECT_TRUE (aRep.Add (MakeVertex (0.0)).IsNull());
  aRep.SetName (MakeVertex (1.0), "v");
  EXPECT_EQ (aRep.Get().Size(), 0u);
  EXPECT_TRUE (aRep.Get().IsNull());
  EXPECT_FALSE (ModelData_BRepRepresentation::SubshapeIterator (aRep).HasNext());

  EXPECT_TRUE (ModelData_Part::DownCast (ModelData_SceneGraphElement()).IsNull());
}

// Parts, assemblies, instances.

TEST (ModelData_SceneGraphElement, VisibilityIsSharedByEveryUse)
{
  ModelData_Part aPart ("Bolt");
  EXPECT_TRUE (aPart.IsVisible());
  ModelData_SceneGraphElement aCopy = aPart;
  aCopy.SetVisible (false);
  EXPECT_FALSE (aPart.IsVisible());
  aPart.SetVisible (true);
  EXPECT_TRUE (aCopy.IsVisible());

  ModelData_Instance aNull;
  aNull.SetVisible (false);
  EXPECT_TRUE (aNull.IsVisible()) << "a null element counts as visible";
}

TEST (ModelData_Part, RepresentationIsSharedAndReplaced)
{
  const ModelData_BRepRepresentation aFirst (MakeVertex (0.0));
  ModelData_Part                     aPart (aFirst, "Bolt");
  EXPECT_EQ (aPart.Name(), Base_UTF16String ("Bolt"));
  EXPECT_EQ (aPart.BRepRepresentation(), aFirst);

  const ModelData_BRepRepresentation aSecond (MakeVertex (1.0));
  aPart.AddRepresentation (aSecond);
  EXPECT_EQ (aPart.BRepRepresentation(), aSecond);
  EXPECT_TRUE (ModelData_Part ("Empty").BRepRepresentation().IsNull());
}

TEST (ModelData_SceneGraphElement, DownCastFollowsTheKind)
{
  const ModelData_SceneGraphElement aPart      = ModelData_Part (ModelData_BaseObject::initialized);
  const ModelData_SceneGraphElement anAssembly = ModelData_Assembly (ModelData_BaseObject::initialized);
  const ModelData_SceneGraphElement anInstance = ModelData_Instance (ModelData_BaseObject::initialized);

  EXPECT_EQ (ModelData_Part::DownCast (aPart), aPart);
  EXPECT_TRUE (ModelData_Part::DownCast (anAssembly).IsNull());
  EXPECT_EQ (ModelData_Assembly::DownCast (anAssembly), anAssembly);
  EXPECT_TRUE (ModelData_Assembly::DownCast (anInstance).IsNull());
  EXPECT_EQ (ModelData_Instance::DownCast (anInstance), anInstance);
  EXPECT_TRUE (ModelData_Instance::DownCast (aPart).IsNull());
  EXPECT_EQ (anAssembly.ElementType(), ModelData_ET_Assembly);
  EXPECT_EQ (anInstance.ElementType(), ModelData_ET_Instance);
}

TEST (ModelData_Assembly, InstancesInOrder)
{
  ModelData_Assembly       anAssembly ("Frame");
  const ModelData_Instance aFirst ("first");
  const ModelData_Instance aSecond ("second");
  EXPECT_TRUE (anAssembly.AddInstance (aFirst));
  EXPECT_TRUE (anAssembly.AddInstance (aSecond));
  EXPECT_TRUE (anAssembly.AddInstance (aFirst));
  EXPECT_FALSE (anAssembly.AddInstance (ModelData_Instance()));

  ASSERT_EQ (anAssembly.NumberOfInstances(), 3u);
  EXPECT_EQ (anAssembly.Instance (1), aSecond);
  EXPECT_TRUE (anAssembly.Instance (3).IsNull());

  std::vector<ModelData_Instance> aSeen;
  for (ModelData_Assembly::InstanceIterator anIter (anAssembly); anIter.HasNext();)
  {
    aSeen.push_back (anIter.Next());
  }
  EXPECT_THAT (aSeen, ElementsAre (aFirst, aSecond, aFirst));
}

TEST (ModelData_Instance, ReferenceAcceptsPartsAndAssembliesOnly)
{
  const ModelData_Part     aPart ("Bolt");
  const ModelData_Assembly anAssembly ("Frame");
  ModelData_Instance       anInstance (aPart, "bolt-1");
  EXPECT_EQ (anInstance.Name(), Base_UTF16String ("bolt-1"));
  EXPECT_EQ (anInstance.Reference(), aPart);

  EXPECT_FALSE (anInstance.SetReference (ModelData_Instance (ModelData_BaseObject::initialized)));
  EXPECT_FALSE (anInstance.SetReference (ModelData_Part()));
  EXPECT_EQ (anInstance.Reference(), aPart);
  EXPECT_TRUE (anInstance.SetReference (anAssembly));
  EXPECT_EQ (anInstance.Reference(), anAssembly);

  const ModelData_Instance anInstanceOfInstance (anInstance, "nested");
  EXPECT_TRUE (anInstanceOfInstance.Reference().IsNull());
}

//! Upper refers to assembly Axle, whose instance Wheel refers to assembly Hub, whose
//! instance Rim refers to part Disc: the paths below Upper lead Wheel, then Rim.
struct StyledGraph
{
  ModelData_Part     myDisc {"Disc"};
  ModelData_Assembly myHub {"Hub"};
  ModelData_Assembly myAxle {"Axle"};
  ModelData_Instance myRim {myDisc, "Rim"};
  ModelData_Instance myWheel {myHub, "Wheel"};
  ModelData_Instance myUpper {myAxle, "Upper"};

  StyledGraph()
  {
    myHub.AddInstance (myRim);
    myAxle.AddInstance (myWheel);
  }
};

struct StyledCase
{
  const char*                                                    myWhat;
  std::function<ModelData_StyledOccurrence (const StyledGraph&)> myMake;
  bool                                                           isTaken;
};

void PrintTo (const StyledCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

class StyledOccurrence : public ::testing::TestWithParam<StyledCase>
{
};

TEST_P (StyledOccurrence, IsTakenOnlyAlongThePathBelowTheInstance)
{
  StyledGraph                      aGraph;
  const ModelData_StyledOccurrence anOccurrence = GetParam().myMake (aGraph);
  EXPECT_EQ (aGraph.myUpper.AddStyledOccurrence (anOccurrence), GetParam().isTaken);
  ASSERT_EQ (aGraph.myUpper.NumberOfStyledOccurrences(), GetParam().isTaken ? 1u : 0u);
  if (GetParam().isTaken)
  {
    const ModelData_StyledOccurrence aKept = aGraph.myUpper.StyledOccurrence (0);
    EXPECT_EQ (aKept.Path(), anOccurrence.Path());
    EXPECT_EQ (aKept.Appearance(), anOccurrence.Appearance());
    EXPECT_EQ (aKept.IsVisible(), anOccurrence.IsVisible());
  }
  EXPECT_TRUE (aGraph.myUpper.StyledOccurrence (1).Path().empty());
}

const ModelData_Appearance THE_RED {ModelData_Color (1, 0, 0)};

INSTANTIATE_TEST_SUITE_P (
  Paths,
  StyledOccurrence,
  ::testing::Values (
    StyledCase {"OneLevel", [] (const StyledGraph& theG) { return ModelData_StyledOccurrence ({theG.myWheel}, THE_RED); }, true},
    StyledCase {"TwoLevelsHidden",
                [] (const StyledGraph& theG) {
                  return ModelData_StyledOccurrence ({theG.myWheel, theG.myRim}, ModelData_Appearance(), false);
                },
                true},
    StyledCase {"ChangesNothing", [] (const StyledGraph& theG) { return ModelData_StyledOccurrence ({theG.myWheel}); }, false},
    StyledCase {"NoPath", [] (const StyledGraph&) { return ModelData_StyledOccurrence ({}, THE_RED); }, false},
    StyledCase {"SkipsALevel", [] (const StyledGraph& theG) { return ModelData_StyledOccurrence ({theG.myRim}, THE_RED); },
                false},
    StyledCase {"PastAPart",
                [] (const StyledGraph& theG) {
                  return ModelData_StyledOccurrence ({theG.myWheel, theG.myRim, theG.myRim}, THE_RED);
                },
                false},
    StyledCase {"NullInstance",
                [] (const StyledGraph& theG) {
                  return ModelData_StyledOccurrence ({theG.myWheel, ModelData_Instance()}, THE_RED);
                },
                false},
    StyledCase {"ItselfOnThePath", [] (const StyledGraph& theG) { return ModelData_StyledOccurrence ({theG.myUpper}, THE_RED); },
                false}),
  [] (const ::testing::TestParamInfo<StyledCase>& theInfo) { return std::string (theInfo.param.myWhat); });

TEST (ModelData_Instance, NullInstanceTakesNoStyledOccurrence)
{
  StyledGraph        aGraph;
  ModelData_Instance aNull;
  EXPECT_FALSE (aNull.AddStyledOccurrence (ModelData_StyledOccurrence ({aGraph.myWheel}, THE_RED)));
  EXPECT_EQ (aNull.NumberOfStyledOccurrences(), 0u);
}

TEST (ModelData_Instance, TransformationIsKeptExactly)
{
  ModelData_Instance anInstance (ModelData_BaseObject::initialized);
  EXPECT_FALSE (anInstance.HasTransformation());
  EXPECT_TRUE (anInstance.Transformation().IsIdentity());

  gp_Trsf aTrsf;
  aTrsf.SetRotation (gp_Ax1 (gp::Origin(), gp::DZ()), 0.3);
  aTrsf.SetTranslationPart (gp_Vec (1.0, 2.0, 1.0e-12));
  aTrsf.SetScaleFactor (2.5);
  anInstance.SetTransformation (ModelData_Transformation (aTrsf));
  ASSERT_TRUE (anInstance.HasTransformation());

  const gp_Trsf aBack = anInstance.Transformation().ToOCC();
  EXPECT_EQ (aBack.Form(), aTrsf.Form());
  EXPECT_EQ (aBack.ScaleFactor(), aTrsf.ScaleFactor());
  for (int aRow = 1; aRow <= 3; ++aRow)
  {
    for (int aCol = 1; aCol <= 4; ++aCol)
    {
      EXPECT_EQ (aBack.Value (aRow, aCol), aTrsf.Value (aRow, aCol)) << aRow << "," << aCol;
    }
  }
  EXPECT_EQ (anInstance.Transformation().Translation(), ModelData_XYZ (1.0, 2.0, 1.0e-12));

  anInstance.SetTransformation (ModelData_Transformation());
  EXPECT_TRUE (anInstance.HasTransformation()) << "an identity that was set is still set";
  anInstance.ResetTransformation();
  EXPECT_FALSE (anInstance.HasTransformation());
}

// Transformations.

struct TrsfCase
{
  const char*                    myName;
  std::function<void (gp_Trsf&)> myMake;
  bool                           myIsIdentity;
};

void PrintTo (const TrsfCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myName;
}

class IsIdentity : public ::testing::TestWithParam<TrsfCase>
{
};

TEST_P (IsIdentity, ComparesExactly)
{
  gp_Trsf aTrsf;
  GetParam().myMake (aTrsf);
  EXPECT_EQ (Algo_Transform::IsIdentity (aTrsf), GetParam().myIsIdentity);
  EXPECT_EQ (ModelData_Transformation (aTrsf).IsIdentity(), GetParam().myIsIdentity);
}

INSTANTIATE_TEST_SUITE_P (
  Algo,
  IsIdentity,
  ::testing::Values (
    TrsfCase {"Default", [] (gp_Trsf&) {}, true},
    TrsfCase {"ZeroTranslation", [] (gp_Trsf& theT) { theT.SetTranslation (gp_Vec (0.0, 0.0, 0.0)); }, true},
    TrsfCase {"ZeroRotation", [] (gp_Trsf& theT) { theT.SetRotation (gp_Ax1 (gp::Origin(), gp::DZ()), 0.0); }, true},
    TrsfCase {"UnitScale", [] (gp_Trsf& theT) { theT.SetScaleFactor (1.0); }, true},
    TrsfCase {"TinyTranslation", [] (gp_Trsf& theT) { theT.SetTranslation (gp_Vec (0.0, 0.0, 1.0e-300)); }, false},
    TrsfCase {"TinyRotation", [] (gp_Trsf& theT) { theT.SetRotation (gp_Ax1 (gp::Origin(), gp::DX()), 1.0e-9); }, false},
    TrsfCase {"ScaleNearOne", [] (gp_Trsf& theT) { theT.SetScaleFactor (1.0 + DBL_EPSILON); }, false},
    TrsfCase {"PointMirror", [] (gp_Trsf& theT) { theT.SetMirror (gp::Origin()); }, false},
    TrsfCase {"PlaneMirror", [] (gp_Trsf& theT) { theT.SetMirror (gp_Ax2 (gp::Origin(), gp::DZ())); }, false}),
  [] (const ::testing::TestParamInfo<TrsfCase>& theInfo) { return std::string (theInfo.param.myName); });

} // namespace
