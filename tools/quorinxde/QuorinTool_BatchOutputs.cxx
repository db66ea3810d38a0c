// Copyright (c) QuorinXDE developers.

#include <QuorinTool_BatchOutputs.hxx>

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace quorin {
namespace tool {

namespace fs = std::filesystem;

QuorinTool_BatchOutputs::QuorinTool_BatchOutputs (const std::string&                        theDirectory,
                                                  const std::string&                        theExtension,
                                                  const std::vector<QuorinTool_BatchInput>& theInputs)
: myDirectory (theDirectory),
  myExtension (theExtension)
{
  for (const QuorinTool_BatchInput& anInput : theInputs)
  {
    Identity anIdentity;
    if (IdentityOf (anInput.myPath, anIdentity))
    {
      myInputs.insert (anIdentity);
    }
  }
}

bool QuorinTool_BatchOutputs::IdentityOf (const std::string& thePath, Identity& theIdentity)
{
  struct stat aStat;
  if (::stat (thePath.c_str(), &aStat) != 0)
  {
    return false;
  }
  theIdentity = {aStat.st_dev, aStat.st_ino};
  return true;
}

std::string QuorinTool_BatchOutputs::OutputOf (const QuorinTool_BatchInput& theInput) const
{
  fs::path anOutput = fs::path (myDirectory) / theInput.myRelative;
  anOutput.replace_extension ("." + myExtension);
  return anOutput.string();
}

std::string QuorinTool_BatchOutputs::Prepare (const std::string& theOutput)
{
  if (!myOutputs.insert (fs::path (theOutput).lexically_normal().string()).second)
  {
    return "cannot write " + theOutput + ": it is the output of another input of the batch";
  }
  Identity anIdentity;
  if (IdentityOf (theOutput, anIdentity) && myInputs.count (anIdentity) != 0)
  {
    return "cannot write " + theOutput + ": it is an input of the batch";
  }
  std::error_code anError;
  const fs::path  aDirectory = fs::path (theOutput).parent_path();
  if (!aDirectory.empty())
  {
    fs::create_directories (aDirectory, anError);
  }
  return anError ? "cannot write " + theOutput + ": cannot make " + aDirectory.string() + ": " + anError.message()
                 : std::string();
}

} // namespace tool
} // namespace quorin
