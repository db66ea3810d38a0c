// Copyright (c) QuorinXDE developers.

#include <QuorinFuzz_Checks.hxx>

#include <QuorinFuzz_DocumentFromBytes.hxx>

#include <BaseXDE_DocumentVisitorApplier.hxx>
#include <ModelXDE_Converter.hxx>
#include <QuorinTest_ModelDump.hxx>
#include <QuorinTool_Document.hxx>
#include <QuorinTest_Document.hxx>

#include <ModelData_Model.hxx>

#include <NCollection_DataMap.hxx>
#include <NCollection_Sequence.hxx>
#include <OSD.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelMapHasher.hxx>
#include <TDF_Tool.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <utility>
#include <vector>

namespace quorin {
namespace fuzz {

namespace {

using Failures = std::vector<std::string>;

std::string Entry (const TDF_Label& theLabel)
{
  TCollection_AsciiString anEntry;
  TDF_Tool::Entry (theLabel, anEntry);
  return anEntry.ToCString();
}

//! Walks everything and checks that every enter call is closed by the leave call of the
//! same kind on the same label, innermost first.
class PairingVisitor : public internal::BaseXDE_DocumentVisitorApplier::ShapeVisitor
{
public:
  explicit PairingVisitor (Failures& theFailures) : myFailures (theFailures) {}

  bool VisitEnterAssembly (const TDF_Label& theLabel) override { return Enter ('A', theLabel); }
  void VisitLeaveAssembly (const TDF_Label& theLabel) override { Leave ('A', theLabel); }
  bool VisitEnterComponent (const TDF_Label& theLabel) override { return Enter ('C', theLabel); }
  void VisitLeaveComponent (const TDF_Label& theLabel) override { Leave ('C', theLabel); }
  bool VisitEnterInstance (const TDF_Label& theLabel) override { return Enter ('I', theLabel); }
  void VisitLeaveInstance (const TDF_Label& theLabel) override { Leave ('I', theLabel); }

  //! Records a failure when calls are still open.
  void Finish (const char* theWhat)
  {
    if (!myOpen.empty())
    {
      myFailures.push_back (std::string (theWhat) + ": " + std::to_string (myOpen.size()) + " enter calls never left, innermost "
                            + myOpen.back().first + " " + Entry (myOpen.back().second));
    }
    myOpen.clear();
  }

private:
  bool Enter (char theKind, const TDF_Label& theLabel)
  {
    myOpen.emplace_back (theKind, theLabel);
    return true;
  }

  void Leave (char theKind, const TDF_Label& theLabel)
  {
    if (myOpen.empty())
    {
      myFailures.push_back (std::string ("walk: leave ") + theKind + " " + Entry (theLabel) + " without enter");
      return;
    }
    if (myOpen.back().first != theKind || myOpen.back().second != theLabel)
    {
      myFailures.push_back (std::string ("walk: leave ") + theKind + " " + Entry (theLabel) + " closes enter "
                            + myOpen.back().first + " " + Entry (myOpen.back().second));
    }
    myOpen.pop_back();
  }

