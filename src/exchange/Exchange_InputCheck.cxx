// Copyright (c) QuorinXDE developers.

#include <Exchange_InputCheck.hxx>

#include <Exchange_BinaryCheck.hxx>
#include <Exchange_Messages.hxx>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quorin {

namespace {

std::string TrimEnd (const std::string& theText)
{
  const size_t aLast = theText.find_last_not_of (" \t\r\n");
  return aLast == std::string::npos ? std::string() : theText.substr (0, aLast + 1);
}

bool EndsWith (const std::string& theText, const std::string& theEnd)
{
  return theText.size() >= theEnd.size() && theText.compare (theText.size() - theEnd.size(), theEnd.size(), theEnd) == 0;
}

//! Refuses an input whose ends do not match its format; an IGES file must end with its
//! terminate record.
void CheckEnds (const std::string& theName, Exchange_Format theFormat, const Exchange_Input::Ends& theEnds)
{
  const std::string aTail = TrimEnd (theEnds.myTail);
  switch (theFormat)
  {
    case Exchange_Format_XBF:
      if (theEnds.myHead.compare (0, 7, "BINFILE") != 0)
      {
        throw Exchange_Messages::Input (theName, "not a binary XCAF document");
      }
      break;
    case Exchange_Format_XML:
      if (theEnds.myHead.find ("<?xml") == std::string::npos || !EndsWith (aTail, "</document>"))
      {
        throw Exchange_Messages::Input (theName, "not a complete XML XCAF document");
      }
      break;
    case Exchange_Format_IGES:
    {
      const size_t      aLineStart = aTail.find_last_of ('\n');
      const std::string aLastLine  = aLineStart == std::string::npos ? aTail : aTail.substr (aLineStart + 1);
      if (aLastLine.size() < 73 || aLastLine[72] != 'T')
      {
        throw Exchange_Messages::Input (theName, "not a complete IGES file: it does not end with its terminate section");
      }
      break;
    }
    case Exchange_Format_BREP:
      if (theEnds.myHead.find ("CASCADE Topology V") == std::string::npos)
      {
        throw Exchange_Messages::Input (theName, "not an Open CASCADE BRep file");
      }
      break;
    default: break;
  }
}

//! The largest number written after each occurrence of the attribute's opening, such as
//! the N of tshape="+N"; 0 when there is none.
size_t LargestReference (const std::string& theText, const std::string& theAttribute)
{
  size_t aLargest = 0;
  for (size_t anAt = theText.find (theAttribute); anAt != std::string::npos; anAt = theText.find (theAttribute, anAt + 1))
  {
    const char* aDigits = theText.c_str() + anAt + theAttribute.size();
    aDigits += (*aDigits == '+' || *aDigits == '-') ? 1 : 0;
    aLargest = std::max (aLargest, static_cast<size_t> (std::strtoull (aDigits, nullptr, 10)));
  }
  return aLargest;
}

//! The count of the shape set's table "theTable N" in the section; 0 when it is missing.
size_t TableSize (const std::string& theSection, const std::string& theTable, size_t& theTableStart)
{
  theTableStart = theSection.find ("\n" + theTable + " ");
  if (theTableStart == std::string::npos)
  {
    return 0;
  }
  return static_cast<size_t> (std::strtoull (theSection.c_str() + theTableStart + theTable.size() + 2, nullptr, 10));
}

//! Refuses an XML document whose shapes section lacks locations or shapes its attributes
//! refer to, as when it was cut and its closing tags put back: Open CASCADE's XML reader
//! then throws from a destructor (a location without its table) or does not return.
//! Each shape of the section's table ends its list of sub-shapes with a '*' line end.
void CheckXmlShapes (const std::string& theName, const std::string& theText)
{
  const size_t aShapes   = LargestReference (theText, "tshape=\"");
  const size_t aLocation = LargestReference (theText, "locId=\"");
  if (aShapes == 0 && aLocation == 0)
  {
    return;
  }
  const size_t      aStart      = theText.find ("<shapes>");
  const size_t      anEnd       = theText.rfind ("</shapes>");
  const std::string aSection    = aStart == std::string::npos || anEnd == std::string::npos || anEnd < aStart
                                  ? std::string()
                                  : theText.substr (aStart, anEnd - aStart);
  size_t            aTableStart = 0;
  const bool        isLocated   = TableSize (aSection, "Locations", aTableStart) >= aLocation;
  const size_t      aTableSize  = TableSize (aSection, "TShapes", aTableStart);
  size_t            aComplete   = 0;
  for (size_t anAt = aSection.find ('*', aTableStart); aTableSize != 0 && anAt != std::string::npos;
       anAt        = aSection.find ('*', anAt + 1))
  {
    const size_t aNext = aSection.find_first_not_of (" \t\r", anAt + 1);
    aComplete += aNext == std::string::npos || aSection[aNext] == '\n' ? 1 : 0;
  }
  if (!isLocated || aTableSize < aShapes || aComplete < aTableSize)
  {
    throw Exchange_Messages::Input (theName, "not a complete XML XCAF document: its shapes section is incomplete");
  }
}

} // namespace

void Exchange_InputCheck::Check (const Exchange_Input& theInput, Exchange_Format theFormat)
{
  CheckEnds (theInput.Name(), theFormat, theInput.ReadEnds());
  if (theFormat == Exchange_Format_XML)
  {
    if (theInput.IsFile())
    {
      std::ifstream     aFile (theInput.Path(), std::ios::binary);
      const std::string aText ((std::istreambuf_iterator<char> (aFile)), std::istreambuf_iterator<char>());
      CheckXmlShapes (theInput.Name(), aText);
    }
    else
    {
      CheckXmlShapes (theInput.Name(), theInput.Data());
    }
  }
  if (theFormat == Exchange_Format_XBF)
  {
    const std::string aDamage = Exchange_BinaryCheck::CheckSections (*theInput.Open());
    if (!aDamage.empty())
    {
      throw Exchange_Messages::Input (theInput.Name(), "not a readable binary XCAF document: " + aDamage);
    }
  }
}

} // namespace quorin
