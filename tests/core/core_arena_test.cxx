// Copyright (c) QuorinXDE developers.

#include <Base_Arena.hxx>
#include <Base_Handle.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_BRepRepresentation.hxx>
#include <ModelData_ElementTarget.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_ModelImpl.hxx>
#include <ModelData_Part.hxx>
#include <ModelG_ModelBuilder.hxx>

#include <QuorinTest_Printers.hxx>

#include <BRep_Builder.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace quorin;
using namespace quorin::internal;

namespace {

// Objects made in an arena.

//! An arena that records its own destruction.
class WatchedArena : public Base_Arena
{
public:
  WatchedArena (bool& theDestroyed, size_t theFirstChunkSize) : Base_Arena (theFirstChunkSize), myDestroyed (theDestroyed) {}
  ~WatchedArena() override { myDestroyed = true; }

private:
  bool& myDestroyed;
};

//! An object of a chosen size that records its destruction and can be written all over.
class Payload : public Base_SharedObject
{
public:
  Payload (size_t theSize, size_t& theDestroyed) : myBytes (theSize, 0xA5), myDestroyed (theDestroyed) {}
  ~Payload() override { ++myDestroyed; }

  std::vector<unsigned char> myBytes;

private:
  size_t& myDestroyed;
};

//! A fixed-size object whose whole block is written, so that overlapping blocks show.
template <size_t theSize>
struct Block : public Base_SharedObject
{
  Block()
  {
    for (unsigned char& aByte : myBytes)
      aByte = static_cast<unsigned char> (theSize);
  }
  unsigned char myBytes[theSize];
};

class Throwing : public Base_SharedObject
{
public:
  Throwing() { throw std::runtime_error ("constructor"); }
};

TEST (Base_Arena, ObjectsKeepTheirArenaAliveAfterItsLastHandle)
{
  bool        isArenaDestroyed = false;
  size_t      aDestroyed       = 0;
  Base_Handle anArena (new WatchedArena (isArenaDestroyed, 256));
  Base_Arena& anArenaRef = *static_cast<Base_Arena*> (anArena.get());
  Base_Handle aFirst (new (anArenaRef) Payload (8, aDestroyed));
  Base_Handle aSecond (new (anArenaRef) Payload (8, aDestroyed));
  EXPECT_EQ (anArena.get()->RefCount(), 3u);

  anArena.reset();
  EXPECT_FALSE (isArenaDestroyed);
  EXPECT_EQ (static_cast<Payload*> (aFirst.get())->myBytes.size(), 8u);
  aFirst.reset();
  EXPECT_EQ (aDestroyed, 1u);
  EXPECT_FALSE (isArenaDestroyed);
  aSecond.reset();
  EXPECT_EQ (aDestroyed, 2u);
  EXPECT_TRUE (isArenaDestroyed);
}

TEST (Base_Arena, HeapAndArenaObjectsShareOneHandleType)
{
  size_t      aDestroyed = 0;
  Base_Handle anArena (new Base_Arena());
  {
    Base_Handle aHeap (new Payload (4, aDestroyed));
    Base_Handle anInArena (new (*static_cast<Base_Arena*> (anArena.get())) Payload (4, aDestroyed));
    EXPECT_EQ (anArena.get()->RefCount(), 2u);
  }
  EXPECT_EQ (aDestroyed, 2u);
  EXPECT_EQ (anArena.get()->RefCount(), 1u);
}

TEST (Base_Arena, ThrowingConstructorGivesBackItsReference)
{
  Base_Handle anArena (new Base_Arena());
  EXPECT_THROW (Base_Handle (new (*static_cast<Base_Arena*> (anArena.get())) Throwing()), std::runtime_error);
  EXPECT_EQ (anArena.get()->RefCount(), 1u);
}

//! Sizes of a first chunk; objects larger than the chunk get one of their own.
class ArenaChunks : public ::testing::TestWithParam<size_t>
{
};

TEST_P (ArenaChunks, BlocksAreAlignedDistinctAndWholeAcrossChunks)
{
  Base_Handle              anArena (new Base_Arena (GetParam()));
  Base_Arena&              anArenaRef = *static_cast<Base_Arena*> (anArena.get());
  std::vector<Base_Handle> anObjects;
  for (int anIndex = 0; anIndex < 2000; ++anIndex)
  {
    switch (anIndex % 3)
    {
      case 0: anObjects.emplace_back (new (anArenaRef) Block<1>()); break;
      case 1: anObjects.emplace_back (new (anArenaRef) Block<40>()); break;
      default: anObjects.emplace_back (new (anArenaRef) Block<5000>()); break;
    }
  }
  EXPECT_GE (anArenaRef.ReservedSize(), 2000u / 3u * 5000u);
  for (size_t anIndex = 0; anIndex < anObjects.size(); ++anIndex)
  {
    const auto anAddress = reinterpret_cast<std::uintptr_t> (anObjects[anIndex].get());
    EXPECT_EQ (anAddress % alignof (std::max_align_t), 0u);
    const unsigned char  anExpected = anIndex % 3 == 0 ? 1 : (anIndex % 3 == 1 ? 40 : static_cast<unsigned char> (5000));
    const unsigned char* aBytes     = anIndex % 3 == 0 ? static_cast<Block<1>*> (anObjects[anIndex].get())->myBytes
                                    : anIndex % 3 == 1 ? static_cast<Block<40>*> (anObjects[anIndex].get())->myBytes
                                                       : static_cast<Block<5000>*> (anObjects[anIndex].get())->myBytes;
    const size_t         aSize      = anIndex % 3 == 0 ? 1 : (anIndex % 3 == 1 ? 40 : 5000);
    for (size_t aByte = 0; aByte < aSize; ++aByte)
    {
      ASSERT_EQ (aBytes[aByte], anExpected) << "object " << anIndex;
    }
  }
  EXPECT_EQ (anArena.get()->RefCount(), 1u + anObjects.size());
}

INSTANTIATE_TEST_SUITE_P (Base, ArenaChunks, ::testing::Values (size_t (1), size_t (64), size_t (4096), size_t (16384)));

// Elements a builder makes in its model's arena.

TopoDS_Vertex MakeVertex (double theX)
{
  TopoDS_Vertex aVertex;
  BRep_Builder().MakeVertex (aVertex, gp_Pnt (theX, 0.0, 0.0), 1.0e-7);
  return aVertex;
}

//! A model of a root assembly holding one instance of a part with a representation, made as
//! a reader makes it.
struct BuiltModel
{
  BuiltModel()
  {
    ModelG_ModelBuilder                                aBuilder (myModel);
    const opencascade::handle<ModelData_ElementTarget> anAssembly = aBuilder.NewAssemblyTarget ("Frame");
    const opencascade::handle<ModelData_ElementTarget> anInstance = aBuilder.NewInstanceTarget ("frame-1");
    const opencascade::handle<ModelData_ElementTarget> aPart      = aBuilder.NewPartTarget ("Bolt");
    ModelData_BRepRepresentation                       aRep       = aBuilder.NewBRepRepresentation();
    aRep.Add (MakeVertex (1.0));
    myPart = ModelData_Part::DownCast (aPart->Element());
    myPart.AddRepresentation (aRep);
    aBuilder.VisitEnterAssembly (anAssembly, true);
    aBuilder.VisitEnterInstance (anInstance, true);
    aBuilder.VisitEnterPart (aPart, true);
    aBuilder.VisitLeavePart();
    aBuilder.VisitLeaveInstance();
    aBuilder.VisitLeaveAssembly();
    myArena = Base_Handle (&myModel.Impl()->ElementArena());
  }