  Failures&                               myFailures;
  std::vector<std::pair<char, TDF_Label>> myOpen;
};

void CheckWalk (const opencascade::handle<TDocStd_Document>& theDoc, Failures& theFailures)
{
  for (const bool isVisibleOnly : {false, true})
  {
    PairingVisitor aVisitor (theFailures);
    internal::BaseXDE_DocumentVisitorApplier::Accept (aVisitor, theDoc, isVisibleOnly);
    aVisitor.Finish (isVisibleOnly ? "walk of visible roots" : "walk of all roots");
  }
}

//! The roots go after what the sequence held, the count says how many, and the visible
//! roots are some of all roots, in the same order.
NCollection_Sequence<TDF_Label> CheckRoots (const opencascade::handle<TDocStd_Document>& theDoc, Failures& theFailures)
{
  NCollection_Sequence<TDF_Label> aRoots[2];
  for (const bool isVisibleOnly : {false, true})
  {
    NCollection_Sequence<TDF_Label>& aSequence = aRoots[isVisibleOnly ? 1 : 0];
    aSequence.Append (TDF_Label());
    const size_t aCount = internal::BaseXDE_DocModelImpl::Roots (theDoc, aSequence, isVisibleOnly);
    if (!aSequence.First().IsNull() || aCount + 1 != static_cast<size_t> (aSequence.Length()))
    {
      theFailures.push_back ("roots: " + std::to_string (aCount) + " appended, sequence of " + std::to_string (aSequence.Length())
                             + " does not start with what it held");
    }
    aSequence.Remove (1);
  }
  int anAll = 1;
  for (const TDF_Label& aVisible : aRoots[1])
  {
    while (anAll <= aRoots[0].Length() && aRoots[0].Value (anAll) != aVisible)
    {
      ++anAll;
    }
    if (anAll > aRoots[0].Length())
    {
      theFailures.push_back ("roots: visible root " + Entry (aVisible) + " is not among all roots in order");
      break;
    }
  }
  return aRoots[0];
}

template <class Map>
bool HaveSameEntries (const Map& theFirst, const Map& theSecond)
{
  if (theFirst.size() != theSecond.size())
  {
    return false;
  }
  for (const auto& anEntry : theFirst)
  {
    const auto aFound = theSecond.find (anEntry.first);
    if (aFound == theSecond.end() || !(aFound->second == anEntry.second))
    {
      return false;
    }
  }
  return true;
}

//! Both overloads over all roots collect the same, report what they collected, and the
//! other parameter sets run through.
void CheckAttributes (const internal::BaseXDE_DocModelImpl&  theHolder,
                      const NCollection_Sequence<TDF_Label>& theRoots,
                      Failures&                              theFailures)
{
  internal::BaseXDE_ShapeColorMap aDocColors, aRootColors;
  internal::BaseXDE_ShapeNameMap  aDocNames, aRootNames;
  const bool isFromDoc = theHolder.ShapeAttributes (aDocColors, aDocNames, false, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  const bool isFromRoots =
    theHolder.ShapeAttributes (theRoots, aRootColors, aRootNames, TopAbs_SHAPE, TopAbs_SHAPE, TopAbs_SHAPE);
  if (isFromDoc != isFromRoots || !HaveSameEntries (aDocColors, aRootColors) || !HaveSameEntries (aDocNames, aRootNames))
  {
    theFailures.push_back ("attributes: the document overload gives " + std::to_string (aDocColors.size()) + " colours, "
                           + std::to_string (aDocNames.size()) + " names, the roots overload "
                           + std::to_string (aRootColors.size()) + " colours, " + std::to_string (aRootNames.size())
                           + " names, or their results differ");
  }
  if (!isFromDoc && (!aDocColors.empty() || !aDocNames.empty()))
  {
    theFailures.push_back ("attributes: nothing reported collected, yet the maps hold entries");
  }
  if (isFromDoc && theRoots.IsEmpty())
  {
    theFailures.push_back ("attributes: something reported collected from a document without roots");
  }

  internal::BaseXDE_ShapeColorMap aColors;
  internal::BaseXDE_ShapeNameMap  aNames;
  theHolder.ShapeAttributes (aColors, aNames, true, TopAbs_FACE, TopAbs_EDGE, TopAbs_FACE);
  theHolder.ShapeAttributes (theRoots, aColors, aNames, TopAbs_SOLID, TopAbs_WIRE, TopAbs_SOLID);
  theHolder.ShapeAttributes (theRoots, aColors, aNames, TopAbs_COMPOUND, TopAbs_VERTEX, TopAbs_EDGE);
}

//! A document of its own holding the exported model.
bool Export (const ModelData_Model&               theModel,
             internal::BaseXDE_DocModelImpl&      theHolder,
             const ModelXDE_ConversionParameters* theParameters,
             Failures&                            theFailures)
{
  const bool isWritten = theParameters != nullptr ? ModelXDE_Converter::Convert (theModel, theHolder.Document(), *theParameters)
                                                  : ModelXDE_Converter::Convert (theModel, theHolder.Document());
  if (!isWritten)
  {
    theFailures.push_back ("round trip: export refused a new XCAF document");
    return false;
  }
  return true;
}

bool Import (const opencascade::handle<TDocStd_Document>& theDoc,
             ModelData_Model&                             theModel,
             const ModelXDE_ConversionParameters*         theParameters,
             Failures&                                    theFailures)
{
  const bool isRead = theParameters != nullptr ? ModelXDE_Converter::Convert (theDoc, theModel, *theParameters)
                                               : ModelXDE_Converter::Convert (theDoc, theModel);
  if (!isRead)
  {
    theFailures.push_back ("round trip: import refused a document");
    return false;
  }
  return true;
}

//! The first import may differ from the second only in what the export changes by design;
//! the second and third imports must be equal. Null parameters: the conversions without
//! parameters.
void CheckRoundTrip (const opencascade::handle<TDocStd_Document>& theDoc,
                     const ModelXDE_ConversionParameters*         theParameters,
                     const test::ModelNormalisations&             theByExport,
                     const std::string&                           theWhat,
                     Failures&                                    theFailures)
{
  ModelData_Model                aFirst, aSecond, aThird;
  internal::BaseXDE_DocModelImpl aSecondDoc, aThirdDoc;
  if (!Import (theDoc, aFirst, theParameters, theFailures) || !Export (aFirst, aSecondDoc, theParameters, theFailures)
      || !Import (aSecondDoc.Document(), aSecond, theParameters, theFailures)
      || !Export (aSecond, aThirdDoc, theParameters, theFailures)
      || !Import (aThirdDoc.Document(), aThird, theParameters, theFailures))
  {
    return;
  }
  const std::string aFirstTrip = test::FirstDifference (aFirst, aSecond, theByExport);
  if (!aFirstTrip.empty())
  {
    theFailures.push_back (theWhat + ": the first trip changed more than the export does by design:\n" + aFirstTrip
                           + "\nfirst import:\n" + test::DumpModel (aFirst) + "second import:\n" + test::DumpModel (aSecond));
  }
  const std::string aSecondTrip = test::FirstDifference (aSecond, aThird);
  if (!aSecondTrip.empty())
  {
    theFailures.push_back (theWhat + ": the second trip changed the model:\n" + aSecondTrip + "\nsecond import:\n"
                           + test::DumpModel (aSecond) + "third import:\n" + test::DumpModel (aThird));
  }
}

//! The round trip of the conversions without parameters and the lossless one, each under
//! the changes it makes by design.
void CheckRoundTrips (const opencascade::handle<TDocStd_Document>& theDoc, Failures& theFailures)
{
  using test::ModelNormalisation;
  const test::ModelNormalisations aByClassicExport = {
    ModelNormalisation::EmptyNameUnnamed,              // the export writes empty names as "unnamed"
    ModelNormalisation::EmptySubshapeNameUnnamed,      // also those of coloured sub-shapes
    ModelNormalisation::LayerContentsDropped,          // layers are written by name only
    ModelNormalisation::RootInstanceDropped,           // a top-level reference becomes what it refers to
    ModelNormalisation::AlphaDropped,                  // colours are written opaque
    ModelNormalisation::IdentityTransformationDropped, // an identity placement is written as none
    ModelNormalisation::InstanceOfNothingDropped,      // a part without a B-rep gets no label
    ModelNormalisation::UsedRootDropped,               // each element gets one label, free only if unused
    ModelNormalisation::LayersOfOneNameMerged          // a layer is found or added by its name
  };
  CheckRoundTrip (theDoc, nullptr, aByClassicExport, "round trip", theFailures);

  const test::ModelNormalisations aByLosslessExport = {
    ModelNormalisation::IdentityTransformationDropped, ModelNormalisation::InstanceOfNothingDropped,
    ModelNormalisation::UsedRootDropped, ModelNormalisation::LayerMembersOutsideGraphDropped};
  const ModelXDE_ConversionParameters aLossless;
  CheckRoundTrip (theDoc, &aLossless, aByLosslessExport, "lossless round trip", theFailures);
}

//! Both conversions of the document there and back, each trip's results left unchecked.
void RunRoundTrips (const opencascade::handle<TDocStd_Document>& theDoc)
{
  const ModelXDE_ConversionParameters aLossless;
  for (const ModelXDE_ConversionParameters* aParameters :
       {static_cast<const ModelXDE_ConversionParameters*> (nullptr), &aLossless})
  {
    Failures                       anIgnored;
    ModelData_Model                aModel;
    internal::BaseXDE_DocModelImpl anExported;
    if (Import (theDoc, aModel, aParameters, anIgnored) && Export (aModel, anExported, aParameters, anIgnored))
    {
      ModelData_Model aBack;
      Import (anExported.Document(), aBack, aParameters, anIgnored);
    }
  }
}

//! The walks check every occurrence of every shape: a document of a few labels, each
//! assembly holding many components of the next, has more occurrences than any run could
//! walk. Such documents are not checked; the bound is the size of the largest assemblies
//! the library is built for.
constexpr size_t THE_MAX_OCCURRENCES = 100000;

//! Counts the occurrences below a label, walking each label once, and stops counting past
//! the bound. A cycle counts once; the checks are there to catch what it does.
class OccurrenceCounter
{
public:
  size_t Count (const TDF_Label& theLabel)
  {
    const size_t* aKnown = myCounts.Seek (theLabel);
    if (aKnown != nullptr)
    {
      return *aKnown;
    }
    if (std::find (myPath.begin(), myPath.end(), theLabel) != myPath.end())
    {
      return 1;
    }
    myPath.push_back (theLabel);
    size_t          aCount    = 1;
    const TDF_Label aReferred = test::Referred (theLabel);
    if (!aReferred.IsNull())
    {
      aCount = Add (aCount, Count (aReferred));
    }
    for (TDF_ChildIterator aChild (theLabel); aChild.More(); aChild.Next())
    {
      if (!test::Referred (aChild.Value()).IsNull())
      {
        aCount = Add (aCount, Count (aChild.Value()));
      }
    }
    myPath.pop_back();
    myCounts.Bind (theLabel, aCount);
    return aCount;
  }

private:
  static size_t Add (size_t theCount, size_t theMore) { return std::min (theCount + theMore, THE_MAX_OCCURRENCES + 1); }

  NCollection_DataMap<TDF_Label, size_t, TDF_LabelMapHasher> myCounts;
  std::vector<TDF_Label>                                     myPath;
};

//! True when a top-level shape has more occurrences than the bound.
bool HasTooManyOccurrences (const opencascade::handle<TDocStd_Document>& theDoc)
{
  OccurrenceCounter aCounter;
  for (TDF_ChildIterator aChild (XCAFDoc_DocumentTool::ShapesLabel (theDoc->Main())); aChild.More(); aChild.Next())
  {
    if (aCounter.Count (aChild.Value()) > THE_MAX_OCCURRENCES)
    {
      return true;
    }
  }
  return false;
}

} // namespace

std::vector<std::string> QuorinFuzz_Checks::CheckBytes (const uint8_t* theData, size_t theSize)
{
  internal::BaseXDE_DocModelImpl aHolder;
  QuorinFuzz_DocumentFromBytes::Build (theData, theSize, aHolder);
  return CheckDocument (aHolder);
}

std::vector<std::string> QuorinFuzz_Checks::CheckAnyDocument (const internal::BaseXDE_DocModelImpl& theHolder)
{
  Failures aFailures;
  if (HasTooManyOccurrences (theHolder.Document()))
  {
    return aFailures;
  }
  const NCollection_Sequence<TDF_Label> aRoots = CheckRoots (theHolder.Document(), aFailures);
  CheckWalk (theHolder.Document(), aFailures);
  CheckAttributes (theHolder, aRoots, aFailures);
  RunRoundTrips (theHolder.Document());
  return aFailures;
}

std::vector<std::string> QuorinFuzz_Checks::CheckStoredBytes (const uint8_t* theData, size_t theSize)
{
  // Open CASCADE's faults inside its reader arrive as its exceptions, as in the program.
  OSD::SetSignal (Standard_False);
  const char* aTemp = std::getenv ("TMPDIR");
  std::string aPath = std::string (aTemp != nullptr && *aTemp == '/' ? aTemp : "/tmp") + "/quorinxde-fuzz-XXXXXX.xbf";
  const int   aFile = ::mkstemps (&aPath[0], 4);
  if (aFile < 0)
  {
    return {"stored: cannot make a temporary file"};
  }
  const bool isWritten = theSize == 0 || ::write (aFile, theData, theSize) == static_cast<ssize_t> (theSize);
  ::close (aFile);
  std::vector<std::string> aFailures;
  if (isWritten)
  {
    try
    {
      const tool::QuorinTool_Document aDocument = tool::QuorinTool_Document::Read (aPath, tool::QuorinTool_ReadOptions());
      aFailures                                 = CheckAnyDocument (internal::BaseXDE_DocModelImpl (aDocument.Document()));
    }
    catch (const tool::QuorinTool_Error&)
    {
      // Refused with one line and a status, as the program reports it.
    }
  }
  else
  {
    aFailures.push_back ("stored: cannot write the temporary file");
  }
  ::unlink (aPath.c_str());
  return aFailures;
}

void QuorinFuzz_Checks::AbortOnFailures (const std::vector<std::string>& theFailures)
{
  for (const std::string& aFailure : theFailures)
  {
    std::fprintf (stderr, "check failed: %s\n", aFailure.c_str());
  }
  if (!theFailures.empty())
  {
    std::abort();
  }
}

std::vector<std::string> QuorinFuzz_Checks::CheckDocument (const internal::BaseXDE_DocModelImpl& theHolder)
{
  Failures aFailures;
  if (HasTooManyOccurrences (theHolder.Document()))
  {
    return aFailures;
  }
  const NCollection_Sequence<TDF_Label> aRoots = CheckRoots (theHolder.Document(), aFailures);
  CheckWalk (theHolder.Document(), aFailures);
  CheckAttributes (theHolder, aRoots, aFailures);
  CheckRoundTrips (theHolder.Document(), aFailures);
  return aFailures;
}

} // namespace fuzz
} // namespace quorin
