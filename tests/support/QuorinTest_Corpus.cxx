// Copyright (c) QuorinXDE developers.

#include <QuorinTest_Corpus.hxx>

#include <QuorinTest_Document.hxx>

#include <BaseXDE_DocModelImpl.hxx>
#include <BaseXDE_StepCompat.hxx>

#include <IFSelect_ReturnStatus.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace quorin {
namespace test {

namespace {

// Finds the STEP files that tests run on and moves documents between STEP files and XDE. The
// directory comes from an environment variable or a default under the source tree; CorpusFiles
// lists it, and CorpusCases turns the list into test cases. CorpusMissingMessage repeats the same
// directory choice to explain an empty list. ReadStep and WriteStep work on any path and do not
// depend on the corpus.
bool IsDirectory (const std::string& thePath)
{
  struct stat aStatus;
  return !thePath.empty() && ::stat (thePath.c_str(), &aStatus) == 0 && S_ISDIR (aStatus.st_mode);
}

bool HasStepExtension (const std::string& theName)
{
  // The last dot counts: "a.b.STP" gives "stp" and is accepted, while a name without a dot or
  // ending in one is rejected.
  const std::string::size_type aDot = theName.rfind ('.');
  if (aDot == std::string::npos)
  {
    return false;
  }
  std::string anExtension = theName.substr (aDot + 1);
  std::transform (anExtension.begin(), anExtension.end(), anExtension.begin(),
                  [] (unsigned char theChar) { return static_cast<char> (std::tolower (theChar)); });
  return anExtension == "step" || anExtension == "stp";
}

std::string DefaultCorpusDirectory()
{
  return std::string (QUORINXDE_SOURCE_DIR) + "/../shared/data/step";
}

} // namespace

std::string CorpusDirectory()
{
  const char* aNamed = std::getenv ("QUORINXDE_CORPUS");
  // An empty value counts as unset. A value that names no directory gives an empty result and does
  // not fall back to the default.
  if (aNamed != nullptr && *aNamed != '\0')
  {
    return IsDirectory (aNamed) ? std::string (aNamed) : std::string();
  }
  const std::string aDefault = DefaultCorpusDirectory();
  return IsDirectory (aDefault) ? aDefault : std::string();
}

std::vector<std::string> CorpusFiles()
{
  std::vector<std::string> aFiles;
  const std::string aDirectory = CorpusDirectory();
  DIR* aStream = aDirectory.empty() ? nullptr : ::opendir (aDirectory.c_str());
  if (aStream == nullptr)
  {
    return aFiles;
  }
  while (const dirent* anEntry = ::readdir (aStream))
  {
    if (HasStepExtension (anEntry->d_name))
    {
      // Bare names are kept, so a caller has to join them with CorpusDirectory() to open a file.
      aFiles.emplace_back (anEntry->d_name);
    }
  }
  ::closedir (aStream);
  // readdir promises no order; sorting by byte value keeps the list repeatable, with "B.step"
  // before "a.step".
  std::sort (aFiles.begin(), aFiles.end());
  return aFiles;
}

std::string CorpusMissingMessage()
{
  const char* aNamed = std::getenv ("QUORINXDE_CORPUS");
  if (aNamed != nullptr && *aNamed != '\0')
  {
    if (!IsDirectory (aNamed))
    {
      return "no STEP corpus: QUORINXDE_CORPUS names " + std::string (aNamed) + ", which is not a directory";
    }
  }
  else if (!IsDirectory (DefaultCorpusDirectory()))
  {
    return "no STEP corpus: QUORINXDE_CORPUS is not set and " + DefaultCorpusDirectory() + " does not exist";
  }
  return "no STEP files in " + CorpusDirectory();
}

std::vector<CorpusCase> CorpusCases()
{
  std::vector<CorpusCase> aCases;
  for (const std::string& aFile : CorpusFiles())
  {
    aCases.push_back (CorpusCase{aFile, aFile});
  }
  if (aCases.empty())
  {
    // A placeholder with an empty file name keeps the result from ever being empty.
    aCases.push_back (CorpusCase{"NoCorpus", std::string()});
  }
  return aCases;
}

opencascade::handle<TDocStd_Document> ReadStep (const std::string& thePath)
{
  STEPCAFControl_Reader aReader;
  aReader.SetNameMode (true);
  aReader.SetColorMode (true);
  aReader.SetLayerMode (true);
  aReader.SetSHUOMode (true);
  // The file is parsed before a document is created, so an unreadable file returns a null handle
  // with nothing to close.
  if (aReader.ReadFile (thePath.c_str()) != IFSelect_RetDone)
  {
    return opencascade::handle<TDocStd_Document>();
  }
  // Documents are created with automatic naming off; the guard gives the process its
  // setting back.
  const AutoNamingGuard aGuard;
  opencascade::handle<TDocStd_Document> aDoc;
  internal::BaseXDE_DocModelImpl::CreateDocument (aDoc);
  if (aDoc.IsNull() || !aReader.Transfer (aDoc))
  {
    CloseDocument (aDoc);
    return opencascade::handle<TDocStd_Document>();
  }
  // The document is handed over open; only the failure path above closes it.
  return aDoc;
}

bool WriteStep (const opencascade::handle<TDocStd_Document>& theDoc, const std::string& thePath)
{
  // Runs before the transfer, so that whatever it changes in the document reaches the written
  // file.
  internal::BaseXDE_StepCompat::ShowUnstyledHiddenReferences (theDoc);
  STEPCAFControl_Writer aWriter;
  aWriter.SetNameMode (true);
  aWriter.SetColorMode (true);
  aWriter.SetLayerMode (true);
  aWriter.SetSHUOMode (true);
  // A failed transfer skips the write, and either failure returns false.
  return aWriter.Transfer (theDoc, STEPControl_AsIs) && aWriter.Write (thePath.c_str()) == IFSelect_RetDone;
}

} // namespace test
} // namespace quorin
