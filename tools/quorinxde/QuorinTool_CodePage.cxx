// Copyright (c) QuorinXDE developers.

#include <QuorinTool_CodePage.hxx>

#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>

#include <algorithm>
#include <cctype>

namespace quorin {
namespace tool {

namespace {

const char THE_SETTING[] = "read.step.codepage";

//! The setting, defined by the STEP controller on its first initialisation.
opencascade::handle<Interface_Static> Setting()
{
  STEPControl_Controller::Init();
  return Interface_Static::Static (THE_SETTING);
}

bool IsSameIgnoringCase (const std::string& theLeft, const std::string& theRight)
{
  return theLeft.size() == theRight.size()
      && std::equal (theLeft.begin(), theLeft.end(), theRight.begin(), [] (unsigned char theA, unsigned char theB) {
           return std::tolower (theA) == std::tolower (theB);
         });
}

} // namespace

std::vector<std::string> QuorinTool_CodePage::Names()
{
  std::vector<std::string> aNames;
  const opencascade::handle<Interface_Static> aSetting = Setting();
  if (aSetting.IsNull())
  {
    return aNames;
  }
  Standard_Integer aFirst = 0;
  Standard_Integer aLast = -1;
  Standard_Boolean isMatch = Standard_False;
  aSetting->EnumDef (aFirst, aLast, isMatch);
  for (Standard_Integer anIndex = aFirst; anIndex <= aLast; ++anIndex)
  {
    aNames.emplace_back (aSetting->EnumVal (anIndex));
  }
  return aNames;
}

std::string QuorinTool_CodePage::Find (const std::string& theName)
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

QuorinTool_CodePage::Scope::Scope (const std::string& theName)
{
  if (theName.empty())
  {
    return;
  }
  const opencascade::handle<Interface_Static> aSetting = Setting();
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

QuorinTool_CodePage::Scope::~Scope()
{
  if (!myPrevious.empty())
  {
    Interface_Static::SetCVal (THE_SETTING, myPrevious.c_str());
  }
}

} // namespace tool
} // namespace quorin
