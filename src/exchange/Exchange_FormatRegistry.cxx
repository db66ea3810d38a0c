// Copyright (c) QuorinXDE developers.

#include <Exchange_FormatRegistry.hxx>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace quorin {

namespace {

struct FormatEntry
{
  Exchange_Format myFormat;
  const char*     myName;
  const char*     myExtensions[3];
  bool            myIsReadable;
  bool            myIsDocumentWritable;
  bool            myIsMesh;
};

const FormatEntry THE_FORMATS[] = {
  {Exchange_Format_STEP, "step", {"step", "stp", "p21"}, true, true, false},
  {Exchange_Format_IGES, "iges", {"iges", "igs", nullptr}, true, false, false},
  {Exchange_Format_BREP, "brep", {"brep", nullptr, nullptr}, true, false, false},
  {Exchange_Format_XBF, "xbf", {"xbf", nullptr, nullptr}, true, true, false},
  {Exchange_Format_XML, "xml", {"xml", nullptr, nullptr}, true, true, false},
  {Exchange_Format_GLB, "glb", {"glb", nullptr, nullptr}, false, false, true},
  {Exchange_Format_GLTF, "gltf", {"gltf", nullptr, nullptr}, false, false, true},
  {Exchange_Format_OBJ, "obj", {"obj", nullptr, nullptr}, false, false, true},
  {Exchange_Format_STL, "stl", {"stl", nullptr, nullptr}, false, false, true},
};

const FormatEntry* Find (Exchange_Format theFormat)
{
  const auto anEntry = std::find_if (std::begin (THE_FORMATS), std::end (THE_FORMATS),
                                     [theFormat] (const FormatEntry& theEntry) { return theEntry.myFormat == theFormat; });
  return anEntry == std::end (THE_FORMATS) ? nullptr : &*anEntry;
}

std::string Lower (const std::string& theText)
{
  std::string aLower (theText);
  std::transform (aLower.begin(), aLower.end(), aLower.begin(),
                  [] (unsigned char theChar) { return static_cast<char> (std::tolower (theChar)); });
  return aLower;
}

//! The format whose name or one of whose extensions is the text, already in lower case.
Exchange_Format WithExtension (const std::string& theText)
{
  for (const FormatEntry& anEntry : THE_FORMATS)
  {
    for (const char* anExtension : anEntry.myExtensions)
    {
      if (anExtension != nullptr && theText == anExtension)
      {
        return anEntry.myFormat;
      }
    }
  }
  return Exchange_Format_Unknown;
}

} // namespace

Exchange_Format Exchange_FormatRegistry::FromPath (const std::string& thePath)
{
  const size_t aSlash = thePath.find_last_of ('/');
  const size_t aDot   = thePath.find_last_of ('.');
  if (aDot == std::string::npos || (aSlash != std::string::npos && aDot < aSlash))
  {
    return Exchange_Format_Unknown;
  }
  return WithExtension (Lower (thePath.substr (aDot + 1)));
}

Exchange_Format Exchange_FormatRegistry::FromName (const std::string& theName)
{
  return WithExtension (Lower (theName));
}

Exchange_Format Exchange_FormatRegistry::FromContent (const std::string& theHead)
{
  if (theHead.compare (0, 12, "ISO-10303-21") == 0)
  {
    return Exchange_Format_STEP;
  }
  if (theHead.compare (0, 7, "BINFILE") == 0)
  {
    return Exchange_Format_XBF;
  }
  if (theHead.find ("<?xml") != std::string::npos)
  {
    return Exchange_Format_XML;
  }
  if (theHead.find ("CASCADE Topology V") != std::string::npos)
  {
    return Exchange_Format_BREP;
  }
  // An IGES file's lines are 80 columns, the first in its start section.
  const size_t aLineEnd = theHead.find_first_of ("\r\n");
  if (aLineEnd == 80 && theHead[72] == 'S')
  {
    return Exchange_Format_IGES;
  }
  return Exchange_Format_Unknown;
}

const char* Exchange_FormatRegistry::Name (Exchange_Format theFormat)
{
  const FormatEntry* anEntry = Find (theFormat);
  return anEntry != nullptr ? anEntry->myName : "unknown";
}

std::vector<std::string> Exchange_FormatRegistry::Extensions (Exchange_Format theFormat)
{
  std::vector<std::string> anExtensions;
  if (const FormatEntry* anEntry = Find (theFormat))
  {
    for (const char* anExtension : anEntry->myExtensions)
    {
      if (anExtension != nullptr)
      {
        anExtensions.emplace_back (anExtension);
      }
    }
  }
  return anExtensions;
}

bool Exchange_FormatRegistry::IsReadable (Exchange_Format theFormat)
{
  const FormatEntry* anEntry = Find (theFormat);
  return anEntry != nullptr && anEntry->myIsReadable;
}

bool Exchange_FormatRegistry::IsDocumentWritable (Exchange_Format theFormat)
{
  const FormatEntry* anEntry = Find (theFormat);
  return anEntry != nullptr && anEntry->myIsDocumentWritable;
}

bool Exchange_FormatRegistry::IsMesh (Exchange_Format theFormat)
{
  const FormatEntry* anEntry = Find (theFormat);
  return anEntry != nullptr && anEntry->myIsMesh;
}

} // namespace quorin
