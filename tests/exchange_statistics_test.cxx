// Copyright (c) QuorinXDE developers.

// Exchange_Statistics of small models built here: distinct elements counted once, shared ones
// expanded at each of their uses.

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Model.hxx>

#include <Exchange_Statistics.hxx>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::test;

namespace {

struct StatisticsCase
{
  std::string                      myWhat;
  std::function<ModelData_Model()> myModel;
  Exchange_Statistics              myExpected;
};

void PrintTo (const StatisticsCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myWhat;
}

Exchange_Statistics Counts (size_t   theAssemblies,
                            size_t   theInstances,
                            size_t   theParts,
                            size_t   theLayers,
                            size_t   theColored,
                            size_t   theNamedSubshapes,
                            uint64_t theOccurrences,
                            uint64_t thePartOccurrences)
{
  Exchange_Statistics aCounts;
  aCounts.myAssemblies      = theAssemblies;
  aCounts.myInstances       = theInstances;
  aCounts.myParts           = theParts;
  aCounts.myLayers          = theLayers;
  aCounts.myColoredElements = theColored;
  aCounts.myNamedSubshapes  = theNamedSubshapes;
  aCounts.myOccurrences     = theOccurrences;
  aCounts.myPartOccurrences = thePartOccurrences;
  return aCounts;
}

std::vector<StatisticsCase> StatisticsCases()
{
  return {
    {"Empty", [] { return ModelData_Model(); }, Counts (0, 0, 0, 0, 0, 0, 0, 0)},
    {"SmallModel", [] { return SmallModel().myModel; }, Counts (1, 2, 1, 2, 1, 1, 2, 2)},
    {"FourBoxes", [] { return PlacedBoxes (4); }, Counts (1, 4, 1, 0, 1, 0, 4, 4)},
    // Three uses of an assembly of two: its instances and parts counted once, expanded thrice.
    {"SharedAssembly",
     [] {
       const ModelData_Part aPart = NewBoxPart ("Bolt");
       ModelData_Assembly   aPair ("Pair");
       AddInstance (aPair, aPart);
       AddInstance (aPair, aPart, Shifted (20.0));
       ModelData_Assembly aRack ("Rack");
       for (int anIndex = 0; anIndex < 3; ++anIndex)
       {
         AddInstance (aRack, aPair, Shifted (50.0 * anIndex));
       }
       ModelData_Model aModel;
       aModel.AddRoot (aRack);
       return aModel;
     },
     Counts (2, 5, 1, 0, 0, 0, 9, 6)},
    {"PartRootTwice",
     [] {
       const ModelData_Part aPart = NewBoxPart ("Alone");
       ModelData_Model      aModel;
       aModel.AddRoot (aPart);
       aModel.AddRoot (aPart);
       return aModel;
     },
     Counts (0, 0, 1, 0, 0, 0, 0, 2)},
  };
}

class Statistics : public ::testing::TestWithParam<StatisticsCase>
{
};

TEST_P (Statistics, CountsDistinctAndExpanded)
{
  const Exchange_Statistics  aCounts    = Exchange_Statistics::Count (GetParam().myModel());
  const Exchange_Statistics& anExpected = GetParam().myExpected;
  EXPECT_EQ (aCounts.myAssemblies, anExpected.myAssemblies);
  EXPECT_EQ (aCounts.myInstances, anExpected.myInstances);
  EXPECT_EQ (aCounts.myParts, anExpected.myParts);
  EXPECT_EQ (aCounts.myLayers, anExpected.myLayers);
  EXPECT_EQ (aCounts.myColoredElements, anExpected.myColoredElements);
  EXPECT_EQ (aCounts.myNamedSubshapes, anExpected.myNamedSubshapes);
  EXPECT_EQ (aCounts.myColoredSubshapes, anExpected.myColoredSubshapes);
  EXPECT_EQ (aCounts.myOccurrences, anExpected.myOccurrences);
  EXPECT_EQ (aCounts.myPartOccurrences, anExpected.myPartOccurrences);
}

INSTANTIATE_TEST_SUITE_P (Models, Statistics, ::testing::ValuesIn (StatisticsCases()), CaseName());

} // namespace
