// Copyright (c) QuorinXDE developers.

#include <Exchange_StepCodePage.hxx>

#include <Exchange_CodePage.hxx>
#include <Exchange_StepText.hxx>

#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>

#include <algorithm>

namespace quorin {

namespace {

const char THE_SETTING[] = "read.step.codepage";
const char THE_UTF8[]    = "UTF8";

//! The text of the input as far as it tells anything.
Exchange_StepText ReadText (const Exchange_Input& theInput, const Message_ProgressRange& theProgress)
{
  if (theInput.IsFile())
  {
    return Exchange_StepText::Read (theInput.Path(), theProgress);
  }
  Exchange_StepText aText;
  const size_t      aPiece = 1 << 16;
  for (size_t anAt = 0; anAt < theInput.Data().size() && !aText.IsComplete() && !theProgress.UserBreak(); anAt += aPiece)
  {
    aText.Add (theInput.Data().data() + anAt, std::min (aPiece, theInput.Data().size() - anAt));
  }
  aText.End();
  return aText;
}

} // namespace

Exchange_StepCodePage::Choice Exchange_StepCodePage::Choose (const Exchange_Input&        theInput,
                                                             const std::string&           theGiven,
                                                             const Message_ProgressRange& theProgress)
{
  const Exchange_StepText aText = ReadText (theInput, theProgress);
  Choice                  aChoice;
  aChoice.myName = THE_UTF8;
  if (aText.IsUtf8() || aText.IsWrittenHere() || aText.DeclaresUtf8())
  {
    return aChoice;
  }
  if (!theGiven.empty())
  {
    aChoice.myName = theGiven;
    return aChoice;
  }
  std::string       aCharset;
  const std::string aDetected = Exchange_CodePage::Detect (aText.Sample(), aCharset);
  if (!aDetected.empty())
  {
    aChoice.myName    = aDetected;
    aChoice.myWarning = "names read as " + aDetected;
    return aChoice;
  }
  aChoice.myWarning = "names are not valid UTF-8 and their code page could not be detected"
                    + (aCharset.empty() ? std::string() : " (it looks like " + aCharset + ", which Open CASCADE cannot read)")
                    + "; read as UTF-8";
  return aChoice;
}

std::recursive_mutex& Exchange_StepCodePage::SettingsLock()
{
  static std::recursive_mutex THE_LOCK;
  return THE_LOCK;
}

Exchange_StepCodePage::Scope::Scope (const std::string& theName)
{
  if (theName.empty())
  {
    return;
  }
  STEPControl_Controller::Init();
  const opencascade::handle<Interface_Static> aSetting = Interface_Static::Static (THE_SETTING);
  if (aSetting.IsNull())
  {
    return;
  }
  const std::string aPrevious = aSetting->CStringValue();
  if (Interface_Static::SetCVal (THE_SETTING, theName.c_str()))
  {
    myPrevious = aPrevious;
  }
}

Exchange_StepCodePage::Scope::~Scope()
{
  if (!myPrevious.empty())
  {
    Interface_Static::SetCVal (THE_SETTING, myPrevious.c_str());
  }
}

} // namespace quorin
