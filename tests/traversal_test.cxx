// Copyright (c) QuorinXDE developers.

#include <BaseXDE_DocumentVisitorApplier.hxx>
#include <BaseXDE_HShape.hxx>
#include <BaseXDE_LabelTable.hxx>

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_Document.hxx>
#include <QuorinTest_DocumentBuilder.hxx>

#include <TDF_Data.hxx>
#include <TDF_TagSource.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quorin::internal;
using namespace quorin::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

//! Records every call as "Operation label" and answers the enter calls as told.
class RecordingVisitor : public BaseXDE_DocumentVisitorApplier::ShapeVisitor
{
public:
  //! Decides an enter call; the default answers true to all of them.
  using Policy = std::function<bool (const std::string& theOperation, const std::string& theLabel)>;

  // A null policy becomes an empty std::function. Enter tests for that before calling, because
  // calling an empty one throws std::bad_function_call.
  explicit RecordingVisitor (Policy thePolicy = nullptr) : myPolicy (std::move (thePolicy)) {}

  const std::vector<std::string>& Calls() const { return myCalls; }

  void VisitPart (const TDF_Label& theLabel) override { Record ("Part", theLabel); }
  bool VisitEnterAssembly (const TDF_Label& theLabel) override { return Enter ("EnterAssembly", theLabel); }
  void VisitLeaveAssembly (const TDF_Label& theLabel) override { Record ("LeaveAssembly", theLabel); }
  bool VisitEnterComponent (const TDF_Label& theLabel) override { return Enter ("EnterComponent", theLabel); }
  void VisitLeaveComponent (const TDF_Label& theLabel) override { Record ("LeaveComponent", theLabel); }
  bool VisitEnterInstance (const TDF_Label& theLabel) override { return Enter ("EnterInstance", theLabel); }
  void VisitLeaveInstance (const TDF_Label& theLabel) override { Record ("LeaveInstance", theLabel); }

private:
  // The entry holds the name of the label, not the label itself, so two labels with the same name
  // can't be told apart in the list. The test documents therefore name their labels differently.
  void Record (const char* theOperation, const TDF_Label& theLabel)
  {
    myCalls.push_back (std::string (theOperation) + " " + LabelName (theLabel));
  }

  bool Enter (const char* theOperation, const TDF_Label& theLabel)
  {
    // Recording comes before the answer, so a refused enter call still shows up in the list. The
    // refusal cases count on this: refusing "EnterAssembly R" still leaves that entry as the first
    // call.
    Record (theOperation, theLabel);
    // The policy gets the operation and the label name as two separate strings, without the space
    // that joins them in the recorded entry.
    return !myPolicy || myPolicy (theOperation, LabelName (theLabel));
  }

private:
  Policy                   myPolicy;
  std::vector<std::string> myCalls;
};

//! Root assembly R with components C1 (referring to part P) and C2 (referring to assembly S,
//! whose one component C3 refers to P).
class SharedPartDocument
{
public:
  SharedPartDocument()
  {
    P  = myDoc.Box ("P");
    S  = myDoc.Assembly ("S");
    C3 = myDoc.Component (S, P, Translation (0, 0, 5), "C3");
    R  = myDoc.Assembly ("R");
    C1 = myDoc.Component (R, P, TopLoc_Location(), "C1");
    C2 = myDoc.Component (R, S, Translation (10, 0, 0), "C2");
    myDoc.Update();
  }

  const opencascade::handle<TDocStd_Document>& Document() const { return myDoc.Document(); }
  DocumentBuilder&                             Builder() { return myDoc; }

  // These labels point into the data of myDoc, so they are usable only while this object lives.
  TDF_Label P, S, C3, R, C1, C2;

private:
  DocumentBuilder myDoc;
};

std::vector<std::string> WalkDocument (const opencascade::handle<TDocStd_Document>& theDoc,
                                       RecordingVisitor::Policy                     thePolicy = nullptr)
{
  RecordingVisitor aVisitor (std::move (thePolicy));
  // With false, roots on hidden layers are walked too. The hidden layer test calls Accept itself
  // to pass true.
  BaseXDE_DocumentVisitorApplier::Accept (aVisitor, theDoc, false);
  // The return type is a value, so the list is copied out before the local visitor is destroyed.
  return aVisitor.Calls();
}

