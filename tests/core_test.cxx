// Copyright (c) QuorinXDE developers.

#include <Algo_Transform.hxx>
#include <Base_Allocation.hxx>
#include <Base_Handle.hxx>
#include <Base_Helper.hxx>
#include <Base_OCCHelper.hxx>
#include <Base_UTF16String.hxx>
#include <ModelAlgo_BRepMesherParameters.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_AppearanceRepository.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_ElementTarget.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_ModelImpl.hxx>
#include <ModelData_Part.hxx>
#include <ModelData_Transformation.hxx>
#include <ModelG_ModelBuilder.hxx>

#include <BRep_Builder.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorin {

// Lets failures show names as text.
void PrintTo (const Base_UTF16String& theString, std::ostream* theStream)
{
  *theStream << '"' << theString.ToUTF8() << '"';
}

} // namespace quorin

using namespace quorin;
using namespace quorin::internal;
using ::testing::ElementsAre;

namespace {

TopoDS_Vertex MakeVertex (double theX)
{
  TopoDS_Vertex aVertex;
  BRep_Builder().MakeVertex (aVertex, gp_Pnt (theX, 0.0, 0.0), 1.0e-7);
  return aVertex;
}

TopLoc_Location Shifted (double theDX)
{
  gp_Trsf aTrsf;
  aTrsf.SetTranslation (gp_Vec (theDX, 0.0, 0.0));
  return TopLoc_Location (aTrsf);
}

// Handles, sharing and null objects.

//! Records its own destruction.
class CountedProbe : public Base_SharedObject
{
public:
  explicit CountedProbe (bool& theDestroyed) : myDestroyed (theDestroyed) {}
  ~CountedProbe() override { myDestroyed = true; }

private:
  bool& myDestroyed;
};

TEST(BaseHandle, CopiesShareAndTheLastHandleDeletes)
{
  bool isDestroyed = false;
  {
    Base_Handle aFirst (new CountedProbe (isDestroyed));
    {
      Base_Handle aCopy (aFirst);
      EXPECT_EQ (aCopy, aFirst);
      EXPECT_EQ (aFirst.get()->RefCount(), 2u);
    }
    EXPECT_EQ (aFirst.get()->RefCount(), 1u);

    Base_Handle aMoved (std::move (aFirst));
    EXPECT_TRUE (aFirst.IsNull());
    EXPECT_FALSE (static_cast<bool> (aFirst));
    ASSERT_TRUE (static_cast<bool> (aMoved));
    EXPECT_EQ (aMoved.get()->RefCount(), 1u);
    EXPECT_FALSE (isDestroyed);
  }
  EXPECT_TRUE (isDestroyed);
}

TEST(BaseHandle, ResetAndSelfAssignmentKeepCountsRight)
{
  bool isFirstDestroyed  = false;
  bool isSecondDestroyed = false;
  Base_Handle aHandle (new CountedProbe (isFirstDestroyed));
  const Base_Handle& anAlias = aHandle;
  aHandle = anAlias;
  EXPECT_FALSE (isFirstDestroyed);
  EXPECT_EQ (aHandle.get()->RefCount(), 1u);

  aHandle.reset (new CountedProbe (isSecondDestroyed));
  EXPECT_TRUE (isFirstDestroyed);
  aHandle.reset();
  EXPECT_TRUE (isSecondDestroyed);
  EXPECT_TRUE (aHandle.IsNull());
}

TEST(BaseHandle, HashAndEqualityFollowIdentity)
{
  const ModelData_Part aPart (ModelData_BaseObject::initialized);
  const ModelData_Part aCopy = aPart;
  const ModelData_Part anOther (ModelData_BaseObject::initialized);

  std::unordered_set<Base_Handle, Base_HandleHash> aSet;
  EXPECT_TRUE (aSet.insert (aPart.BaseHandle()).second);
  EXPECT_FALSE (aSet.insert (aCopy.BaseHandle()).second);
  EXPECT_TRUE (aSet.insert (anOther.BaseHandle()).second);
  EXPECT_EQ (Base_HandleHash() (aPart.BaseHandle()), Base_HandleHash() (aCopy.BaseHandle()));
}

TEST(ModelObjects, CopiesShareOneObjectAndNewObjectsAreDistinct)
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

TEST(ModelObjects, NullObjectsIgnoreSettersAndGiveDefaults)
{
  const ModelData_Appearance aRed (ModelData_Color (1.0f, 0.0f, 0.0f));
  ModelData_Part             aPart;
  ModelData_Assembly         anAssembly;
  ModelData_Instance         anInstance;
  ModelData_Appearance       anAppearance;
  ModelData_Layer            aLayer;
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

// Strings.

struct UTF8Case
{
  const char*    myName;
  const char*    myUTF8;
  std::u16string myUTF16;
  bool           myIsWellFormed; //!< encoding the result again gives the input back
};

void PrintTo (const UTF8Case& theCase, std::ostream* theStream) { *theStream << theCase.myName; }

class UTF8Decoding : public ::testing::TestWithParam<UTF8Case> {};

TEST_P(UTF8Decoding, GivesTheCodeUnits)
{
  const UTF8Case&        aCase = GetParam();
  const Base_UTF16String aString (aCase.myUTF8);
  EXPECT_EQ (aString.ToU16String(), aCase.myUTF16);
  EXPECT_EQ (aString.Length(), aCase.myUTF16.size());
  if (aCase.myIsWellFormed)
  {
    EXPECT_EQ (aString.ToUTF8(), std::string (aCase.myUTF8));
  }
}

INSTANTIATE_TEST_SUITE_P(Base, UTF8Decoding, ::testing::Values (
  UTF8Case{"Empty",            "",                 u"",                       true},
  UTF8Case{"Ascii",            "Box 1",            u"Box 1",                  true},
  UTF8Case{"TwoBytes",         "caf\xC3\xA9",      u"caf\u00E9",              true},
  UTF8Case{"ThreeBytes",       "\xE2\x82\xAC",     u"\u20AC",                 true},
  UTF8Case{"FourBytes",        "\xF0\x9F\x98\x80", u"\xD83D\xDE00",           true},
  UTF8Case{"Truncated",        "a\xC3",            u"a\uFFFD",                false},
  UTF8Case{"InvalidByte",      "a\xFF" "b",        u"a\uFFFDb",               false},
  UTF8Case{"Overlong",         "\xC0\xAF",         u"\uFFFD\uFFFD",           false},
  UTF8Case{"EncodedSurrogate", "\xED\xA0\x80",     u"\uFFFD\uFFFD\uFFFD",     false},
  UTF8Case{"AboveUnicode",     "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false}),
  [] (const ::testing::TestParamInfo<UTF8Case>& theInfo) { return std::string (theInfo.param.myName); });

TEST(Base_UTF16String, RoundTripsThroughExtendedStringWithoutLoss)
{
  const char16_t aText[] = u"Pi\u00E8ce \u20AC \xD83D\xDE00";
  const TCollection_ExtendedString anExt (aText);
  const Base_UTF16String aString (anExt);
  EXPECT_EQ (aString, Base_UTF16String (aText));
  EXPECT_TRUE (aString.ToExtendedString().IsEqual (anExt));

  const Base_UTF16String anEmbeddedZero (std::u16string (u"a\0b", 3));
  const TCollection_ExtendedString anExtWithZero = anEmbeddedZero.ToExtendedString();
  EXPECT_EQ (anExtWithZero.Length(), 3);
  EXPECT_EQ (Base_UTF16String (anExtWithZero), anEmbeddedZero);

  EXPECT_EQ (Base_UTF16String (TCollection_ExtendedString()).Length(), 0u);
  EXPECT_EQ (Base_UTF16String().ToExtendedString().Length(), 0);
}

TEST(Base_UTF16String, EncodesUnpairedSurrogatesAsReplacement)
{
  EXPECT_EQ (Base_UTF16String (u"\xD800x").ToUTF8(), "\xEF\xBF\xBDx");
  EXPECT_EQ (Base_UTF16String (u"x\xDC00").ToUTF8(), "x\xEF\xBF\xBD");
}

TEST(Base_UTF16String, NullPointersEqualityAndOrder)
{
  EXPECT_TRUE (Base_UTF16String (static_cast<const char*> (nullptr)).IsEmpty());
  EXPECT_TRUE (Base_UTF16String (static_cast<const char16_t*> (nullptr)).IsEmpty());
  EXPECT_EQ (*Base_UTF16String().Data(), u'\0');
  EXPECT_EQ (Base_UTF16String ("abc"), Base_UTF16String (u"abc"));
  EXPECT_NE (Base_UTF16String ("abc"), Base_UTF16String ("abd"));
  EXPECT_LT (Base_UTF16String ("ab"), Base_UTF16String ("abc"));
  EXPECT_FALSE (Base_UTF16String ("b") < Base_UTF16String ("abc"));
}

// Colours and appearances.

TEST(ModelData_Color, DefaultsAndIndexedAccess)
{
  ModelData_Color aColor;
  EXPECT_EQ (aColor, ModelData_Color (0.0f, 0.0f, 0.0f, 1.0f));
  aColor.SetValue (0, 0.25f);
  aColor.SetValue (3, 0.5f);
  aColor.SetValue (4, 9.0f);
  aColor.SetValue (-1, 9.0f);
  EXPECT_EQ (aColor, ModelData_Color (0.25f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ (aColor.Value (4), 0.0f);
  EXPECT_EQ (aColor.Value (-1), 0.0f);
  EXPECT_EQ (ModelData_Color (0.1f, 0.2f, 0.3f).A(), 1.0f);
}

TEST(ModelData_Appearance, ToColorOnlyWhenItHasOne)
{
  ModelData_Color aColor (0.5f, 0.5f, 0.5f);
  ModelData_Appearance aColorless (ModelData_BaseObject::initialized);
  EXPECT_FALSE (aColorless.ToColor (aColor));
  EXPECT_EQ (aColor, ModelData_Color (0.5f, 0.5f, 0.5f));

  aColorless.SetColor (ModelData_Color (0.0f, 1.0f, 0.0f, 0.5f));
  ASSERT_TRUE (aColorless.ToColor (aColor));
  EXPECT_EQ (aColor, ModelData_Color (0.0f, 1.0f, 0.0f, 0.5f));
}

TEST(ModelData_AppearanceRepository, OneAppearancePerDistinctColor)
{
  ModelData_AppearanceRepository aRepository;
  const ModelData_Appearance& aRed = aRepository.Insert (ModelData_Color (1.0f, 0.0f, 0.0f));
  EXPECT_EQ (&aRepository.Insert (ModelData_Color (1.0f, 0.0f, 0.0f)), &aRed);
  EXPECT_EQ (aRepository.Insert (ModelData_Color (1.0f, -0.0f, 0.0f)), aRed);
  EXPECT_NE (aRepository.Insert (ModelData_Color (1.0f, 0.0f, 0.0f, 0.5f)), aRed);
  EXPECT_NE (aRepository.Insert (ModelData_Color (1.0f, 0.0f, FLT_MIN)), aRed);
  EXPECT_EQ (aRepository.Size(), 3u);

  ModelData_Color aColor;
  ASSERT_TRUE (aRed.ToColor (aColor));
  EXPECT_EQ (aColor, ModelData_Color (1.0f, 0.0f, 0.0f));
}

TEST(ModelData_AppearanceRepository, StoresGivenAppearancesAndKeepsReferencesValid)
{
  ModelData_AppearanceRepository aRepository;
  const ModelData_Appearance aBlue (ModelData_Color (0.0f, 0.0f, 1.0f));
  const ModelData_Appearance& aStored = aRepository.Insert (aBlue);
  EXPECT_EQ (aStored, aBlue);

  const ModelData_Appearance anotherBlue (ModelData_Color (0.0f, 0.0f, 1.0f));
  EXPECT_EQ (aRepository.Insert (anotherBlue), aBlue);
  EXPECT_EQ (aRepository.Insert (ModelData_Color (0.0f, 0.0f, 1.0f)), aBlue);

  const ModelData_Appearance aColorless (ModelData_BaseObject::initialized);
  EXPECT_EQ (aRepository.Insert (aColorless), aColorless);
  EXPECT_EQ (aRepository.Insert (aColorless), aColorless);
  EXPECT_TRUE (aRepository.Insert (ModelData_Appearance()).IsNull());
  EXPECT_EQ (aRepository.Size(), 2u);

  for (int anI = 0; anI < 1000; ++anI)
  {
    aRepository.Insert (ModelData_Color (static_cast<float> (anI) / 1000.0f, 0.5f, 0.5f));
  }
  EXPECT_EQ (aStored, aBlue);
  EXPECT_EQ (&aRepository.Insert (aBlue), &aStored);
}

// B-rep representation.

TEST(ModelData_BodyList, EmptySingleAndSeveralBodies)
{
  ModelData_BRepRepresentation aRep (ModelData_BaseObject::initialized);
  EXPECT_TRUE (aRep.Get().IsNull());
  EXPECT_EQ (aRep.Get().Size(), 0u);
  EXPECT_TRUE (aRep.Get().First().IsNull());

  const TopoDS_Vertex aFirst = MakeVertex (0.0);
  EXPECT_TRUE (aRep.Add (TopoDS_Shape()).IsNull());
  EXPECT_TRUE (aRep.Add (aFirst).ToOCC().IsEqual (aFirst));
  EXPECT_TRUE (aRep.Get().ToOCC().IsEqual (aFirst));
  EXPECT_EQ (aRep.Get().Size(), 1u);

  const TopoDS_Vertex aSecond = MakeVertex (1.0);
  aRep.Add (aSecond);
  const ModelData_BodyList aTwo = aRep.Get();
  ASSERT_EQ (aTwo.Size(), 2u);
  EXPECT_EQ (aTwo.ToOCC().ShapeType(), TopAbs_COMPOUND);
  EXPECT_EQ (aTwo.ToOCC().TShape(), aRep.Get().ToOCC().TShape());
  EXPECT_TRUE (aTwo.Element (1).ToOCC().IsEqual (aSecond));
  EXPECT_TRUE (aTwo.Element (2).IsNull());
  std::vector<TopoDS_Shape> aContents;
  for (TopoDS_Iterator anIter (aTwo.ToOCC()); anIter.More(); anIter.Next())
  {
    aContents.push_back (anIter.Value());
  }
  ASSERT_EQ (aContents.size(), 2u);
  EXPECT_TRUE (aContents[0].IsEqual (aFirst));
  EXPECT_TRUE (aContents[1].IsEqual (aSecond));

  aRep.Add (MakeVertex (2.0));
  EXPECT_NE (aRep.Get().ToOCC().TShape(), aTwo.ToOCC().TShape());
  EXPECT_EQ (aRep.Get().Size(), 3u);
  EXPECT_EQ (aTwo.Size(), 2u) << "a list taken earlier keeps the bodies it had";
  EXPECT_TRUE (aTwo.Element (2).IsNull());
}

TEST(ModelData_BRepRepresentation, SubshapeAttributesAreKeyedAsIsSame)
{
  const TopoDS_Vertex aVertex = MakeVertex (0.0);
  ModelData_BRepRepresentation aRep (aVertex);
  const ModelData_Appearance aRed (ModelData_Color (1.0f, 0.0f, 0.0f));

  aRep.SetName (aVertex, "corner");
  aRep.SetAppearance (aVertex.Reversed(), aRed);
  EXPECT_EQ (aRep.Name (aVertex.Reversed()), Base_UTF16String ("corner"));
  EXPECT_EQ (aRep.Appearance (aVertex), aRed);

  const TopoDS_Shape aMoved = aVertex.Located (Shifted (1.0));
  EXPECT_TRUE (aRep.Name (aMoved).IsEmpty());
  EXPECT_TRUE (aRep.Appearance (aMoved).IsNull());
  aRep.SetName (aMoved, "moved");
  EXPECT_EQ (aRep.Name (aVertex), Base_UTF16String ("corner"));
  EXPECT_EQ (aRep.Name (aMoved), Base_UTF16String ("moved"));

  aRep.SetName (TopoDS_Shape(), "ignored");
  EXPECT_TRUE (aRep.Name (TopoDS_Shape()).IsEmpty());
  EXPECT_EQ (aRep.Name(), Base_UTF16String()) << "the representation's own name is apart";
}

std::vector<TopoDS_Shape> Subshapes (const ModelData_BRepRepresentation& theRep)
{
  std::vector<TopoDS_Shape> aResult;
  for (ModelData_BRepRepresentation::SubshapeIterator anIter (theRep); anIter.HasNext();)
  {
    aResult.push_back (anIter.Next().ToOCC());
  }
  return aResult;
}

TEST(ModelData_BRepRepresentation, SubshapeIteratorGivesFirstOrderAndFirstGivenShape)
{
  const TopoDS_Vertex aFirst  = MakeVertex (0.0);
  const TopoDS_Vertex aSecond = MakeVertex (1.0);
  const TopoDS_Vertex aThird  = MakeVertex (2.0);
  ModelData_BRepRepresentation aRep (ModelData_BaseObject::initialized);
  const ModelData_Appearance aRed (ModelData_Color (1.0f, 0.0f, 0.0f));

  aRep.SetName (aSecond.Reversed(), "second");
  aRep.SetAppearance (aFirst, aRed);
  aRep.SetAppearance (aSecond, aRed);
  aRep.SetName (aThird, "");
  aRep.SetAppearance (aThird, ModelData_Appearance());
  aRep.SetName (aThird, "third");

  std::vector<TopoDS_Shape> aShapes = Subshapes (aRep);
  ASSERT_EQ (aShapes.size(), 3u);
  EXPECT_TRUE (aShapes[0].IsEqual (aSecond.Reversed())) << "orientation as first given";
  EXPECT_TRUE (aShapes[1].IsEqual (aFirst));
  EXPECT_TRUE (aShapes[2].IsEqual (aThird));

  aRep.SetName (aSecond, "");
  aRep.SetAppearance (aSecond, ModelData_Appearance());
  aRep.SetAppearance (aFirst, ModelData_Appearance());
  aShapes = Subshapes (aRep);
  ASSERT_EQ (aShapes.size(), 1u) << "a sub-shape that carries nothing is not given";
  EXPECT_TRUE (aShapes[0].IsEqual (aThird));
}

TEST(ModelData_BRepRepresentation, SubshapeLayersOnceInOrderAndVisibility)
{
  const TopoDS_Vertex aVertex = MakeVertex (0.0);
  const TopoDS_Vertex anOther = MakeVertex (1.0);
  ModelData_BRepRepresentation aRep (aVertex);
  const ModelData_Layer aFirst ("First");
  const ModelData_Layer aSecond ("Second");

  EXPECT_TRUE (aRep.AddLayer (aVertex, aSecond));
  EXPECT_TRUE (aRep.AddLayer (aVertex.Reversed(), aFirst));
  EXPECT_FALSE (aRep.AddLayer (aVertex, ModelData_Layer (aSecond))) << "once per layer";
  EXPECT_FALSE (aRep.AddLayer (aVertex, ModelData_Layer()));
  EXPECT_FALSE (aRep.AddLayer (TopoDS_Shape(), aFirst));
  EXPECT_FALSE (ModelData_BRepRepresentation().AddLayer (aVertex, aFirst));
  ASSERT_EQ (aRep.NumberOfLayers (aVertex), 2u);
  EXPECT_EQ (aRep.Layer (aVertex, 0), aSecond);
  EXPECT_EQ (aRep.Layer (aVertex, 1), aFirst);
  EXPECT_TRUE (aRep.Layer (aVertex, 2).IsNull());
  EXPECT_EQ (aFirst.NumberOfElements(), 0u) << "the layer holds no sub-shapes";

  EXPECT_TRUE (aRep.IsVisible (anOther));
  EXPECT_TRUE (Subshapes (aRep).size() == 1u);
  aRep.SetVisible (anOther, true);
  EXPECT_EQ (Subshapes (aRep).size(), 1u) << "showing a sub-shape records nothing";
  aRep.SetVisible (anOther.Reversed(), false);
  EXPECT_FALSE (aRep.IsVisible (anOther));
  ASSERT_EQ (Subshapes (aRep).size(), 2u) << "a hidden sub-shape is given";
  aRep.SetVisible (anOther, true);
  EXPECT_TRUE (aRep.IsVisible (anOther));
  EXPECT_EQ (Subshapes (aRep).size(), 1u) << "shown again, it carries nothing";
  EXPECT_TRUE (ModelData_BRepRepresentation().IsVisible (aVertex));
}

TEST(ModelData_BRepRepresentation, SubshapeLayersDoNotKeepTheirLayerAlive)
{
  // A layer that holds a part whose own face is on it would otherwise never be freed.
  const TopoDS_Vertex aVertex = MakeVertex (0.0);
  ModelData_Part      aPart (ModelData_BRepRepresentation (aVertex), "Bolt");
  ModelData_BRepRepresentation aRep = aPart.BRepRepresentation();
  {
    ModelData_Layer aLayer ("Both");
    aLayer.Add (aPart);
    ASSERT_TRUE (aRep.AddLayer (aVertex, aLayer));
    EXPECT_EQ (aLayer.BaseHandle().get()->RefCount(), 1u) << "only this handle holds the layer";
    EXPECT_EQ (aRep.Layer (aVertex, 0), aLayer);
  }
  EXPECT_EQ (aRep.NumberOfLayers (aVertex), 0u) << "a layer nothing holds is gone from its sub-shapes";
  EXPECT_TRUE (aRep.Layer (aVertex, 0).IsNull());
  EXPECT_TRUE (Subshapes (aRep).empty()) << "a sub-shape left with nothing is not given";
}

TEST(ModelData_SceneGraphElement, VisibilityIsSharedByEveryUse)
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

// Parts, assemblies, instances.

TEST(ModelData_Part, RepresentationIsSharedAndReplaced)
{
  const ModelData_BRepRepresentation aFirst (MakeVertex (0.0));
  ModelData_Part aPart (aFirst, "Bolt");
  EXPECT_EQ (aPart.Name(), Base_UTF16String ("Bolt"));
  EXPECT_EQ (aPart.BRepRepresentation(), aFirst);

  const ModelData_BRepRepresentation aSecond (MakeVertex (1.0));
  aPart.AddRepresentation (aSecond);
  EXPECT_EQ (aPart.BRepRepresentation(), aSecond);
  EXPECT_TRUE (ModelData_Part ("Empty").BRepRepresentation().IsNull());
}

TEST(ModelData_SceneGraphElement, DownCastFollowsTheKind)
{
  const ModelData_SceneGraphElement aPart     = ModelData_Part (ModelData_BaseObject::initialized);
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

TEST(ModelData_Assembly, InstancesInOrder)
{
  ModelData_Assembly anAssembly ("Frame");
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

TEST(ModelData_Instance, ReferenceAcceptsPartsAndAssembliesOnly)
{
  const ModelData_Part     aPart ("Bolt");
  const ModelData_Assembly anAssembly ("Frame");
  ModelData_Instance anInstance (aPart, "bolt-1");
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

TEST(ModelData_Instance, TransformationIsKeptExactly)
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

// Layers and the model.

TEST(ModelData_Layer, ElementsOnceInOrderAndWritableVisibility)
{
  ModelData_Layer aLayer ("Hidden");
  const ModelData_Part     aPart ("Bolt");
  const ModelData_Assembly anAssembly ("Frame");
  EXPECT_TRUE (aLayer.IsVisible());
  aLayer.IsVisible() = false;
  EXPECT_FALSE (static_cast<const ModelData_Layer&> (aLayer).IsVisible());
  EXPECT_FALSE (ModelData_Layer (aLayer).IsVisible()) << "the flag is shared by copies";

  EXPECT_TRUE (aLayer.Add (anAssembly));
  EXPECT_TRUE (aLayer.Add (aPart));
  EXPECT_FALSE (aLayer.Add (ModelData_Part (aPart)));
  EXPECT_FALSE (aLayer.Add (ModelData_Part()));
  EXPECT_TRUE (aLayer.Contains (aPart));
  EXPECT_FALSE (aLayer.Contains (ModelData_Part ("Bolt")));

  ASSERT_EQ (aLayer.NumberOfElements(), 2u);
  EXPECT_EQ (aLayer.Element (0), anAssembly);
  EXPECT_TRUE (aLayer.Element (2).IsNull());
  std::vector<ModelData_SceneGraphElement> aSeen;
  for (ModelData_Layer::ElementIterator anIter (aLayer); anIter.HasNext();)
  {
    aSeen.push_back (anIter.Next());
  }
  EXPECT_THAT (aSeen, ElementsAre (anAssembly, aPart));
}

TEST(ModelData_Layer, NullLayerFlagBelongsToEachObject)
{
  ModelData_Layer aNull;
  ModelData_Layer anotherNull;
  bool& aFlag = aNull.IsVisible();
  aFlag = false;
  EXPECT_TRUE (anotherNull.IsVisible());
  EXPECT_NE (&aFlag, &anotherNull.IsVisible());
  EXPECT_TRUE (aNull.IsVisible()) << "each call gives the default again";
}

TEST(ModelData_Model, DefaultIsANewEmptyModel)
{
  const ModelData_Model aModel;
  ASSERT_NE (aModel.Impl(), nullptr);
  EXPECT_TRUE (aModel.IsEmpty());
  EXPECT_TRUE (aModel.Name().IsEmpty());
  EXPECT_NE (ModelData_Model().Impl(), aModel.Impl());
  EXPECT_EQ (ModelData_Model ("Car").Name(), Base_UTF16String ("Car"));
}

TEST(ModelData_Model, RootsAndLayersInOrder)
{
  ModelData_Model aModel;
  ModelData_Model aCopy = aModel;
  const ModelData_Part     aPart ("Bolt");
  const ModelData_Assembly anAssembly ("Frame");
  EXPECT_FALSE (aModel.AddRoot (ModelData_Part()));
  EXPECT_TRUE (aModel.AddRoot (anAssembly));
  EXPECT_TRUE (aModel.AddRoot (aPart));
  EXPECT_FALSE (aCopy.IsEmpty()) << "copies share the model";

  ASSERT_EQ (aModel.NumberOfRoots(), 2u);
  EXPECT_EQ (aModel.Root (1), aPart);
  EXPECT_TRUE (aModel.Root (2).IsNull());
  std::vector<ModelData_SceneGraphElement> aRoots;
  for (ModelData_Model::ElementIterator anIter (aModel); anIter.HasNext();)
  {
    aRoots.push_back (anIter.Next());
  }
  EXPECT_THAT (aRoots, ElementsAre (anAssembly, aPart));

  const ModelData_Layer aFirst ("first");
  const ModelData_Layer aSecond ("second");
  EXPECT_TRUE (aModel.AddLayer (aFirst));
  EXPECT_TRUE (aModel.AddLayer (aSecond));
  EXPECT_FALSE (aModel.AddLayer (aFirst));
  EXPECT_FALSE (aModel.AddLayer (ModelData_Layer()));
  std::vector<ModelData_Layer> aLayers;
  for (ModelData_Model::LayerIterator anIter (aModel); anIter.HasNext();)
  {
    aLayers.push_back (anIter.Next());
  }
  EXPECT_THAT (aLayers, ElementsAre (aFirst, aSecond));
  EXPECT_EQ (aModel.NumberOfLayers(), 2u);

  ModelData_Model aLayersOnly;
  aLayersOnly.AddLayer (aFirst);
  EXPECT_FALSE (aLayersOnly.IsEmpty());
}

TEST(ModelData_Model, CopiesShareTheAppearanceRepository)
{
  ModelData_Model aModel;
  const ModelData_Model aCopy = aModel;
  const ModelData_Appearance& aRed = aModel.Impl()->AppearanceRepository().Insert (ModelData_Color (1.0f, 0.0f, 0.0f));
  EXPECT_EQ (&aCopy.Impl()->AppearanceRepository(), &aModel.Impl()->AppearanceRepository());
  EXPECT_EQ (aCopy.Impl()->AppearanceRepository().Insert (ModelData_Color (1.0f, 0.0f, 0.0f)), aRed);
}

// Model walk.

//! Records every call as text; answers false on entering an element named in myRefused.
class RecordingVisitor : public ModelData_Model::ElementVisitor
{
public:
  std::vector<std::string> myCalls;
  std::set<std::string>    myRefused;

  void operator() (const ModelData_Part& thePart) override { myCalls.push_back ("part " + thePart.Name().ToUTF8()); }

  bool VisitEnter (const ModelData_Instance& theInstance) override { return Enter ("+inst ", theInstance); }
  bool VisitEnter (const ModelData_Assembly& theAssembly) override { return Enter ("+asm ", theAssembly); }

  void VisitLeave (const ModelData_Instance& theInstance) override { myCalls.push_back ("-inst " + theInstance.Name().ToUTF8()); }
  void VisitLeave (const ModelData_Assembly& theAssembly) override { myCalls.push_back ("-asm " + theAssembly.Name().ToUTF8()); }

private:
  bool Enter (const std::string& thePrefix, const ModelData_BaseObject& theObject)
  {
    const std::string aName = theObject.Name().ToUTF8();
    myCalls.push_back (thePrefix + aName);
    return myRefused.count (aName) == 0;
  }
};

//! Root assembly "R" holding: i1 -> part P, i2 -> assembly S (j -> P), i3 -> nothing,
//! i4 -> S again; and a second root, P itself.
class ModelWalk : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const ModelData_Part     aPart ("P");
    ModelData_Assembly       aSub ("S");
    ModelData_Assembly       aRoot ("R");
    aSub.AddInstance (ModelData_Instance (aPart, "j"));
    aRoot.AddInstance (ModelData_Instance (aPart, "i1"));
    aRoot.AddInstance (ModelData_Instance (aSub, "i2"));
    aRoot.AddInstance (ModelData_Instance ("i3"));
    aRoot.AddInstance (ModelData_Instance (aSub, "i4"));
    myModel.AddRoot (aRoot);
    myModel.AddRoot (aPart);
  }

  ModelData_Model myModel;
};

TEST_F(ModelWalk, VisitsDepthFirstWithSharedElementsAtEachUse)
{
  RecordingVisitor aVisitor;
  myModel.Accept (aVisitor);
  EXPECT_THAT (aVisitor.myCalls, ElementsAre (
    "+asm R",
      "+inst i1", "part P", "-inst i1",
      "+inst i2", "+asm S", "+inst j", "part P", "-inst j", "-asm S", "-inst i2",
      "+inst i3", "-inst i3",
      "+inst i4", "+asm S", "+inst j", "part P", "-inst j", "-asm S", "-inst i4",
    "-asm R",
    "part P"));
}

TEST_F(ModelWalk, FalseAnswerSkipsContentsButNotTheLeave)
{
  RecordingVisitor aVisitor;
  aVisitor.myRefused = {"S", "i1"};
  myModel.Accept (aVisitor);
  EXPECT_THAT (aVisitor.myCalls, ElementsAre (
    "+asm R",
      "+inst i1", "-inst i1",
      "+inst i2", "+asm S", "-asm S", "-inst i2",
      "+inst i3", "-inst i3",
      "+inst i4", "+asm S", "-asm S", "-inst i4",
    "-asm R",
    "part P"));
}

TEST_F(ModelWalk, VoidVisitorEntersEverything)
{
  //! Counts parts only, relying on the void visitor for everything else.
  struct PartCounter : ModelData_Model::VoidElementVisitor
  {
    int myParts = 0;
    void operator() (const ModelData_Part&) override { ++myParts; }
  } aCounter;
  myModel.Accept (aCounter);
  EXPECT_EQ (aCounter.myParts, 4);
}

//! Points the instance at a new part: counted references do not free a cycle by themselves.
void BreakCycle (ModelData_Instance theInstance)
{
  theInstance.SetReference (ModelData_Part (ModelData_BaseObject::initialized));
}

TEST(ModelWalkCycles, AssemblyReachingItselfIsNotEnteredAgain)
{
  ModelData_Assembly anAssembly ("A");
  ModelData_Instance aLoop ("loop");
  anAssembly.AddInstance (aLoop);
  aLoop.SetReference (anAssembly);
  ModelData_Model aModel;
  aModel.AddRoot (anAssembly);
  aModel.AddRoot (aLoop);

  RecordingVisitor aVisitor;
  aModel.Accept (aVisitor);
  EXPECT_THAT (aVisitor.myCalls, ElementsAre (
    "+asm A", "+inst loop", "-inst loop", "-asm A",
    "+inst loop", "+asm A", "+inst loop", "-inst loop", "-asm A", "-inst loop"));
  BreakCycle (aLoop);
}

TEST(ModelWalkCycles, LongCycleEndsAndIsWalkedFullyFromEachRoot)
{
  // Long enough to go past the depth at which open assemblies are also hashed.
  const int aLength = 100;
  std::vector<ModelData_Assembly> aChain;
  for (int anI = 0; anI < aLength; ++anI)
  {
    aChain.emplace_back (Base_UTF16String (("A" + std::to_string (anI)).c_str()));
  }
  for (int anI = 0; anI < aLength; ++anI)
  {
    aChain[anI].AddInstance (ModelData_Instance (aChain[(anI + 1) % aLength]));
  }
  ModelData_Model aModel;
  aModel.AddRoot (aChain[0]);
  aModel.AddRoot (aChain[0]);

  RecordingVisitor aVisitor;
  aModel.Accept (aVisitor);
  ASSERT_EQ (aVisitor.myCalls.size(), 2u * 4u * aLength);
  EXPECT_EQ (aVisitor.myCalls[2 * aLength - 1], "+inst ") << "the last instance leads back to A0";
  EXPECT_EQ (aVisitor.myCalls[2 * aLength], "-inst ");
  EXPECT_EQ (aVisitor.myCalls[4 * aLength], "+asm A0") << "the second root is walked in full too";
  EXPECT_EQ (aVisitor.myCalls.back(), "-asm A0");
  BreakCycle (aChain.back().Instance (0));
}

// Element targets and model builders.

TEST(ModelData_ElementTarget, CarriesTheElementWithOpenCascadeTypeInfo)
{
  const ModelData_Part aPart ("P");
  const opencascade::handle<Standard_Transient> aTarget = new ModelData_ElementTarget (aPart);
  EXPECT_STREQ (aTarget->DynamicType()->Name(), "ModelData_ElementTarget");
  EXPECT_TRUE (aTarget->IsKind (STANDARD_TYPE (Standard_Transient)));
  const opencascade::handle<ModelData_ElementTarget> aBack =
    opencascade::handle<ModelData_ElementTarget>::DownCast (aTarget);
  ASSERT_FALSE (aBack.IsNull());
  EXPECT_EQ (aBack->Element(), aPart);
}

//! Text of the model: each element with a number per distinct element, kind, name and
//! contents, so that sharing shows as a repeated number.
class ModelDump
{
public:
  std::string operator() (const ModelData_Model& theModel)
  {
    std::string aText;
    for (ModelData_Model::ElementIterator anIter (theModel); anIter.HasNext();)
    {
      Dump (anIter.Next(), aText);
      aText += "\n";
    }
    return aText;
  }

private:
  void Dump (const ModelData_SceneGraphElement& theElement, std::string& theText)
  {
    const auto anEntry = myNumbers.emplace (theElement.BaseHandle(), myNumbers.size() + 1);
    const bool   isKnown = !anEntry.second;
    const size_t aNumber = anEntry.first->second;
    const char* const aKinds[] = {"P", "A", "I", "-"};
    theText += std::string (aKinds[theElement.ElementType()]) + "#" + std::to_string (aNumber)
             + "'" + theElement.Name().ToUTF8() + "'";
    if (isKnown)
    {
      return; // contents already shown
    }
    if (const ModelData_Assembly anAssembly = ModelData_Assembly::DownCast (theElement); !anAssembly.IsNull())
    {
      theText += "[";
      for (ModelData_Assembly::InstanceIterator anIter (anAssembly); anIter.HasNext();)
      {
        Dump (anIter.Next(), theText);
        theText += anIter.HasNext() ? " " : "";
      }
      theText += "]";
    }
    else if (const ModelData_Instance anInstance = ModelData_Instance::DownCast (theElement); !anInstance.IsNull())
    {
      theText += "->";
      const ModelData_SceneGraphElement aReference = anInstance.Reference();
      if (aReference.IsNull())
      {
        theText += "()";
      }
      else
      {
        Dump (aReference, theText);
      }
    }
  }

  std::unordered_map<Base_Handle, size_t, Base_HandleHash> myNumbers;
};

std::string Dump (const ModelData_Model& theModel)
{
  return ModelDump() (theModel);
}

//! One builder call of a scripted sequence.
struct BuilderStep
{
  enum Target { NewElement, NullTarget, WrongKind, Again };

  bool                  myIsEnter;
  ModelData_ElementType myKind;
  Target                myTarget;
  std::string           myName;     //!< name of a new element, or of the one entered again
  bool                  myExpected;

  BuilderStep Rejected() const
  {
    BuilderStep aStep = *this;
    aStep.myExpected  = false;
    return aStep;
  }
};

BuilderStep Enter (ModelData_ElementType theKind, const std::string& theName)
{
  return BuilderStep{true, theKind, BuilderStep::NewElement, theName, true};
}

BuilderStep EnterAgain (ModelData_ElementType theKind, const std::string& theName)
{
  return BuilderStep{true, theKind, BuilderStep::Again, theName, true};
}

BuilderStep EnterNull (ModelData_ElementType theKind)
{
  return BuilderStep{true, theKind, BuilderStep::NullTarget, "", true};
}

BuilderStep EnterWrongKind (ModelData_ElementType theKind)
{
  return BuilderStep{true, theKind, BuilderStep::WrongKind, "wrong", true};
}

BuilderStep Leave (ModelData_ElementType theKind)
{
  return BuilderStep{false, theKind, BuilderStep::NewElement, "", true};
}

const ModelData_ElementType P = ModelData_ET_Part;
const ModelData_ElementType A = ModelData_ET_Assembly;
const ModelData_ElementType I = ModelData_ET_Instance;

//! Runs scripted steps through a ModelG_ModelBuilder, remembering each target it made by
//! name so that a later step can enter the same element again.
class BuilderScript
{
public:
  BuilderScript() : myBuilder (myModel) {}

  //! Runs the steps, reporting each result that differs from the expected one.
  void Run (const std::vector<BuilderStep>& theSteps)
  {
    for (size_t anI = 0; anI < theSteps.size(); ++anI)
    {
      EXPECT_EQ (RunStep (theSteps[anI]), theSteps[anI].myExpected) << "step " << anI;
    }
  }

  ModelData_SceneGraphElement Element (const std::string& theName) const
  {
    return myTargets.at (theName)->Element();
  }

  ModelData_Model     myModel;
  ModelG_ModelBuilder myBuilder;

private:
  bool RunStep (const BuilderStep& theStep)
  {
    if (!theStep.myIsEnter)
    {
      switch (theStep.myKind)
      {
        case P: return myBuilder.VisitLeavePart();
        case A: return myBuilder.VisitLeaveAssembly();
        default: return myBuilder.VisitLeaveInstance();
      }
    }
    opencascade::handle<ModelData_ElementTarget> aTarget;
    switch (theStep.myTarget)
    {
      case BuilderStep::NewElement: aTarget = NewTarget (theStep.myKind, theStep.myName); break;
      case BuilderStep::WrongKind:  aTarget = NewTarget (theStep.myKind == P ? A : P, theStep.myName); break;
      case BuilderStep::Again:      aTarget = myTargets.at (theStep.myName); break;
      case BuilderStep::NullTarget: break;
    }
    const bool isNew = theStep.myTarget != BuilderStep::Again;
    switch (theStep.myKind)
    {
      case P: return myBuilder.VisitEnterPart (aTarget, isNew);
      case A: return myBuilder.VisitEnterAssembly (aTarget, isNew);
      default: return myBuilder.VisitEnterInstance (aTarget, isNew);
    }
  }

  opencascade::handle<ModelData_ElementTarget> NewTarget (ModelData_ElementType theKind, const std::string& theName)
  {
    const TCollection_ExtendedString aName (theName.c_str());
    opencascade::handle<ModelData_ElementTarget> aTarget =
      theKind == P ? myBuilder.NewPartTarget (aName)
    : theKind == A ? myBuilder.NewAssemblyTarget (aName)
                   : myBuilder.NewInstanceTarget (aName);
    myTargets[theName] = aTarget;
    return aTarget;
  }

  std::map<std::string, opencascade::handle<ModelData_ElementTarget>> myTargets;
};

TEST(ModelG_ModelBuilder, NewTargetsCarryNewNamedElementsThatAreNotPlaced)
{
  ModelData_Model     aModel;
  ModelG_ModelBuilder aBuilder (aModel);
  EXPECT_EQ (aBuilder.Model().Impl(), aModel.Impl());

  const opencascade::handle<ModelData_ElementTarget> anAssembly = aBuilder.NewAssemblyTarget ("Frame");
  const opencascade::handle<ModelData_ElementTarget> anInstance = aBuilder.NewInstanceTarget ("frame-1");
  const opencascade::handle<ModelData_ElementTarget> aPart      = aBuilder.NewPartTarget ("Bolt");
  ASSERT_FALSE (anAssembly.IsNull() || anInstance.IsNull() || aPart.IsNull());
  EXPECT_EQ (anAssembly->Element().ElementType(), ModelData_ET_Assembly);
  EXPECT_EQ (anInstance->Element().ElementType(), ModelData_ET_Instance);
  EXPECT_EQ (aPart->Element().ElementType(), ModelData_ET_Part);
  EXPECT_EQ (aPart->Element().Name(), Base_UTF16String ("Bolt"));
  EXPECT_TRUE (ModelData_Instance::DownCast (anInstance->Element()).Reference().IsNull());
  EXPECT_NE (aBuilder.NewPartTarget ("Bolt")->Element(), aPart->Element());
  EXPECT_TRUE (aModel.IsEmpty());
}

TEST(ModelG_BaseBuilder, PlacesRootsInstancesAndReferences)
{
  BuilderScript aScript;
  aScript.Run ({Enter (P, "Loose"), Leave (P),
                Enter (A, "Root"),
                  Enter (I, "i1"), Enter (P, "Bolt"), Leave (P), Leave (I),
                  Enter (I, "i2"), Enter (A, "Sub"),
                    Enter (I, "j"), Enter (P, "Nut"), Leave (P), Leave (I),
                  Leave (A), Leave (I),
                Leave (A)});
  EXPECT_TRUE (aScript.myBuilder.IsComplete());
  EXPECT_EQ (Dump (aScript.myModel),
             "P#1'Loose'\n"
             "A#2'Root'[I#3'i1'->P#4'Bolt' I#5'i2'->A#6'Sub'[I#7'j'->P#8'Nut']]\n");
}

TEST(ModelG_BaseBuilder, EnteringAgainAttachesTheSameElementWithoutCopyingIt)
{
  BuilderScript aScript;
  aScript.Run ({Enter (A, "Root"),
                  Enter (I, "i1"), Enter (A, "Sub"),
                    Enter (I, "j"), Enter (P, "Bolt"), Leave (P), Leave (I),
                  Leave (A), Leave (I),
                  Enter (I, "i2"), EnterAgain (A, "Sub"),
                    EnterAgain (I, "j").Rejected(), EnterAgain (P, "Bolt").Rejected(), Leave (P), Leave (I),
                  Leave (A), Leave (I),
                  Enter (I, "i3"), EnterAgain (P, "Bolt"), Leave (P), Leave (I),
                Leave (A),
                EnterAgain (P, "Bolt"), Leave (P)});
  EXPECT_TRUE (aScript.myBuilder.IsComplete());
  EXPECT_EQ (Dump (aScript.myModel),
             "A#1'Root'[I#2'i1'->A#3'Sub'[I#4'j'->P#5'Bolt'] I#6'i2'->A#3'Sub' I#7'i3'->P#5'Bolt']\n"
             "P#5'Bolt'\n");
  EXPECT_EQ (ModelData_Assembly::DownCast (aScript.Element ("Sub")).NumberOfInstances(), 1u);
}

TEST(ModelG_BaseBuilder, NewAssemblyEnteredAgainEmptyStillTakesInstances)
{
  BuilderScript aScript;
  aScript.Run ({Enter (A, "Root"), Leave (A),
                EnterAgain (A, "Root"), Enter (I, "i"), Leave (I), Leave (A)});
  EXPECT_EQ (Dump (aScript.myModel), "A#1'Root'[I#2'i'->()]\nA#1'Root'\n");
}

struct MisuseCase
{
  const char*              myName;
  std::vector<BuilderStep> mySetup;  //!< legal steps after Root (holding i0 -> Sub[j0 -> P0]) is opened
  std::vector<BuilderStep> myMisuse; //!< steps that must leave the model as it was
};

void PrintTo (const MisuseCase& theCase, std::ostream* theStream) { *theStream << theCase.myName; }

class BuilderMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(BuilderMisuse, LeavesTheModelAsItWas)
{
  BuilderScript aScript;
  aScript.Run ({Enter (A, "Root"),
                  Enter (I, "i0"), Enter (A, "Sub"),
                    Enter (I, "j0"), Enter (P, "P0"), Leave (P), Leave (I),
                  Leave (A), Leave (I)});
  aScript.Run (GetParam().mySetup);
  const std::string aBefore = Dump (aScript.myModel);
  const size_t      aDepth  = aScript.myBuilder.Depth();

  aScript.Run (GetParam().myMisuse);
  EXPECT_EQ (Dump (aScript.myModel), aBefore);
  EXPECT_EQ (aScript.myBuilder.Depth(), aDepth) << "each rejected enter opened a frame its leave closed";
}

INSTANTIATE_TEST_SUITE_P(ModelG, BuilderMisuse, ::testing::Values (
  MisuseCase{"PartUnderAssembly", {},
             {Enter (P, "X").Rejected(), Leave (P)}},
  MisuseCase{"AssemblyUnderAssemblyTakesContentsUnreachably", {},
             {Enter (A, "X").Rejected(), Enter (I, "Y"), Enter (P, "Z"), Leave (P), Leave (I), Leave (A)}},
  MisuseCase{"AssemblyInsideItself", {Enter (I, "loop")},
             {EnterAgain (A, "Root").Rejected(), Leave (A)}},
  MisuseCase{"InstanceUnderInstance", {Enter (I, "X")},
             {Enter (I, "Y").Rejected(), Leave (I)}},
  MisuseCase{"InstanceUnderPart", {Enter (I, "X"), Enter (P, "Y")},
             {Enter (I, "Z").Rejected(), Leave (I)}},
  MisuseCase{"AnythingUnderPart", {Enter (I, "X"), Enter (P, "Y")},
             {Enter (P, "Z").Rejected(), Leave (P), Enter (A, "W").Rejected(), Leave (A)}},
  MisuseCase{"SecondReferenceOfAnInstance", {Enter (I, "X"), Enter (P, "Y"), Leave (P)},
             {Enter (P, "Z").Rejected(), Leave (P), Enter (A, "W").Rejected(), Leave (A)}},
  MisuseCase{"NullTargetAndItsContents", {},
             {EnterNull (I).Rejected(), Enter (P, "Z").Rejected(), Leave (P), Leave (I)}},
  MisuseCase{"NullTargetAtTheTop", {Leave (A)},
             {EnterNull (A).Rejected(), Enter (I, "Z").Rejected(), Leave (I), Leave (A)}},
  MisuseCase{"WrongKindOfElement", {},
             {EnterWrongKind (I).Rejected(), Enter (P, "Z").Rejected(), Leave (P), Leave (I)}},
  MisuseCase{"WrongKindAtTheTop", {Leave (A)},
             {EnterWrongKind (A).Rejected(), Leave (A), EnterWrongKind (P).Rejected(), Leave (P)}},
  MisuseCase{"InstanceEnteredAgainWithItsReference", {EnterAgain (I, "j0")},
             {EnterAgain (P, "P0").Rejected(), Leave (P), Enter (P, "Z").Rejected(), Leave (P)}},
  MisuseCase{"AssemblyEnteredAgainWithItsInstances", {Enter (I, "X"), EnterAgain (A, "Sub")},
             {Enter (I, "Y").Rejected(), Enter (P, "Z"), Leave (P), Leave (I)}},
  MisuseCase{"RejectedAssemblyEnteredAgainKeepsItsInstances", {},
             {EnterAgain (A, "Sub").Rejected(), Enter (I, "Y").Rejected(), Leave (I), Leave (A)}},
  MisuseCase{"LeaveOfTheWrongKind", {},
             {Leave (P).Rejected(), Leave (I).Rejected(), Enter (P, "X").Rejected(),
              Leave (A).Rejected(), Leave (P)}},
  MisuseCase{"LeaveWithNothingOpen", {Leave (A)},
             {Leave (A).Rejected(), Leave (I).Rejected(), Leave (P).Rejected()}}),
  [] (const ::testing::TestParamInfo<MisuseCase>& theInfo) { return std::string (theInfo.param.myName); });

// Allocation, helpers, parameters.

TEST(BaseAllocation, ZeroBytesGiveUniqueBlocksAndNullIsAccepted)
{
  void* aFirst  = quorin_malloc (0);
  void* aSecond = quorin_malloc (0);
  ASSERT_NE (aFirst, nullptr);
  ASSERT_NE (aSecond, nullptr);
  EXPECT_NE (aFirst, aSecond);
  quorin_free (aFirst);
  quorin_free (aSecond);
  quorin_free (nullptr);
}

TEST(BaseAllocation, BlocksAreUsableAndImpossibleRequestsGiveNull)
{
  unsigned char* aBlock = static_cast<unsigned char*> (quorin_malloc (64));
  ASSERT_NE (aBlock, nullptr);
  EXPECT_EQ (reinterpret_cast<uintptr_t> (aBlock) % alignof (std::max_align_t), 0u);
  aBlock[0]  = 1;
  aBlock[63] = 2;
  quorin_free (aBlock);

  volatile size_t aHuge = SIZE_MAX;
  EXPECT_EQ (quorin_malloc (aHuge), nullptr);
}

struct SpaceCase
{
  const char*    myName;
  std::u16string myText;
  bool           myIsSpace;
};

void PrintTo (const SpaceCase& theCase, std::ostream* theStream) { *theStream << theCase.myName; }

class IsSpace : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(IsSpace, TellsBlankStrings)
{
  const TCollection_ExtendedString aText (GetParam().myText.c_str());
  EXPECT_EQ (Base_OCCHelper::IsSpace (aText), GetParam().myIsSpace);
}

INSTANTIATE_TEST_SUITE_P(Base, IsSpace, ::testing::Values (
  SpaceCase{"Empty",           u"",        false},
  SpaceCase{"Space",           u" ",       true},
  SpaceCase{"Tab",             u"\t",      true},
  SpaceCase{"Mixed",           u" \t  \t", true},
  SpaceCase{"Letter",          u"a",       false},
  SpaceCase{"LetterInBlanks",  u"  a ",    false},
  SpaceCase{"Newline",         u" \n",     false},
  SpaceCase{"NoBreakSpace",    u"\u00A0",  false},
  SpaceCase{"IdeographicSpace", u"\u3000", false}),
  [] (const ::testing::TestParamInfo<SpaceCase>& theInfo) { return std::string (theInfo.param.myName); });

TEST(Base_OCCHelper, IdentityLocationIsOneIdentityObject)
{
  EXPECT_TRUE (Base_OCCHelper::IdentityLocation().IsIdentity());
  EXPECT_EQ (&Base_OCCHelper::IdentityLocation(), &Base_OCCHelper::IdentityLocation());
}

struct TrsfCase
{
  const char*                   myName;
  std::function<void (gp_Trsf&)> myMake;
  bool                          myIsIdentity;
};

void PrintTo (const TrsfCase& theCase, std::ostream* theStream) { *theStream << theCase.myName; }

class IsIdentity : public ::testing::TestWithParam<TrsfCase> {};

TEST_P(IsIdentity, ComparesExactly)
{
  gp_Trsf aTrsf;
  GetParam().myMake (aTrsf);
  EXPECT_EQ (Algo_Transform::IsIdentity (aTrsf), GetParam().myIsIdentity);
  EXPECT_EQ (ModelData_Transformation (aTrsf).IsIdentity(), GetParam().myIsIdentity);
}

INSTANTIATE_TEST_SUITE_P(Algo, IsIdentity, ::testing::Values (
  TrsfCase{"Default",          [] (gp_Trsf&) {}, true},
  TrsfCase{"ZeroTranslation",  [] (gp_Trsf& theT) { theT.SetTranslation (gp_Vec (0.0, 0.0, 0.0)); }, true},
  TrsfCase{"ZeroRotation",     [] (gp_Trsf& theT) { theT.SetRotation (gp_Ax1 (gp::Origin(), gp::DZ()), 0.0); }, true},
  TrsfCase{"UnitScale",        [] (gp_Trsf& theT) { theT.SetScaleFactor (1.0); }, true},
  TrsfCase{"TinyTranslation",  [] (gp_Trsf& theT) { theT.SetTranslation (gp_Vec (0.0, 0.0, 1.0e-300)); }, false},
  TrsfCase{"TinyRotation",     [] (gp_Trsf& theT) { theT.SetRotation (gp_Ax1 (gp::Origin(), gp::DX()), 1.0e-9); }, false},
  TrsfCase{"ScaleNearOne",     [] (gp_Trsf& theT) { theT.SetScaleFactor (1.0 + DBL_EPSILON); }, false},
  TrsfCase{"PointMirror",      [] (gp_Trsf& theT) { theT.SetMirror (gp::Origin()); }, false},
  TrsfCase{"PlaneMirror",      [] (gp_Trsf& theT) { theT.SetMirror (gp_Ax2 (gp::Origin(), gp::DZ())); }, false}),
  [] (const ::testing::TestParamInfo<TrsfCase>& theInfo) { return std::string (theInfo.param.myName); });

TEST(ModelAlgo_BRepMesherParameters, DefaultsAndSetters)
{
  ModelAlgo_BRepMesherParameters aParameters;
  EXPECT_EQ (aParameters.GetGranularity(), ModelAlgo_BRepMesherParameters::Medium);
  EXPECT_EQ (static_cast<int> (ModelAlgo_BRepMesherParameters::Medium), 2);
  EXPECT_TRUE (aParameters.SaveBRepRepresentation());
  aParameters.SetGranularity (ModelAlgo_BRepMesherParameters::VeryFine);
  aParameters.SetSaveBRepRepresentation (false);
  EXPECT_EQ (aParameters.GetGranularity(), ModelAlgo_BRepMesherParameters::VeryFine);
  EXPECT_FALSE (aParameters.SaveBRepRepresentation());
}

// The once-only set-up is process-wide state: it is checked in a fresh child process that
// re-runs this test binary ("threadsafe" death tests start the program anew).
void CheckInitStaticInFreshProcess()
{
  if (Base_Helper::InitStaticCount() != 0)
  {
    std::exit (10);
  }
  Base_Helper::InitStatic();
  const TopLoc_Location*     aLocation = &Base_OCCHelper::IdentityLocation();
  const Standard_Type* const aType     = STANDARD_TYPE (ModelData_ElementTarget).get();

  std::vector<std::thread> aThreads;
  for (int aThread = 0; aThread < 8; ++aThread)
  {
    aThreads.emplace_back ([] {
      for (int aCall = 0; aCall < 50; ++aCall)
      {
        Base_Helper::InitStatic();
      }
    });
  }
  for (std::thread& aThread : aThreads)
  {
    aThread.join();
  }
  if (Base_Helper::InitStaticCount() != 1 + 8 * 50)
  {
    std::exit (11);
  }
  if (&Base_OCCHelper::IdentityLocation() != aLocation || STANDARD_TYPE (ModelData_ElementTarget).get() != aType
   || std::string (aType->Name()) != "ModelData_ElementTarget")
  {
    std::exit (12);
  }
  std::exit (0);
}

TEST(Base_Helper, InitStaticIsIdempotentAndCountsEveryCall)
{
  const std::string aStyle = GTEST_FLAG_GET (death_test_style);
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (CheckInitStaticInFreshProcess(), ::testing::ExitedWithCode (0), "");
  GTEST_FLAG_SET (death_test_style, aStyle);
}

} // namespace
