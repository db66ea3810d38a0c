// Copyright (c) QuorinXDE developers.

#include <ModelAlgo_BRepMesherParameters.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_Layer.hxx>
#include <ModelData_Part.hxx>

#include <QuorinTest_Model.hxx>
#include <QuorinTest_Printers.hxx>

#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>

#include <gtest/gtest.h>

#include <vector>

using namespace quorin;
using namespace quorin::test;

namespace {

TEST (ModelData_BodyList, EmptySingleAndSeveralBodies)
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

TEST (ModelData_BRepRepresentation, SubshapeAttributesAreKeyedAsIsSame)
{
  const TopoDS_Vertex          aVertex = MakeVertex (0.0);
  ModelData_BRepRepresentation aRep (aVertex);
  const ModelData_Appearance   aRed (ModelData_Color (1.0f, 0.0f, 0.0f));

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

TEST (ModelData_BRepRepresentation, SubshapeIteratorGivesFirstOrderAndFirstGivenShape)
{
  const TopoDS_Vertex          aFirst  = MakeVertex (0.0);
  const TopoDS_Vertex          aSecond = MakeVertex (1.0);
  const TopoDS_Vertex          aThird  = MakeVertex (2.0);
  ModelData_BRepRepresentation aRep (ModelData_BaseObject::initialized);
  const ModelData_Appearance   aRed (ModelData_Color (1.0f, 0.0f, 0.0f));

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

TEST (ModelData_BRepRepresentation, SubshapeLayersOnceInOrderAndVisibility)
{
  const TopoDS_Vertex          aVertex = MakeVertex (0.0);
  const TopoDS_Vertex          anOther = MakeVertex (1.0);
  ModelData_BRepRepresentation aRep (aVertex);
  const ModelData_Layer        aFirst ("First");
  const ModelData_Layer        aSecond ("Second");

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

TEST (ModelData_BRepRepresentation, SubshapeLayersDoNotKeepTheirLayerAlive)
{
  // A layer that holds a part whose own face is on it would otherwise never be freed.
  const TopoDS_Vertex          aVertex = MakeVertex (0.0);
  ModelData_Part               aPart (ModelData_BRepRepresentation (aVertex), "Bolt");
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

// Meshing parameters.

TEST (ModelAlgo_BRepMesherParameters, DefaultsAndSetters)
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

} // namespace