TEST (DocumentVisitorApplier, WalksTheSharedPartExampleInDepthFirstOrder)
{
  const char* const THE_EXPECTED[] = {
    "EnterAssembly R",   "EnterComponent C1", "EnterInstance C1",  "Part P",
    "LeaveInstance C1",  "LeaveComponent C1", "EnterComponent C2", "EnterInstance C2",
    "EnterAssembly S",   "EnterComponent C3", "EnterInstance C3",  "Part P",
    "LeaveInstance C3",  "LeaveComponent C3", "LeaveAssembly S",   "LeaveInstance C2",
    "LeaveComponent C2", "LeaveAssembly R",
  };
  SharedPartDocument aDoc;
  EXPECT_THAT (WalkDocument (aDoc.Document()), ElementsAreArray (THE_EXPECTED));
}

//! Root assembly R with components A1 and A3 referring to assembly S and A2 referring to
//! assembly T; S has components S1 and S2, T has T1, all referring to part P. S is listed
//! while R is open and walked again after T was listed.
TEST (DocumentVisitorApplier, WalksASharedSubAssemblyAtEachUseWithItsOwnComponents)
{
  DocumentBuilder aDoc;
  const TDF_Label aP = aDoc.Box ("P");
  const TDF_Label aS = aDoc.Assembly ("S");
  aDoc.Component (aS, aP, TopLoc_Location(), "S1");
  aDoc.Component (aS, aP, Translation (1, 0, 0), "S2");
  const TDF_Label aT = aDoc.Assembly ("T");
  aDoc.Component (aT, aP, TopLoc_Location(), "T1");
  const TDF_Label aR = aDoc.Assembly ("R");
  aDoc.Component (aR, aS, TopLoc_Location(), "A1");
  aDoc.Component (aR, aT, Translation (0, 5, 0), "A2");
  aDoc.Component (aR, aS, Translation (0, 9, 0), "A3");
  aDoc.Update();
  std::vector<std::string> anExpected = {"EnterAssembly R"};
  const auto               aUse       = [&anExpected] (const std::string& theComponent, const std::string& theAssembly,
                                   const std::vector<std::string>& theParts) {
    for (const char* anOperation : {"EnterComponent ", "EnterInstance "})
    {
      anExpected.push_back (anOperation + theComponent);
    }
    anExpected.push_back ("EnterAssembly " + theAssembly);
    for (const std::string& aPart : theParts)
    {
      anExpected.insert (anExpected.end(), {"EnterComponent " + aPart, "EnterInstance " + aPart, "Part P",
                                            "LeaveInstance " + aPart, "LeaveComponent " + aPart});
    }
    anExpected.insert (anExpected.end(),
                                           {"LeaveAssembly " + theAssembly, "LeaveInstance " + theComponent, "LeaveComponent " + theComponent});
  };
  aUse ("A1", "S", {"S1", "S2"});
  aUse ("A2", "T", {"T1"});
  aUse ("A3", "S", {"S1", "S2"});
  anExpected.push_back ("LeaveAssembly R");
  EXPECT_THAT (WalkDocument (aDoc.Document()), ElementsAreArray (anExpected));
}

//! Labels to fill the table with before it is asked: a few, one past the first growth, and
//! many, which take several growths.
class LabelTableFill : public ::testing::TestWithParam<int>
{
};

