// Copyright (c) QuorinXDE developers.

// A label whose named shape gives no shape (a builder opened on it and left without one) is
// a label without a shape to every query and walk: each answers on such a document exactly
// as on the same document where those labels hold no named shape at all.

#include <BaseXDE_DocModelImpl.hxx>
#include <BaseXDE_DocumentVisitorApplier.hxx>
#include <BaseXDE_ShapeMaps.hxx>
#include <ModelXDE_Converter.hxx>
#include <ModelXDE_ModelComparison.hxx>
#include <impl/BaseXDE_LabelQuery.hxx>

#include <ModelData_Model.hxx>

#include <QuorinTest_CaseName.hxx>
#include <QuorinTest_DocumentBuilder.hxx>
#include <QuorinTest_ModelDump.hxx>

#include <NCollection_Sequence.hxx>
#include <TDF_Tool.hxx>
#include <TNaming_Builder.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace quorin {
namespace test {
namespace {

using internal::BaseXDE_DocModelImpl;
using internal::BaseXDE_DocumentVisitorApplier;
using internal::BaseXDE_LabelQuery;

//! A label given a named shape without a shape, or no named shape at all.
void LeaveWithoutShape (const TDF_Label& theLabel, bool theWithEmptyNamedShape)
{
  if (theWithEmptyNamedShape)
  {
    TNaming_Builder aBuilder (theLabel);
  }
}

//! A document with three labels without a shape: a free one (a root but for its shape), one
//! that a component of the assembly refers to, and a sub-shape label of the part. The named
//! and coloured ones would record attributes for their shapes if they had any.
struct EmptyShapes
{
  explicit EmptyShapes (bool theWithEmptyNamedShapes)
  {
    myRoot = TDF_TagSource::NewChild (myDoc.Shapes()->Label());
    LeaveWithoutShape (myDoc.Color (myDoc.Name (myRoot, "empty root"), Srgb (0.0, 0.0, 1.0)), theWithEmptyNamedShapes);

    myReferred = TDF_TagSource::NewChild (myDoc.Shapes()->Label());
    LeaveWithoutShape (myDoc.Name (myReferred, "empty referred"), theWithEmptyNamedShapes);

    myPart     = myDoc.Color (myDoc.Box ("part"), Srgb (1.0, 0.0, 0.0));
    mySubshape = TDF_TagSource::NewChild (myPart);
    LeaveWithoutShape (myDoc.Color (myDoc.Name (mySubshape, "empty sub-shape"), Srgb (0.0, 1.0, 0.0)), theWithEmptyNamedShapes);

    myAssembly = myDoc.Assembly ("assembly");
    myDoc.Component (myAssembly, myPart);
    myComponent = myDoc.Component (myAssembly, myPart, TopLoc_Location(), "to the empty one");
    myDoc.Update();
    // The shape tool refuses a component of a label without a shape, and its update of the
    // assemblies crashes on one that refers to an empty named shape: the reference is made
    // afterwards, the way a file can hold it.
    myDoc.Refer (myComponent, myReferred);
  }

  DocumentBuilder myDoc;
  TDF_Label       myRoot;
  TDF_Label       myReferred;
  TDF_Label       myPart;
  TDF_Label       mySubshape;
  TDF_Label       myAssembly;
  TDF_Label       myComponent;
};

std::string Entry (const TDF_Label& theLabel)
{
  TCollection_AsciiString anEntry;
  TDF_Tool::Entry (theLabel, anEntry);
  return anEntry.ToCString();
}

//! Writes each call of the document walk.
class TracingVisitor : public BaseXDE_DocumentVisitorApplier::ShapeVisitor
{
public:
  void VisitPart (const TDF_Label& theLabel) override { myTrace << "part " << Entry (theLabel) << "\n"; }
  bool VisitEnterAssembly (const TDF_Label& theLabel) override
  {
    myTrace << "assembly " << Entry (theLabel) << "\n";
    return true;
  }
  void VisitLeaveAssembly (const TDF_Label&) override { myTrace << "/assembly\n"; }
  bool VisitEnterComponent (const TDF_Label& theLabel) override
  {
    myTrace << "component " << Entry (theLabel) << "\n";
    return true;
  }
  void VisitLeaveComponent (const TDF_Label&) override { myTrace << "/component\n"; }
  bool VisitEnterInstance (const TDF_Label& theLabel) override
  {
    myTrace << "instance " << Entry (theLabel) << "\n";
    return true;
  }
  void VisitLeaveInstance (const TDF_Label&) override { myTrace << "/instance\n"; }

