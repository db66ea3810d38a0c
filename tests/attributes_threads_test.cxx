// Copyright (c) QuorinXDE developers.

// An attribute query walks a large document in parts on the cores: what it finds must not
// depend on the number of threads, nor on which part happens to finish first. Run under
// ThreadSanitizer by `make test-tsan`, this also checks what the parts share.

#include <BaseXDE_DocModelImpl.hxx>
#include <BaseXDE_ShapeMaps.hxx>

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_SyntheticDocument.hxx>

#include <TCollection_AsciiString.hxx>
#include <TopAbs.hxx>

#include <tbb/task_arena.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace quorin::internal;
using namespace quorin::test;

namespace {

//! The maps of one query of all roots.
struct QueryMaps
{
  BaseXDE_ShapeColorMap myColors;
  BaseXDE_ShapeNameMap  myNames;
};

//! Queries all roots with at most theThreads threads.
QueryMaps Query (const BaseXDE_DocModelImpl& theHolder, int theThreads)
{
  QueryMaps       aMaps;
  tbb::task_arena anArena (theThreads);
  anArena.execute ([&theHolder, &aMaps] {
    theHolder.ShapeAttributes (aMaps.myColors, aMaps.myNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  });
  return aMaps;
}

std::string Describe (const Quantity_Color& theColor)
{
  std::ostringstream aText;
  aText << theColor.Red() << "," << theColor.Green() << "," << theColor.Blue();
  return aText.str();
}

std::string Describe (const TCollection_ExtendedString& theName)
{
  return TCollection_AsciiString (theName).ToCString();
}

//! Success when the maps hold the same located shapes, each with the same orientation and an
//! equal value; the first few differences are told.
template <typename Map>
::testing::AssertionResult HaveSameEntries (const Map& theExpected, const Map& theActual)
{
  std::ostringstream aFaults;
  int                aTold = 0;
  const auto         aTell = [&aFaults, &aTold] (const TopoDS_Shape& theShape, const std::string& theWhat) {
    if (aTold++ < 5)
    {
      aFaults << "a " << TopAbs::ShapeTypeToString (theShape.ShapeType()) << " " << theWhat << "; ";
    }
  };
  if (theExpected.size() != theActual.size())
  {
    aFaults << theActual.size() << " entries, expected " << theExpected.size() << "; ";
  }
  for (const auto& anEntry : theExpected)
  {
    const auto aFound = theActual.find (anEntry.first);
    if (aFound == theActual.end())
    {
      aTell (anEntry.first, "is missing");
    }
    else if (aFound->first.Orientation() != anEntry.first.Orientation())
    {
      aTell (anEntry.first, "has another orientation");
    }
    else if (Describe (aFound->second) != Describe (anEntry.second))
    {
      aTell (anEntry.first, "has " + Describe (aFound->second) + ", expected " + Describe (anEntry.second));
    }
  }
  const std::string aText = aFaults.str();
  return aText.empty() ? ::testing::AssertionSuccess() : (::testing::AssertionFailure() << aText);
}

struct ThreadsCase
{
  const char* myWhat;
  int         myThreads;
};

//! A synthetic document, made once for all the cases.
class AttributeThreads : public ::testing::TestWithParam<ThreadsCase>
{
public:
  static void SetUpTestSuite()
  {
    myHolder.reset (new BaseXDE_DocModelImpl());
    SyntheticParameters aParameters = SyntheticParameters::Small();
    // Enough styled occurrences that some fall in different parts of the walk.
    aParameters.mySHUOs = 12;
    BuildSyntheticDocument (myHolder->Document(), aParameters);
  }

  static void TearDownTestSuite() { myHolder.reset(); }

protected:
  static const BaseXDE_DocModelImpl& SmallDocument() { return *myHolder; }

private:
  static std::unique_ptr<BaseXDE_DocModelImpl> myHolder;
};

std::unique_ptr<BaseXDE_DocModelImpl> AttributeThreads::myHolder;

TEST_P (AttributeThreads, FindWhatOneThreadFinds)
{
  const QueryMaps anAlone = Query (SmallDocument(), 1);
  ASSERT_FALSE (anAlone.myColors.empty());
  ASSERT_FALSE (anAlone.myNames.empty());
  // Several queries, since which part finishes first changes from run to run.
  for (int aRun = 0; aRun < 3; ++aRun)
  {
    SCOPED_TRACE ("run " + std::to_string (aRun));
    const QueryMaps aShared = Query (SmallDocument(), GetParam().myThreads);
    EXPECT_TRUE (HaveSameEntries (anAlone.myColors, aShared.myColors));
    EXPECT_TRUE (HaveSameEntries (anAlone.myNames, aShared.myNames));
  }
}

INSTANTIATE_TEST_SUITE_P (Threads,
                          AttributeThreads,
                          ::testing::Values (ThreadsCase {"Two", 2},
                                             ThreadsCase {"Three", 3},
                                             ThreadsCase {"AsManyAsTheCores", tbb::task_arena::automatic}),
                          CaseName());

} // namespace
