// Copyright (c) QuorinXDE developers.

#include <Base_Handle.hxx>
#include <ModelData_Assembly.hxx>
#include <ModelData_ElementTarget.hxx>
#include <ModelData_Instance.hxx>
#include <ModelData_Model.hxx>
#include <ModelData_Part.hxx>
#include <ModelG_ModelBuilder.hxx>

#include <QuorinTest_Printers.hxx>

#include <TCollection_ExtendedString.hxx>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

using namespace quorin;
using namespace quorin::internal;

namespace {

// Element targets and model builders.

TEST (ModelData_ElementTarget, CarriesTheElementWithOpenCascadeTypeInfo)
{
  const ModelData_Part                          aPart ("P");
  const opencascade::handle<Standard_Transient> aTarget = new ModelData_ElementTarget (aPart);
  EXPECT_STREQ (aTarget->DynamicType()->Name(), "ModelData_ElementTarget");
  EXPECT_TRUE (aTarget->IsKind (STANDARD_TYPE (Standard_Transient)));
  const opencascade::handle<ModelData_ElementTarget> aBack = opencascade::handle<ModelData_ElementTarget>::DownCast (aTarget);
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
    const auto        anEntry  = myNumbers.emplace (theElement.BaseHandle(), myNumbers.size() + 1);
    const bool        isKnown  = !anEntry.second;
    const size_t      aNumber  = anEntry.first->second;
    const char* const aKinds[] = {"P", "A", "I", "-"};
    theText +=
      std::string (aKinds[theElement.ElementType()]) + "#" + std::to_string (aNumber) + "'" + theElement.Name().ToUTF8() + "'";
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
  enum Target
  {
    NewElement,
    NullTarget,
    WrongKind,
    Again
  };

  bool                  myIsEnter;
  ModelData_ElementType myKind;
  Target                myTarget;
  std::string           myName; //!< name of a new element, or of the one entered again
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
  return BuilderStep {true, theKind, BuilderStep::NewElement, theName, true};
}

BuilderStep EnterAgain (ModelData_ElementType theKind, const std::string& theName)
{
  return BuilderStep {true, theKind, BuilderStep::Again, theName, true};
}

BuilderStep EnterNull (ModelData_ElementType theKind)
{
  return BuilderStep {true, theKind, BuilderStep::NullTarget, "", true};
}

BuilderStep EnterWrongKind (ModelData_ElementType theKind)
{
  return BuilderStep {true, theKind, BuilderStep::WrongKind, "wrong", true};
}

BuilderStep Leave (ModelData_ElementType theKind)
{
  return BuilderStep {false, theKind, BuilderStep::NewElement, "", true};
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

  ModelData_SceneGraphElement Element (const std::string& theName) const { return myTargets.at (theName)->Element(); }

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
      case BuilderStep::WrongKind: aTarget = NewTarget (theStep.myKind == P ? A : P, theStep.myName); break;
      case BuilderStep::Again: aTarget = myTargets.at (theStep.myName); break;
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
    const TCollection_ExtendedString             aName (theName.c_str());
    opencascade::handle<ModelData_ElementTarget> aTarget = theKind == P ? myBuilder.NewPartTarget (aName)
                                                         : theKind == A ? myBuilder.NewAssemblyTarget (aName)
                                                                        : myBuilder.NewInstanceTarget (aName);
    myTargets[theName]                                   = aTarget;
    return aTarget;
  }

  std::map<std::string, opencascade::handle<ModelData_ElementTarget>> myTargets;
};

TEST (ModelG_ModelBuilder, NewTargetsCarryNewNamedElementsThatAreNotPlaced)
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

TEST (ModelG_BaseBuilder, PlacesRootsInstancesAndReferences)
{
  BuilderScript aScript;
  aScript.Run ({Enter (P, "Loose"), Leave (P), Enter (A, "Root"), Enter (I, "i1"), Enter (P, "Bolt"), Leave (P), Leave (I),
                Enter (I, "i2"), Enter (A, "Sub"), Enter (I, "j"), Enter (P, "Nut"), Leave (P), Leave (I), Leave (A), Leave (I),
                Leave (A)});
  EXPECT_TRUE (aScript.myBuilder.IsComplete());
  EXPECT_EQ (Dump (aScript.myModel), "P#1'Loose'\n"
                                     "A#2'Root'[I#3'i1'->P#4'Bolt' I#5'i2'->A#6'Sub'[I#7'j'->P#8'Nut']]\n");
}

TEST (ModelG_BaseBuilder, EnteringAgainAttachesTheSameElementWithoutCopyingIt)
{
  BuilderScript aScript;
  aScript.Run ({Enter (A, "Root"),
                Enter (I, "i1"),
                Enter (A, "Sub"),
                Enter (I, "j"),
                Enter (P, "Bolt"),
                Leave (P),
                Leave (I),
                Leave (A),
                Leave (I),
                Enter (I, "i2"),
                EnterAgain (A, "Sub"),
                EnterAgain (I, "j").Rejected(),
                EnterAgain (P, "Bolt").Rejected(),
                Leave (P),
                Leave (I),
                Leave (A),
                Leave (I),
                Enter (I, "i3"),
                EnterAgain (P, "Bolt"),
                Leave (P),
                Leave (I),
                Leave (A),
                EnterAgain (P, "Bolt"),
                Leave (P)});
  EXPECT_TRUE (aScript.myBuilder.IsComplete());
  EXPECT_EQ (Dump (aScript.myModel), "A#1'Root'[I#2'i1'->A#3'Sub'[I#4'j'->P#5'Bolt'] I#6'i2'->A#3'Sub' I#7'i3'->P#5'Bolt']\n"
                                     "P#5'Bolt'\n");
  EXPECT_EQ (ModelData_Assembly::DownCast (aScript.Element ("Sub")).NumberOfInstances(), 1u);
}

