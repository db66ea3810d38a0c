// Copyright (c) QuorinXDE developers.

#include <QuorinTool_MeshOutput.hxx>

#include <QuorinTool_OutputFile.hxx>
#include <QuorinTool_Progress.hxx>
#include <QuorinTool_Supervisor.hxx>

#include <Exchange_FormatRegistry.hxx>
#include <Exchange_MeshWriter.hxx>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace quorin {
namespace tool {

namespace {

QuorinTool_Error UsageError (const std::string& theMessage)
{
  return QuorinTool_Error (QuorinTool_Status_Usage, theMessage + " (see quorinxde --help)");
}

//! A decimal number in (0, theMost] given for theOption.
double PositiveNumber (const std::string& theValue, const char* theOption, double theMost)
{
  char*        anEnd   = nullptr;
  const double aNumber = theValue.empty() ? 0.0 : std::strtod (theValue.c_str(), &anEnd);
  if (theValue.empty() || *anEnd != '\0' || !std::isfinite (aNumber) || aNumber <= 0.0 || aNumber > theMost)
  {
    throw UsageError ("invalid number '" + theValue + "' for " + theOption);
  }
  return aNumber;
}

std::string Lower (std::string theText)
{
  for (char& aChar : theText)
  {
    if (aChar >= 'A' && aChar <= 'Z')
    {
      aChar = static_cast<char> (aChar - 'A' + 'a');
    }
  }
  return theText;
}

Exchange_MeshParameters ParametersOf (const QuorinTool_MeshOptions& theOptions, Exchange_Format theFormat)
{
  Exchange_MeshParameters aParameters;
  aParameters.myFormat   = theFormat;
  aParameters.myMesher   = theOptions.myParameters;
  aParameters.myIsForced = QuorinTool_OutputFile::IsForced();
  return aParameters;
}

//! Tells the report as the program does: its warnings as notes, its failure thrown.
void Tell (const Exchange_Report& theReport)
{
  for (const std::string& aWarning : theReport.Warnings())
  {
    std::cerr << "quorinxde: note: " << aWarning << "\n";
  }
  if (!theReport.IsDone())
  {
    // A write broken off by a signal or the deadline ends as the ending says.
    QuorinTool_Supervisor::CheckStopping();
    throw QuorinTool_Error (QuorinTool_Error::StatusOf (theReport.Status()), theReport.Message());
  }
}

} // namespace

void QuorinTool_MeshOptions::SetGranularity (const std::string& theValue)
{
  static const std::pair<const char*, ModelAlgo_BRepMesherParameters::Granularity> THE_NAMES[] = {
    {"coarse", ModelAlgo_BRepMesherParameters::Coarse},
    {"medium", ModelAlgo_BRepMesherParameters::Medium},
    {"fine", ModelAlgo_BRepMesherParameters::Fine}};
  for (const auto& aName : THE_NAMES)
  {
    if (Lower (theValue) == aName.first)
    {
      myParameters.SetGranularity (aName.second);
      myIsGiven = true;
      return;
    }
  }
  throw UsageError ("unknown mesh granularity '" + theValue + "' for --mesh; use coarse, medium or fine");
}

void QuorinTool_MeshOptions::SetLinearDeflection (const std::string& theValue)
{
  const double aLinear = PositiveNumber (theValue, "--deflection", std::numeric_limits<double>::max());
  myParameters.SetDeflections (aLinear, myParameters.AngularDeflection());
  myIsGiven = true;
}

void QuorinTool_MeshOptions::SetAngularDeflection (const std::string& theValue)
{
  const double anAngle = PositiveNumber (theValue, "--angle", 90.0) * M_PI / 180.0;
  myParameters.SetDeflections (myParameters.LinearDeflection(), anAngle);
  myIsGiven = true;
}

bool QuorinTool_MeshOutput::FormatOf (const std::string& thePath, Exchange_Format& theFormat)
{
  const Exchange_Format aFormat = Exchange_FormatRegistry::FromPath (thePath);
  if (!Exchange_FormatRegistry::IsMesh (aFormat))
  {
    return false;
  }
  theFormat = aFormat;
  return true;
}

void QuorinTool_MeshOutput::Write (const ModelData_Model&        theModel,
                                   const std::string&            thePath,
                                   Exchange_Format               theFormat,
                                   const QuorinTool_MeshOptions& theOptions)
{
  Exchange_Report aReport;
  {
    // Hidden, the progress still breaks the meshing off when the program is asked to stop;
    // it clears its line before the notes.
    const opencascade::handle<QuorinTool_Progress> aProgress = new QuorinTool_Progress ("meshing", theOptions.myShowProgress);
    aReport = Exchange_MeshWriter::Write (theModel, thePath, ParametersOf (theOptions, theFormat), aProgress->Start());
  }
  Tell (aReport);
}

void QuorinTool_MeshOutput::WriteGlb (const ModelData_Model&        theModel,
                                      std::ostream&                 theStream,
                                      const std::string&            theName,
                                      const QuorinTool_MeshOptions& theOptions)
{
  Exchange_MeshParameters aParameters = ParametersOf (theOptions, Exchange_Format_GLB);
  aParameters.myName                  = theName;
  Exchange_Report aReport;
  {
    const opencascade::handle<QuorinTool_Progress> aProgress = new QuorinTool_Progress ("meshing", theOptions.myShowProgress);
    aReport = Exchange_MeshWriter::Write (theModel, theStream, aParameters, aProgress->Start());
  }
  Tell (aReport);
}

} // namespace tool
} // namespace quorin
