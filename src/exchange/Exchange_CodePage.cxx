// Copyright (c) QuorinXDE developers.

#include <Exchange_CodePage.hxx>

#include <Exchange_StepCodePage.hxx>

#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>

#include <uchardet.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace quorin {

namespace {

//! The setting, defined by the STEP controller on its first initialisation.
opencascade::handle<Interface_Static> Setting()
{
  STEPControl_Controller::Init();
  return Interface_Static::Static ("read.step.codepage");
}

bool IsSameIgnoringCase (const std::string& theLeft, const std::string& theRight)
{
  return theLeft.size() == theRight.size()
      && std::equal (theLeft.begin(), theLeft.end(), theRight.begin(),
                     [] (unsigned char theA, unsigned char theB) { return std::tolower (theA) == std::tolower (theB); });
}

//! The code page Open CASCADE names as the setting does, for a charset as uchardet names it
//! (iconv's names); empty for one the setting has no equivalent of.
std::string SettingName (const std::string& theCharset)
{
  std::string aCharset (theCharset);
  std::transform (aCharset.begin(), aCharset.end(), aCharset.begin(),
                  [] (unsigned char theChar) { return static_cast<char> (std::toupper (theChar)); });
  const std::string aWindows = "WINDOWS-125";
  if (aCharset.size() == aWindows.size() + 1 && aCharset.compare (0, aWindows.size(), aWindows) == 0)
  {
    return "CP125" + aCharset.substr (aWindows.size());
  }
  const std::string anIso = "ISO-8859-";
  if (aCharset.size() == anIso.size() + 1 && aCharset.compare (0, anIso.size(), anIso) == 0)
  {
    return "iso8859-" + aCharset.substr (anIso.size());
  }
  // Open CASCADE's EUC is the Japanese one, and its GB is GB2312, which GB18030 extends:
  // uchardet names every text of the family by the widest.
  const std::pair<const char*, const char*> THE_OTHERS[] = {
    {"IBM850", "CP850"}, {"SHIFT_JIS", "SJIS"}, {"EUC-JP", "EUC"}, {"GB18030", "GB"}};
  for (const auto& anOther : THE_OTHERS)
  {
    if (aCharset == anOther.first)
    {
      return anOther.second;
    }
  }
  return std::string();
}

} // namespace

std::vector<std::string> Exchange_CodePage::Names()
{
  // The STEP controller defines the setting on its first initialisation, which is not
  // thread-safe.
  const std::lock_guard<std::recursive_mutex> aLock (Exchange_StepCodePage::SettingsLock());
  std::vector<std::string>                    aNames;
  const opencascade::handle<Interface_Static> aSetting = Setting();
  if (aSetting.IsNull())
  {
    return aNames;
  }
  Standard_Integer aFirst  = 0;
  Standard_Integer aLast   = -1;
  Standard_Boolean isMatch = Standard_False;
  aSetting->EnumDef (aFirst, aLast, isMatch);
  for (Standard_Integer anIndex = aFirst; anIndex <= aLast; ++anIndex)
  {
    aNames.emplace_back (aSetting->EnumVal (anIndex));
  }
  return aNames;
}

std::string Exchange_CodePage::Find (const std::string& theName)
{
  for (const std::string& aName : Names())
  {
    if (IsSameIgnoringCase (aName, theName))
    {
      return aName;
    }
  }
  return std::string();
}

std::string Exchange_CodePage::Detect (const std::string& theText, std::string& theCharset)
{
  theCharset.clear();
  const std::unique_ptr<uchardet, void (*) (uchardet_t)> aDetector (uchardet_new(), uchardet_delete);
  if (!aDetector || uchardet_handle_data (aDetector.get(), theText.data(), theText.size()) != 0)
  {
    return std::string();
  }
  uchardet_data_end (aDetector.get());
  const std::string aCharset = uchardet_get_charset (aDetector.get());
  const std::string aName    = Find (SettingName (aCharset));
  // Finding the text UTF-8 or ASCII, which the caller knows it is not, is finding nothing.
  if (aName.empty() && aCharset != "UTF-8" && aCharset != "ASCII")
  {
    theCharset = aCharset;
  }
  return aName;
}

} // namespace quorin