TEST (ModelG_BaseBuilder, NewAssemblyEnteredAgainEmptyStillTakesInstances)
{
  BuilderScript aScript;
  aScript.Run ({Enter (A, "Root"), Leave (A), EnterAgain (A, "Root"), Enter (I, "i"), Leave (I), Leave (A)});
  EXPECT_EQ (Dump (aScript.myModel), "A#1'Root'[I#2'i'->()]\nA#1'Root'\n");
}

struct MisuseCase
{
  const char*              myName;
  std::vector<BuilderStep> mySetup;  //!< legal steps after Root (holding i0 -> Sub[j0 -> P0]) is opened
  std::vector<BuilderStep> myMisuse; //!< steps that must leave the model as it was
};

void PrintTo (const MisuseCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myName;
}

class BuilderMisuse : public ::testing::TestWithParam<MisuseCase>
{
};

TEST_P (BuilderMisuse, LeavesTheModelAsItWas)
{
  BuilderScript aScript;
  aScript.Run ({Enter (A, "Root"), Enter (I, "i0"), Enter (A, "Sub"), Enter (I, "j0"), Enter (P, "P0"), Leave (P), Leave (I),
                Leave (A), Leave (I)});
  aScript.Run (GetParam().mySetup);
  const std::string aBefore = Dump (aScript.myModel);
  const size_t      aDepth  = aScript.myBuilder.Depth();

  aScript.Run (GetParam().myMisuse);
  EXPECT_EQ (Dump (aScript.myModel), aBefore);
  EXPECT_EQ (aScript.myBuilder.Depth(), aDepth) << "each rejected enter opened a frame its leave closed";
}

INSTANTIATE_TEST_SUITE_P (
  ModelG,
  BuilderMisuse,
  ::testing::Values (
    MisuseCase {"PartUnderAssembly", {}, {Enter (P, "X").Rejected(), Leave (P)}},
    MisuseCase {"AssemblyUnderAssemblyTakesContentsUnreachably",
                {},
                {Enter (A, "X").Rejected(), Enter (I, "Y"), Enter (P, "Z"), Leave (P), Leave (I), Leave (A)}},
    MisuseCase {"AssemblyInsideItself", {Enter (I, "loop")}, {EnterAgain (A, "Root").Rejected(), Leave (A)}},
    MisuseCase {"InstanceUnderInstance", {Enter (I, "X")}, {Enter (I, "Y").Rejected(), Leave (I)}},
    MisuseCase {"InstanceUnderPart", {Enter (I, "X"), Enter (P, "Y")}, {Enter (I, "Z").Rejected(), Leave (I)}},
    MisuseCase {"AnythingUnderPart",
                {Enter (I, "X"), Enter (P, "Y")},
                {Enter (P, "Z").Rejected(), Leave (P), Enter (A, "W").Rejected(), Leave (A)}},
    MisuseCase {"SecondReferenceOfAnInstance",
                {Enter (I, "X"), Enter (P, "Y"), Leave (P)},
                {Enter (P, "Z").Rejected(), Leave (P), Enter (A, "W").Rejected(), Leave (A)}},
    MisuseCase {"NullTargetAndItsContents", {}, {EnterNull (I).Rejected(), Enter (P, "Z").Rejected(), Leave (P), Leave (I)}},
    MisuseCase {"NullTargetAtTheTop", {Leave (A)}, {EnterNull (A).Rejected(), Enter (I, "Z").Rejected(), Leave (I), Leave (A)}},
    MisuseCase {"WrongKindOfElement", {}, {EnterWrongKind (I).Rejected(), Enter (P, "Z").Rejected(), Leave (P), Leave (I)}},
    MisuseCase {"WrongKindAtTheTop",
                {Leave (A)},
                {EnterWrongKind (A).Rejected(), Leave (A), EnterWrongKind (P).Rejected(), Leave (P)}},
    MisuseCase {"InstanceEnteredAgainWithItsReference",
                {EnterAgain (I, "j0")},
                {EnterAgain (P, "P0").Rejected(), Leave (P), Enter (P, "Z").Rejected(), Leave (P)}},
    MisuseCase {"AssemblyEnteredAgainWithItsInstances",
                {Enter (I, "X"), EnterAgain (A, "Sub")},
                {Enter (I, "Y").Rejected(), Enter (P, "Z"), Leave (P), Leave (I)}},
    MisuseCase {"RejectedAssemblyEnteredAgainKeepsItsInstances",
                {},
                {EnterAgain (A, "Sub").Rejected(), Enter (I, "Y").Rejected(), Leave (I), Leave (A)}},
    MisuseCase {"LeaveOfTheWrongKind",
                {},
                {Leave (P).Rejected(), Leave (I).Rejected(), Enter (P, "X").Rejected(), Leave (A).Rejected(), Leave (P)}},
    MisuseCase {"LeaveWithNothingOpen", {Leave (A)}, {Leave (A).Rejected(), Leave (I).Rejected(), Leave (P).Rejected()}}),
  [] (const ::testing::TestParamInfo<MisuseCase>& theInfo) { return std::string (theInfo.param.myName); });

} // namespace
