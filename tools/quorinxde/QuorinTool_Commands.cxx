// Copyright (c) QuorinXDE developers.

#include <QuorinTool_Commands.hxx>

#include <QuorinTool_ColorSummary.hxx>
#include <QuorinTool_Diff.hxx>
#include <QuorinTool_Document.hxx>
#include <QuorinTool_MeshOutput.hxx>
#include <QuorinTool_Progress.hxx>
#include <QuorinTool_Statistics.hxx>
#include <QuorinTool_Text.hxx>
#include <QuorinTool_Tree.hxx>

#include <BaseXDE_DocModelImpl.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_ConversionParameters.hxx>
#include <ModelXDE_Converter.hxx>

#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <chrono>
#include <iomanip>
#include <iostream>

namespace quorin {
namespace tool {

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds (Clock::time_point theStart)
{
  return std::chrono::duration<double, std::milli> (Clock::now() - theStart).count();
}

QuorinTool_Document ReadInput (const QuorinTool_Options& theOptions)
{
  return QuorinTool_Document::Read (theOptions.myInput, theOptions.ReadOptions());
}

ModelData_Model Import (const QuorinTool_Document& theDocument, const ModelXDE_ConversionParameters& theParameters)
{
  ModelData_Model aModel;
  ModelXDE_Converter::Convert (theDocument.Document(), aModel, theParameters);
  return aModel;
}

//! Every located shape's colour and name over all roots, as the options ask.
void CollectAttributes (const QuorinTool_Document&       theDocument,
                        const QuorinTool_Options&        theOptions,
                        internal::BaseXDE_ShapeColorMap& theColors,
                        internal::BaseXDE_ShapeNameMap&  theNames)
{
  const internal::BaseXDE_DocModelImpl aHolder (theDocument.Document());
  aHolder.ShapeAttributes (theColors, theNames, theOptions.myVisibleOnly, theOptions.mySurfaceType,
                           theOptions.myCurveType, theOptions.myLimitType);
}

bool HasColors (const QuorinTool_Document& theDocument)
{
  TDF_LabelSequence aColors;
  XCAFDoc_DocumentTool::ColorTool (theDocument.Document()->Main())->GetColors (aColors);
  return !aColors.IsEmpty();
}

void PrintCount (std::ostream& theOut, const char* theWhat, uint64_t theCount)
{
  theOut << std::left << std::setw (22) << (std::string (theWhat) + ":") << theCount << "\n";
}

void PrintTime (std::ostream& theOut, const char* theWhat, double theMilliseconds)
{
  theOut << std::left << std::setw (22) << (std::string (theWhat) + ":") << std::fixed << std::setprecision (1)
         << theMilliseconds << " ms\n";
  theOut.unsetf (std::ios_base::floatfield);
}

} // namespace

QuorinTool_ReadOptions QuorinTool_Options::ReadOptions() const
{
  QuorinTool_ReadOptions anOptions;
  anOptions.myShowProgress = QuorinTool_Progress::IsWanted (myQuiet);
  anOptions.myCodePage     = myCodePage;
  anOptions.myHealing      = !myNoHealing;
  return anOptions;
}

void QuorinTool_Commands::Tree (const QuorinTool_Options& theOptions, std::ostream& theOut)
{
  const QuorinTool_Document aDocument = ReadInput (theOptions);
  QuorinTool_Tree::Print (Import (aDocument, ModelXDE_ConversionParameters()),
                          theOptions.myJson ? QuorinTool_TreeFormat_JSON : QuorinTool_TreeFormat_Text, theOut);
}

void QuorinTool_Commands::Stats (const QuorinTool_Options& theOptions, std::ostream& theOut)
{
  Clock::time_point aStart = Clock::now();
  const QuorinTool_Document aDocument = ReadInput (theOptions);
  const double aRead = Milliseconds (aStart);

  // The conversions without parameters, whose cost the statistics have always measured.
  aStart = Clock::now();
  const ModelData_Model aModel = Import (aDocument, ModelXDE_ConversionParameters::Classic());
  const double anImport = Milliseconds (aStart);

  aStart = Clock::now();
  {
    const QuorinTool_Document anExported;
    ModelXDE_Converter::Convert (aModel, anExported.Document(), ModelXDE_ConversionParameters::Classic());
  }
  const double anExport = Milliseconds (aStart);

  aStart = Clock::now();
  internal::BaseXDE_ShapeColorMap aColors;
  internal::BaseXDE_ShapeNameMap  aNames;
  CollectAttributes (aDocument, theOptions, aColors, aNames);
  const double anAttributes = Milliseconds (aStart);

  const QuorinTool_Statistics aStatistics = QuorinTool_Statistics::Count (aModel);
  theOut << "file:                 " << theOptions.myInput << "\n";
  PrintCount (theOut, "assemblies", aStatistics.myAssemblies);
  PrintCount (theOut, "instances", aStatistics.myInstances);
  PrintCount (theOut, "parts", aStatistics.myParts);
  PrintCount (theOut, "layers", aStatistics.myLayers);
  PrintCount (theOut, "coloured elements", aStatistics.myColoredElements);
  PrintCount (theOut, "named sub-shapes", aStatistics.myNamedSubshapes);
  PrintCount (theOut, "coloured sub-shapes", aStatistics.myColoredSubshapes);
  PrintCount (theOut, "expanded occurrences", aStatistics.myOccurrences);
  PrintCount (theOut, "part occurrences", aStatistics.myPartOccurrences);
  PrintCount (theOut, "coloured shapes", aColors.size());
  PrintCount (theOut, "named shapes", aNames.size());
  PrintTime (theOut, "read", aRead);
  PrintTime (theOut, "import", anImport);
  PrintTime (theOut, "export", anExport);
  PrintTime (theOut, "attributes", anAttributes);
}

void QuorinTool_Commands::Colors (const QuorinTool_Options& theOptions, std::ostream& theOut)
{
  const QuorinTool_Document       aDocument = ReadInput (theOptions);
  internal::BaseXDE_ShapeColorMap aColors;
  internal::BaseXDE_ShapeNameMap  aNames;
  CollectAttributes (aDocument, theOptions, aColors, aNames);
  QuorinTool_ColorSummary::Print (aColors, aNames, theOut);
}

void QuorinTool_Commands::Convert (const QuorinTool_Options& theOptions)
{
  QuorinTool_MeshFormat aMeshFormat = QuorinTool_MeshFormat_Glb;
  if (QuorinTool_MeshOutput::FormatOf (theOptions.myOutput, aMeshFormat))
  {
    QuorinTool_MeshOptions aMeshOptions = theOptions.myMesh;
    aMeshOptions.myShowProgress = QuorinTool_Progress::IsWanted (theOptions.myQuiet);
    QuorinTool_MeshOutput::Write (Import (ReadInput (theOptions), ModelXDE_ConversionParameters()),
                                  theOptions.myOutput, aMeshFormat, aMeshOptions);
    return;
  }
  QuorinTool_Document::CheckWritableFormat (theOptions.myOutput);
  if (theOptions.myMesh.myIsGiven)
  {
    throw QuorinTool_Error (QuorinTool_Status_Usage, "--mesh, --deflection and --angle apply to .glb, .gltf, .obj and .stl"
                                                     " outputs only (see quorinxde --help)");
  }
  const ModelData_Model aModel = Import (ReadInput (theOptions), ModelXDE_ConversionParameters());
  const QuorinTool_Document anExported;
  ModelXDE_Converter::Convert (aModel, anExported.Document(), ModelXDE_ConversionParameters());
  anExported.Write (theOptions.myOutput);
  if (FormatOf (theOptions.myOutput) == QuorinTool_Format_XML && HasColors (anExported))
  {
    std::cerr << "quorinxde: note: Open CASCADE's XML storage may keep each colour as the nearest named colour;"
                 " .xbf keeps colours exact\n";
  }
}

bool QuorinTool_Commands::Diff (const QuorinTool_Options& theOptions, std::ostream& theOut)
{
  const ModelData_Model anA =
    Import (QuorinTool_Document::Read (theOptions.myInput, theOptions.ReadOptions()), ModelXDE_ConversionParameters());
  const ModelData_Model aB =
    Import (QuorinTool_Document::Read (theOptions.myOutput, theOptions.ReadOptions()), ModelXDE_ConversionParameters());
  const ModelXDE_ModelComparison aComparison (anA, aB, theOptions.myIgnored);
  if (theOptions.myJson)
  {
    QuorinTool_Diff::PrintJson (aComparison, theOptions.myInput, theOptions.myOutput, theOut);
  }
  else
  {
    QuorinTool_Diff::PrintText (aComparison, theOut);
  }
  return aComparison.IsEqual();
}

} // namespace tool
} // namespace quorin
