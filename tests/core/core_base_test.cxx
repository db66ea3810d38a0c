// Copyright (c) QuorinXDE developers.

#include <Base_Allocation.hxx>
#include <Base_Handle.hxx>
#include <Base_Helper.hxx>
#include <Base_OCCHelper.hxx>
#include <ModelData_ElementTarget.hxx>
#include <ModelData_Part.hxx>
#include <QuorinHash.hxx>

#include <BRep_Builder.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Trsf.hxx>

#include <TopLoc_Location.hxx>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace quorin;
using namespace quorin::internal;

namespace {

// Handles.

//! Records its own destruction.
class CountedProbe : public Base_SharedObject
{
public:
  explicit CountedProbe (bool& theDestroyed) : myDestroyed (theDestroyed) {}
  ~CountedProbe() override { myDestroyed = true; }

private:
  bool& myDestroyed;
};

TEST (BaseHandle, CopiesShareAndTheLastHandleDeletes)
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

TEST (BaseHandle, ResetAndSelfAssignmentKeepCountsRight)
{
  bool               isFirstDestroyed  = false;
  bool               isSecondDestroyed = false;
  Base_Handle        aHandle (new CountedProbe (isFirstDestroyed));
  const Base_Handle& anAlias = aHandle;
  aHandle                    = anAlias;
  EXPECT_FALSE (isFirstDestroyed);
  EXPECT_EQ (aHandle.get()->RefCount(), 1u);

  aHandle.reset (new CountedProbe (isSecondDestroyed));
  EXPECT_TRUE (isFirstDestroyed);
  aHandle.reset();
  EXPECT_TRUE (isSecondDestroyed);
  EXPECT_TRUE (aHandle.IsNull());
}

TEST (BaseHandle, HashAndEqualityFollowIdentity)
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

// Allocation.

TEST (BaseAllocation, ZeroBytesGiveUniqueBlocksAndNullIsAccepted)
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

TEST (BaseAllocation, BlocksAreUsableAndImpossibleRequestsGiveNull)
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

// Open CASCADE helpers and the once-only set-up.

TEST (Base_OCCHelper, IdentityLocationIsOneIdentityObject)
{
  EXPECT_TRUE (Base_OCCHelper::IdentityLocation().IsIdentity());
  EXPECT_EQ (&Base_OCCHelper::IdentityLocation(), &Base_OCCHelper::IdentityLocation());
}

//! A location of its own: a translation along x by theOffset.
TopLoc_Location Translation (double theOffset)
{
  gp_Trsf aTrsf;
  aTrsf.SetTranslation (gp_Vec (theOffset, 0.0, 0.0));
  return TopLoc_Location (new TopLoc_Datum3D (aTrsf));
}

// The shape hash reads only the innermost placements of a deep chain: two occurrences told
// apart only by their outermost placement hash alike, yet stay two keys, and the same chain
// composed again is found.
TEST (QuorinHash, OccurrencesApartOnlyFarOutAreTwoKeys)
{
  BRep_Builder  aBuilder;
  TopoDS_Vertex aVertex;
  aBuilder.MakeVertex (aVertex, gp_Pnt(), 1.0e-7);
  TopLoc_Location anInner;
  for (int aLevel = 1; aLevel <= 200; ++aLevel)
  {
    anInner = anInner * Translation (aLevel);
  }
  const TopLoc_Location aFarOut = Translation (1000.0);
  const TopoDS_Shape    aFirst  = aVertex.Located (aFarOut * anInner);
  const TopoDS_Shape    aSecond = aVertex.Located (Translation (2000.0) * anInner);
  // The same placements composed again: an equal location in a chain of its own.
  const TopoDS_Shape aFirstAgain = aVertex.Located (aFarOut * anInner);

  using ShapeSet = std::unordered_set<TopoDS_Shape, QuorinHash<TopoDS_Shape>, QuorinEqual<TopoDS_Shape>>;
  ASSERT_EQ (QuorinHash<TopoDS_Shape>() (aFirst), QuorinHash<TopoDS_Shape>() (aSecond))
    << "the case shown here needs them to collide";
  ShapeSet aSet {aFirst, aSecond};
  EXPECT_EQ (aSet.size(), 2u);
  EXPECT_EQ (QuorinHash<TopoDS_Shape>() (aFirstAgain), QuorinHash<TopoDS_Shape>() (aFirst));
  ASSERT_EQ (aSet.count (aFirstAgain), 1u);
  EXPECT_TRUE (aSet.find (aFirstAgain)->Location().IsEqual (aFirst.Location()));
  EXPECT_EQ (aSet.count (aVertex.Located (Translation (3000.0) * anInner)), 0u);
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

TEST (Base_Helper, InitStaticIsIdempotentAndCountsEveryCall)
{
  const std::string aStyle = GTEST_FLAG_GET (death_test_style);
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (CheckInitStaticInFreshProcess(), ::testing::ExitedWithCode (0), "");
  GTEST_FLAG_SET (death_test_style, aStyle);
}

} // namespace
