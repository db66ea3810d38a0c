// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_BatchOutputs_HeaderFile
#define QuorinTool_BatchOutputs_HeaderFile

#include <QuorinTool_BatchInputs.hxx>

#include <sys/types.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace tool {

//! Where a converting batch writes each input: DIR/<the input's relative path> with the
//! output extension, and which outputs it must not write: one of the batch's inputs, or the
//! output of an earlier input.
class QuorinTool_BatchOutputs
{
public:
  //! @param[in] theDirectory  the output directory
  //! @param[in] theExtension  the outputs' extension, without its dot
  //! @param[in] theInputs     every input of the batch, of every shard, so that no shard
  //!                          overwrites an input of another
  QuorinTool_BatchOutputs (const std::string&                        theDirectory,
                           const std::string&                        theExtension,
                           const std::vector<QuorinTool_BatchInput>& theInputs);

  //! The output of theInput.
  std::string OutputOf (const QuorinTool_BatchInput& theInput) const;

  //! Claims theOutput for one input and makes its directory.
  //! @return why it cannot be written; empty when it can
  std::string Prepare (const std::string& theOutput);

private:
  using Identity = std::pair<dev_t, ino_t>;

  //! The identity of an existing file, to tell whether two names are the same file.
  static bool IdentityOf (const std::string& thePath, Identity& theIdentity);

private:
  std::string           myDirectory;
  std::string           myExtension;
  std::set<Identity>    myInputs;
  std::set<std::string> myOutputs; //!< claimed so far, lexically normalised
};

} // namespace tool
} // namespace quorin

#endif