  ModelData_Model myModel;
  ModelData_Part  myPart;
  Base_Handle     myArena;
};

TEST (ModelG_ModelBuilder, ElementsAndRepresentationsAreMadeInTheModelsArena)
{
  BuiltModel aBuilt;
  // The model, ours, and the assembly, instance, part and representation.
  EXPECT_EQ (aBuilt.myArena.get()->RefCount(), 6u);
  EXPECT_EQ (aBuilt.myModel.NumberOfRoots(), 1u);
}

TEST (ModelG_ModelBuilder, ElementsOutliveTheirModel)
{
  BuiltModel         aBuilt;
  ModelData_Assembly aRoot = ModelData_Assembly::DownCast (ModelData_Model::ElementIterator (aBuilt.myModel).Next());
  aBuilt.myModel           = ModelData_Model();
  ASSERT_FALSE (aRoot.IsNull());
  EXPECT_EQ (aRoot.Name(), Base_UTF16String ("Frame"));
  ASSERT_EQ (aRoot.NumberOfInstances(), 1u);
  EXPECT_EQ (aBuilt.myPart.BRepRepresentation().Get().Size(), 1u);

  aRoot = ModelData_Assembly();
  EXPECT_EQ (aBuilt.myArena.get()->RefCount(), 3u);
  aBuilt.myPart = ModelData_Part();
  EXPECT_EQ (aBuilt.myArena.get()->RefCount(), 1u);
}

TEST (ModelG_ModelBuilder, ElementsReleasedOnOtherThreadsFreeTheArenaOnce)
{
  for (int aRound = 0; aRound < 20; ++aRound)
  {
    BuiltModel aBuilt;
    aBuilt.myArena.reset();
    std::vector<ModelData_Part> aParts (8, aBuilt.myPart);
    aBuilt.myPart = ModelData_Part();
    std::vector<std::thread> aThreads;
    for (ModelData_Part& aPart : aParts)
    {
      aThreads.emplace_back ([&aPart] { aPart = ModelData_Part(); });
    }
    aBuilt.myModel = ModelData_Model();
    for (std::thread& aThread : aThreads)
    {
      aThread.join();
    }
  }
}

TEST (ModelG_ModelBuilder, TargetsOutliveTheirBuilderAndKeepTheirElements)
{
  ModelData_Model                              aModel;
  opencascade::handle<ModelData_ElementTarget> aFirst, aSecond;
  {
    ModelG_ModelBuilder aBuilder (aModel);
    aFirst  = aBuilder.NewPartTarget ("Bolt");
    aSecond = aBuilder.NewInstanceTarget ("bolt-1");
    // Targets dropped while the builder lives are no loss to the others.
    for (int anIndex = 0; anIndex < 1000; ++anIndex)
    {
      aBuilder.NewAssemblyTarget ("dropped");
    }
  }
  aModel = ModelData_Model();
  ASSERT_FALSE (aFirst->Element().IsNull());
  EXPECT_EQ (aFirst->Element().ElementType(), ModelData_ET_Part);
  EXPECT_EQ (aFirst->Element().Name(), Base_UTF16String ("Bolt"));
  aFirst.Nullify();
  EXPECT_EQ (aSecond->Element().ElementType(), ModelData_ET_Instance);
  EXPECT_EQ (aSecond->Element().Name(), Base_UTF16String ("bolt-1"));
}

TEST (ModelG_ModelBuilder, TargetsMadeOutsideABuilderAreOnTheHeap)
{
  const opencascade::handle<ModelData_ElementTarget> aTarget =
    new ModelData_ElementTarget (ModelData_Part (ModelData_BaseObject::initialized));
  EXPECT_EQ (aTarget->Element().ElementType(), ModelData_ET_Part);
  const opencascade::handle<ModelData_ElementTarget> aNull = new ModelData_ElementTarget (ModelData_SceneGraphElement());
  EXPECT_TRUE (aNull->Element().IsNull());
}

//! Depths of a chain of assemblies, each holding one instance of the next.
class ArenaChain : public ::testing::TestWithParam<size_t>
{
};

TEST_P (ArenaChain, DeepModelIsDestroyedWithoutRecursion)
{
  Base_Handle anArena;
  {
    ModelData_Model     aModel;
    ModelG_ModelBuilder aBuilder (aModel);
    for (size_t aLevel = 0; aLevel < GetParam(); ++aLevel)
    {
      aBuilder.VisitEnterAssembly (aBuilder.NewAssemblyTarget ("level"), true);
      aBuilder.VisitEnterInstance (aBuilder.NewInstanceTarget ("use"), true);
    }
    aBuilder.VisitEnterPart (aBuilder.NewPartTarget ("leaf"), true);
    aBuilder.VisitLeavePart();
    for (size_t aLevel = 0; aLevel < GetParam(); ++aLevel)
    {
      aBuilder.VisitLeaveInstance();
      aBuilder.VisitLeaveAssembly();
    }
    ASSERT_TRUE (aBuilder.IsComplete());
    anArena = Base_Handle (&aModel.Impl()->ElementArena());
    EXPECT_EQ (anArena.get()->RefCount(), 3u + 2u * GetParam());
  }
  EXPECT_EQ (anArena.get()->RefCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P (ModelG, ArenaChain, ::testing::Values (size_t (1), size_t (100000)));

} // namespace
