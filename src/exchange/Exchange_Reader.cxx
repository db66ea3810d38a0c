// Copyright (c) QuorinXDE developers.

#include <Exchange_Reader.hxx>

#include <Exchange_CodePage.hxx>
#include <Exchange_Containment.hxx>
#include <Exchange_Messages.hxx>
#include <Exchange_FormatReaders.hxx>
#include <Exchange_FormatRegistry.hxx>
#include <Exchange_Input.hxx>
#include <Exchange_InputCheck.hxx>

#include <iterator>
#include <memory>

namespace quorin {

namespace {

const char THE_READABLE[] = "readable formats are .step/.stp/.p21, .iges/.igs, .xbf, .xml and .brep";

//! Refuses parameters that name no readable format or an unknown code page.
void CheckParameters (const std::string& theName, Exchange_Format theFormat, const Exchange_ReadParameters& theParameters)
{
  if (!Exchange_FormatRegistry::IsReadable (theFormat))
  {
    throw Exchange_Failure (Exchange_Status_BadParameters,
                            "cannot read " + theName + ": "
                              + (theFormat == Exchange_Format_Unknown
                                   ? std::string ("unknown format")
                                   : std::string (Exchange_FormatRegistry::Name (theFormat)) + " is not a readable format")
                              + "; " + THE_READABLE);
  }
  if (!theParameters.myCodePage.empty() && Exchange_CodePage::Find (theParameters.myCodePage) != theParameters.myCodePage)
  {
    throw Exchange_Failure (Exchange_Status_BadParameters,
                            "cannot read " + theName + ": unknown code page " + theParameters.myCodePage);
  }
}

//! Checks the input and reads it in its format.
Exchange_Document ReadChecked (const Exchange_Input&          theInput,
                               Exchange_Format                theFormat,
                               const Exchange_ReadParameters& theParameters,
                               const Message_ProgressRange&   theProgress,
                               Exchange_Report&               theReport)
{
  Exchange_InputCheck::Check (theInput, theFormat);
  switch (theFormat)
  {
    case Exchange_Format_STEP: return Exchange_FormatReaders::ReadStep (theInput, theParameters, theProgress, theReport);
    case Exchange_Format_IGES: return Exchange_FormatReaders::ReadIges (theInput, theParameters, theProgress);
    case Exchange_Format_BREP: return Exchange_FormatReaders::ReadBrep (theInput, theProgress);
    default: return Exchange_FormatReaders::ReadStored (theInput, theProgress);
  }
}

//! Reads the input contained, theDocument receiving the document when the read is done.
Exchange_Report ReadContained (const std::function<Exchange_Input()>&                        theInput,
                               const std::string&                                            theName,
                               const std::function<Exchange_Format (const Exchange_Input&)>& theFormat,
                               Exchange_Document&                                            theDocument,
                               const Exchange_ReadParameters&                                theParameters,
                               const Message_ProgressRange&                                  theProgress)
{
  Exchange_Report                    aReport;
  Exchange_Report                    aWork;
  std::unique_ptr<Exchange_Document> aRead;
  Exchange_Containment::Run (
    [&] {
      const Exchange_Input  anInput = theInput();
      const Exchange_Format aFormat = theFormat (anInput);
      CheckParameters (theName, aFormat, theParameters);
      aRead.reset (new Exchange_Document (ReadChecked (anInput, aFormat, theParameters, theProgress, aWork)));
    },
    theParameters.mySupervision, Exchange_Status_InputFailed, "cannot read", theName, theProgress, aReport);
  for (const std::string& aWarning : aWork.Warnings())
  {
    aReport.AddWarning (aWarning);
  }
  if (aReport.IsDone())
  {
    theDocument = std::move (*aRead);
  }
  return aReport;
}

} // namespace

Exchange_Report Exchange_Reader::Read (const std::string&             thePath,
                                       Exchange_Document&             theDocument,
                                       const Exchange_ReadParameters& theParameters,
                                       const Message_ProgressRange&   theProgress)
{
  const std::string aName = theParameters.myName.empty() ? thePath : theParameters.myName;
  return ReadContained ([&] { return Exchange_Input::File (thePath, aName); }, aName,
                        [&] (const Exchange_Input& theInput) {
                          if (theParameters.myFormat != Exchange_Format_Unknown)
                          {
                            return theParameters.myFormat;
                          }
                          const Exchange_Format aFormat = Exchange_FormatRegistry::FromPath (thePath);
                          if (Exchange_FormatRegistry::IsReadable (aFormat))
                          {
                            return aFormat;
                          }
                          // A file that cannot be read at all is reported as such, whatever its name; another
                          // names no format that is read.
                          theInput.ReadEnds();
                          return Exchange_Format_Unknown;
                        },
                        theDocument, theParameters, theProgress);
}

Exchange_Report Exchange_Reader::Read (std::istream&                  theStream,
                                       Exchange_Document&             theDocument,
                                       const Exchange_ReadParameters& theParameters,
                                       const Message_ProgressRange&   theProgress)
{
  const std::string aName = theParameters.myName.empty() ? std::string ("stream") : theParameters.myName;
  return ReadContained (
    [&] {
      std::string aData ((std::istreambuf_iterator<char> (theStream)), std::istreambuf_iterator<char>());
      if (theStream.bad())
      {
        throw Exchange_Messages::Input (aName, "the stream cannot be read");
      }
      return Exchange_Input::Memory (std::move (aData), aName);
    },
    aName,
    [&] (const Exchange_Input& theInput) {
      if (theParameters.myFormat != Exchange_Format_Unknown)
      {
        return theParameters.myFormat;
      }
      const Exchange_Format aFormat = Exchange_FormatRegistry::FromContent (theInput.ReadEnds().myHead);
      if (aFormat == Exchange_Format_Unknown)
      {
        throw Exchange_Messages::Input (aName, "its format is none of step, iges, xbf, xml and brep");
      }
      return aFormat;
    },
    theDocument, theParameters, theProgress);
}

} // namespace quorin