  std::ostringstream myTrace;
};

std::string ShapeAnswers (const TDF_Label& theLabel)
{
  TopoDS_Shape aShape;
  const bool   hasShape = BaseXDE_LabelQuery::GetShape (theLabel, aShape);
  return std::string ("GetShape=") + (hasShape ? "true" : "false") + (aShape.IsNull() ? " null" : " shape")
       + " HasShape=" + (BaseXDE_LabelQuery::HasShape (theLabel) ? "true" : "false")
       + " Shape=" + (BaseXDE_LabelQuery::Shape (theLabel).IsNull() ? "null" : "shape");
}

ModelData_Model Imported (const EmptyShapes& theDoc, const ModelXDE_ConversionParameters& theParameters)
{
  ModelData_Model aModel;
  EXPECT_TRUE (ModelXDE_Converter::Convert (theDoc.myDoc.Document(), aModel, theParameters));
  return aModel;
}

std::string Attributes (const EmptyShapes& theDoc, bool theOfGivenLabels)
{
  const BaseXDE_DocModelImpl      aHolder (theDoc.myDoc.Document());
  internal::BaseXDE_ShapeColorMap aColors;
  internal::BaseXDE_ShapeNameMap  aNames;
  NCollection_Sequence<TDF_Label> aLabels;
  aLabels.Append (theDoc.myRoot);
  aLabels.Append (theDoc.myAssembly);
  const bool         isCollected = theOfGivenLabels
                                   ? aHolder.ShapeAttributes (aLabels, aColors, aNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE)
                                   : aHolder.ShapeAttributes (aColors, aNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  std::ostringstream anOut;
  anOut << (isCollected ? "collected" : "nothing") << " colours=" << aColors.size() << " names=" << aNames.size();
  for (const auto& aName : aNames)
  {
    anOut << (aName.first.IsNull() ? " null-key" : "") << " \"" << TCollection_AsciiString (aName.second).ToCString() << "\"";
  }
  for (const auto& aColor : aColors)
  {
    anOut << (aColor.first.IsNull() ? " null-key" : " ") << aColor.first.ShapeType();
  }
  return anOut.str();
}

struct QueryCase
{
  const char*                                            myWhat;
  std::function<std::string (const EmptyShapes& theDoc)> myAsk;
  const char*                                            myExpected; //!< on both documents; null where the text is long
};

class EmptyShapeQuery : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P (EmptyShapeQuery, AnswersAsForALabelWithoutAShape)
{
  const EmptyShapes anEmpty (true);
  const EmptyShapes aWithout (false);
  const std::string anAnswer = GetParam().myAsk (anEmpty);
  EXPECT_EQ (anAnswer, GetParam().myAsk (aWithout));
  if (GetParam().myExpected != nullptr)
  {
    EXPECT_EQ (anAnswer, GetParam().myExpected);
  }
}

INSTANTIATE_TEST_SUITE_P (
  Queries,
  EmptyShapeQuery,
  ::testing::Values (
    QueryCase {"roots",
               [] (const EmptyShapes& theDoc) {
                 NCollection_Sequence<TDF_Label> aRoots;
                 BaseXDE_DocModelImpl::Roots (theDoc.myDoc.Document(), aRoots, false);
                 return aRoots.Length() == 1 && aRoots.First() == theDoc.myAssembly ? std::string ("the assembly")
                                                                                    : std::string ("other");
               },
               "the assembly"},
    QueryCase {"shape of the root", [] (const EmptyShapes& theDoc) { return ShapeAnswers (theDoc.myRoot); },
               "GetShape=false null HasShape=false Shape=null"},
    QueryCase {"shape of the referred label", [] (const EmptyShapes& theDoc) { return ShapeAnswers (theDoc.myReferred); },
               "GetShape=false null HasShape=false Shape=null"},
    QueryCase {"shape of the component", [] (const EmptyShapes& theDoc) { return ShapeAnswers (theDoc.myComponent); },
               "GetShape=false null HasShape=false Shape=null"},
    QueryCase {"shape of the sub-shape label", [] (const EmptyShapes& theDoc) { return ShapeAnswers (theDoc.mySubshape); },
               "GetShape=false null HasShape=false Shape=null"},
    QueryCase {"sub-shapes of the part",
               [] (const EmptyShapes& theDoc) {
                 NCollection_Sequence<TDF_Label> aLabels;
                 return std::string (BaseXDE_LabelQuery::GetSubShapes (theDoc.myPart, aLabels) ? "some" : "none");
               },
               "none"},
    QueryCase {"document walk",
               [] (const EmptyShapes& theDoc) {
                 TracingVisitor aVisitor;
                 BaseXDE_DocumentVisitorApplier::Accept (aVisitor, theDoc.myDoc.Document(), false);
                 return aVisitor.myTrace.str();
               },
               nullptr},
    QueryCase {"import",
               [] (const EmptyShapes& theDoc) { return DumpModel (Imported (theDoc, ModelXDE_ConversionParameters::Classic())); },
               nullptr},
    QueryCase {
      "lossless import",
      [] (const EmptyShapes& theDoc) { return DumpModel (Imported (theDoc, ModelXDE_ConversionParameters::Lossless())); },
      nullptr},
    QueryCase {"attributes of the roots", [] (const EmptyShapes& theDoc) { return Attributes (theDoc, false); }, nullptr},
    QueryCase {"attributes of given labels", [] (const EmptyShapes& theDoc) { return Attributes (theDoc, true); }, nullptr},
    QueryCase {"export of the import",
               [] (const EmptyShapes& theDoc) {
                 const ModelData_Model aModel = Imported (theDoc, ModelXDE_ConversionParameters::Lossless());
                 BaseXDE_DocModelImpl  aTarget;
                 EXPECT_TRUE (
                   ModelXDE_Converter::Convert (aModel, aTarget.Document(), ModelXDE_ConversionParameters::Lossless()));
                 ModelData_Model aBack;
                 EXPECT_TRUE (ModelXDE_Converter::Convert (aTarget.Document(), aBack, ModelXDE_ConversionParameters::Lossless()));
                 return DumpModel (aBack);
               },
               nullptr},
    QueryCase {"comparison",
               [] (const EmptyShapes& theDoc) {
                 const ModelXDE_ModelComparison aComparison (Imported (theDoc, ModelXDE_ConversionParameters::Lossless()),
                                                             Imported (theDoc, ModelXDE_ConversionParameters::Classic()));
                 return std::string (aComparison.IsEqual() ? "equal" : "different");
               },
               nullptr}),
  CaseName());

} // namespace
} // namespace test
} // namespace quorin