TEST_P (LabelTableFill, KeepsEveryEntryAcrossGrowthAndFindsNoOther)
{
  const opencascade::handle<TDF_Data> aData = new TDF_Data();
  std::vector<TDF_Label>              aLabels;
  for (int anIndex = 0; anIndex < GetParam() + 10; ++anIndex)
  {
    aLabels.push_back (aData->Root().NewChild());
  }
  BaseXDE_LabelTable<int> aTable;
  for (int anIndex = 0; anIndex < GetParam(); ++anIndex)
  {
    const std::pair<int*, bool> aSlot = aTable.TryEmplace (aLabels[anIndex]);
    ASSERT_TRUE (aSlot.second);
    ASSERT_EQ (*aSlot.first, 0);
    *aSlot.first = anIndex + 1;
  }
  EXPECT_EQ (aTable.Size(), static_cast<size_t> (GetParam()));
  for (int anIndex = 0; anIndex < GetParam(); ++anIndex)
  {
    const std::pair<int*, bool> aSlot = aTable.TryEmplace (aLabels[anIndex]);
    EXPECT_FALSE (aSlot.second);
    EXPECT_EQ (*aSlot.first, anIndex + 1);
    ASSERT_NE (aTable.Find (aLabels[anIndex]), nullptr);
    EXPECT_EQ (*aTable.Find (aLabels[anIndex]), anIndex + 1);
  }
  for (size_t anIndex = static_cast<size_t> (GetParam()); anIndex < aLabels.size(); ++anIndex)
  {
    EXPECT_EQ (aTable.Find (aLabels[anIndex]), nullptr);
  }
  EXPECT_EQ (aTable.Size(), static_cast<size_t> (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (BaseXDE, LabelTableFill, ::testing::Values (0, 1, 9, 5000));

// One enter call to refuse, given by operation and label name, and the complete call list expected
// from the shared part document.
struct RefusalCase
{
  // Has to be spelled exactly as RecordingVisitor passes it to Enter; otherwise nothing is refused
  // and the full walk is recorded.
  const char*              myOperation;
  const char*              myLabel;
  std::vector<std::string> myExpected;
};

class DocumentVisitorRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P (DocumentVisitorRefusal, SkipsWhatWasRefusedAndStillLeavesIt)
{
  const RefusalCase& aCase = GetParam();
  SharedPartDocument aDoc;
  const auto         aRefuse = [&aCase] (const std::string& theOperation, const std::string& theLabel) {
    return !(theOperation == aCase.myOperation && theLabel == aCase.myLabel);
  };
  EXPECT_THAT (WalkDocument (aDoc.Document(), aRefuse), ElementsAreArray (aCase.myExpected));
}

INSTANTIATE_TEST_SUITE_P (
  EachEnterOperation,
  DocumentVisitorRefusal,
  ::testing::Values (RefusalCase {"EnterAssembly", "R", {"EnterAssembly R", "LeaveAssembly R"}},
                     RefusalCase {"EnterAssembly",
                                  "S",
                                  {"EnterAssembly R", "EnterComponent C1", "EnterInstance C1", "Part P", "LeaveInstance C1",
                                   "LeaveComponent C1", "EnterComponent C2", "EnterInstance C2", "EnterAssembly S",
                                   "LeaveAssembly S", "LeaveInstance C2", "LeaveComponent C2", "LeaveAssembly R"}},
                     RefusalCase {"EnterComponent",
                                  "C2",
                                  {"EnterAssembly R", "EnterComponent C1", "EnterInstance C1", "Part P", "LeaveInstance C1",
                                   "LeaveComponent C1", "EnterComponent C2", "LeaveComponent C2", "LeaveAssembly R"}},
                     RefusalCase {"EnterInstance",
                                  "C1",
                                  {"EnterAssembly R", "EnterComponent C1", "EnterInstance C1", "LeaveInstance C1",
                                   "LeaveComponent C1", "EnterComponent C2", "EnterInstance C2", "EnterAssembly S",
                                   "EnterComponent C3", "EnterInstance C3", "Part P", "LeaveInstance C3", "LeaveComponent C3",
                                   "LeaveAssembly S", "LeaveInstance C2", "LeaveComponent C2", "LeaveAssembly R"}}));

TEST (DocumentVisitorApplier, ReportsPartRootsInRootOrder)
{
  DocumentBuilder aDoc;
  aDoc.Box ("first");
  aDoc.Box ("second");
  EXPECT_THAT (WalkDocument (aDoc.Document()), ElementsAre ("Part first", "Part second"));
}

TEST (DocumentVisitorApplier, EntersAndLeavesAnEmptyAssembly)
{
  DocumentBuilder aDoc;
  aDoc.Assembly ("empty");
  EXPECT_THAT (WalkDocument (aDoc.Document()), ElementsAre ("EnterAssembly empty", "LeaveAssembly empty"));
}

TEST (DocumentVisitorApplier, VisitsOnlyTheChildrenOfAnAssemblyThatAreComponents)
{
  DocumentBuilder aDoc;
  const TDF_Label anAssembly = aDoc.Assembly ("A");
  aDoc.Name (TDF_TagSource::NewChild (anAssembly), "note");
  aDoc.Component (anAssembly, aDoc.Box ("P"), TopLoc_Location(), "C1");
  aDoc.Refer (aDoc.Name (TDF_TagSource::NewChild (anAssembly), "C2"), aDoc.Box ("Q"));
  aDoc.Update();
  EXPECT_THAT (WalkDocument (aDoc.Document()),
               ElementsAre ("EnterAssembly A", "EnterComponent C1", "EnterInstance C1", "Part P", "LeaveInstance C1",
                            "LeaveComponent C1", "EnterComponent C2", "EnterInstance C2", "Part Q", "LeaveInstance C2",
                            "LeaveComponent C2", "LeaveAssembly A"));
}

TEST (DocumentVisitorApplier, ReportsARootReferenceAsAnInstanceOnly)
{
  DocumentBuilder aDoc;
  aDoc.Reference (aDoc.Box ("P"), Translation (1, 2, 3), "root");
  EXPECT_THAT (WalkDocument (aDoc.Document()), ElementsAre ("EnterInstance root", "Part P", "LeaveInstance root"));
}

TEST (DocumentVisitorApplier, SkipsRootsOnHiddenLayersWhenAskedTo)
{
  DocumentBuilder aDoc;
  aDoc.OnLayer (aDoc.Box ("hidden"), aDoc.Layer ("off", false));
  aDoc.OnLayer (aDoc.Box ("shown"), aDoc.Layer ("on", true));

  RecordingVisitor aVisibleOnly;
  BaseXDE_DocumentVisitorApplier::Accept (aVisibleOnly, aDoc.Document(), true);
  EXPECT_THAT (aVisibleOnly.Calls(), ElementsAre ("Part shown"));
  EXPECT_THAT (WalkDocument (aDoc.Document()), ElementsAre ("Part hidden", "Part shown"));
}

TEST (DocumentVisitorApplier, WalksALabelAndASequenceOfLabels)
{
  SharedPartDocument aDoc;
  RecordingVisitor   aOneLabel;
  BaseXDE_DocumentVisitorApplier::Accept (aOneLabel, aDoc.S);
  EXPECT_THAT (aOneLabel.Calls(), ElementsAre ("EnterAssembly S", "EnterComponent C3", "EnterInstance C3", "Part P",
                                               "LeaveInstance C3", "LeaveComponent C3", "LeaveAssembly S"));

  NCollection_Sequence<TDF_Label> aLabels;
  aLabels.Append (aDoc.P);
  aLabels.Append (aDoc.C1);
  RecordingVisitor aSequence;
  BaseXDE_DocumentVisitorApplier::Accept (aSequence, aLabels);
  EXPECT_THAT (aSequence.Calls(), ElementsAre ("Part P", "EnterInstance C1", "Part P", "LeaveInstance C1"));
}

TEST (DocumentVisitorApplier, NullDocumentGivesNoCall)
{
  EXPECT_TRUE (WalkDocument (opencascade::handle<TDocStd_Document>()).empty());
}

//! Every enter call is closed by its leave call on the same label, in nesting order.
bool IsBalanced (const std::vector<std::string>& theCalls)
{
  // Used as a stack of the enter calls not yet left, the innermost last.
  std::vector<std::string> anOpen;
  for (const std::string& aCall : theCalls)
  {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "Part" entries match neither prefix and are passed over.
    if (aCall.rfind ("Enter", 0) == 0)
    {
      // "Enter" and "Leave" both have five letters, so the rest is the kind and the label:
      // "EnterAssembly R" leaves "Assembly R", which "LeaveInstance R" would not match.
      anOpen.push_back (aCall.substr (5));
    }
    else if (aCall.rfind ("Leave", 0) == 0)
    {
      // The empty test must come first, since back() on an empty vector is undefined.
      if (anOpen.empty() || anOpen.back() != aCall.substr (5))
      {
        return false;
      }
      anOpen.pop_back();
    }
  }
  return anOpen.empty();
}

TEST (DocumentVisitorApplier, StopsAtAnAssemblyThatContainsItself)
{
  DocumentBuilder aDoc;
  const TDF_Label anA = aDoc.Assembly ("A");
  aDoc.Component (anA, anA, Translation (1, 0, 0), "C2");
  const TDF_Label aRoot = aDoc.Assembly ("R");
  aDoc.Component (aRoot, anA, TopLoc_Location(), "C1");

  const std::vector<std::string> aCalls = WalkDocument (aDoc.Document());
  EXPECT_THAT (aCalls,
               ElementsAre ("EnterAssembly R", "EnterComponent C1", "EnterInstance C1", "EnterAssembly A", "EnterComponent C2",
                            "EnterInstance C2", "EnterAssembly A", "LeaveAssembly A", "LeaveInstance C2", "LeaveComponent C2",
                            "LeaveAssembly A", "LeaveInstance C1", "LeaveComponent C1", "LeaveAssembly R"));
  EXPECT_TRUE (IsBalanced (aCalls));
}

TEST (DocumentVisitorApplier, StopsAtReferencesThatReferToEachOther)
{
  DocumentBuilder aDoc;
  const TDF_Label aFirst  = aDoc.Reference (aDoc.Box ("P"), TopLoc_Location(), "X");
  const TDF_Label aSecond = aDoc.Reference (aFirst, TopLoc_Location(), "Y");
  aDoc.Refer (aFirst, aSecond);

  RecordingVisitor aVisitor;
  BaseXDE_DocumentVisitorApplier::Accept (aVisitor, aFirst);
  EXPECT_THAT (aVisitor.Calls(), ElementsAre ("EnterInstance X", "EnterInstance Y", "EnterInstance X", "LeaveInstance X",
                                              "LeaveInstance Y", "LeaveInstance X"));
  EXPECT_TRUE (IsBalanced (aVisitor.Calls()));
}

// Shape handle classes.

struct ClassificationCase
{
  const char* myWhat;
  // A plain function pointer, which lambdas without captures convert to. It takes the document as
  // non-const because some cases add a label through Builder() when they are picked.
  TDF_Label (*myPick) (SharedPartDocument& theDoc);
  const char* myTypeName;
};

class ShapeFactoryClassification : public ::testing::TestWithParam<ClassificationCase>
{
};

TEST_P (ShapeFactoryClassification, GivesTheClassOfTheLabelsRole)
{
  SharedPartDocument                        aDoc;
  const TDF_Label                           aLabel = GetParam().myPick (aDoc);
  const opencascade::handle<BaseXDE_HShape> aShape = BaseXDE_HShapeFactory::New (aLabel);
  ASSERT_FALSE (aShape.IsNull());
  EXPECT_STREQ (aShape->DynamicType()->Name(), GetParam().myTypeName);
  EXPECT_TRUE (aShape->IsKind (STANDARD_TYPE (BaseXDE_HShape)));
  EXPECT_EQ (aShape->Label(), aLabel);
}

INSTANTIATE_TEST_SUITE_P (
  LabelRoles,
  ShapeFactoryClassification,
  ::testing::Values (
    ClassificationCase {"root assembly", [] (SharedPartDocument& theDoc) { return theDoc.R; }, "BaseXDE_HAssembly"},
    ClassificationCase {"component", [] (SharedPartDocument& theDoc) { return theDoc.C2; }, "BaseXDE_HInstance"},
    ClassificationCase {"referred part", [] (SharedPartDocument& theDoc) { return theDoc.P; }, "BaseXDE_HPart"},
    ClassificationCase {"referred assembly", [] (SharedPartDocument& theDoc) { return theDoc.S; }, "BaseXDE_HAssembly"},
    ClassificationCase {"face sub-shape", [] (SharedPartDocument& theDoc) { return theDoc.Builder().Face (theDoc.P, 1); },
                        "BaseXDE_HPart"},
    ClassificationCase {"layer", [] (SharedPartDocument& theDoc) { return theDoc.Builder().Layer ("L"); }, "BaseXDE_HPart"},
    ClassificationCase {"colour",
                        [] (SharedPartDocument& theDoc) { return theDoc.Builder().Colors()->AddColor (Srgb (1, 0, 0)); },
                        "BaseXDE_HPart"}),
  CaseName());

struct TypeCase
{
  opencascade::handle<Standard_Type> (*myType)();
  const char* myName;
  opencascade::handle<Standard_Type> (*myParent)();
  size_t mySize;
};

class ShapeHandleTypes : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P (ShapeHandleTypes, AreRegisteredUnderTheirNamesAndParents)
{
  const TypeCase&                          aCase = GetParam();
  const opencascade::handle<Standard_Type> aType = aCase.myType();
  EXPECT_STREQ (aType->Name(), aCase.myName);
  EXPECT_EQ (aType->Parent(), aCase.myParent());
  EXPECT_EQ (aType->Size(), aCase.mySize);
}

INSTANTIATE_TEST_SUITE_P (
  FourClasses,
  ShapeHandleTypes,
  ::testing::Values (TypeCase {[] { return STANDARD_TYPE (BaseXDE_HShape); }, "BaseXDE_HShape",
                               [] { return STANDARD_TYPE (Standard_Transient); }, sizeof (BaseXDE_HShape)},
                     TypeCase {[] { return STANDARD_TYPE (BaseXDE_HPart); }, "BaseXDE_HPart",
                               [] { return STANDARD_TYPE (BaseXDE_HShape); }, sizeof (BaseXDE_HPart)},
                     TypeCase {[] { return STANDARD_TYPE (BaseXDE_HAssembly); }, "BaseXDE_HAssembly",
                               [] { return STANDARD_TYPE (BaseXDE_HShape); }, sizeof (BaseXDE_HAssembly)},
                     TypeCase {[] { return STANDARD_TYPE (BaseXDE_HInstance); }, "BaseXDE_HInstance",
                               [] { return STANDARD_TYPE (BaseXDE_HShape); }, sizeof (BaseXDE_HInstance)}));

} // namespace
