// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Diff_HeaderFile
#define QuorinTool_Diff_HeaderFile

#include <ModelXDE_ModelComparison.hxx>
#include <QuorinTool_DocumentCensus.hxx>

#include <iosfwd>
#include <string>

namespace quorin {
namespace tool {

//! How the diff subcommand prints a comparison of two models, with the censuses of the two
//! documents they were imported from: where those differ is a difference too.
class QuorinTool_Diff
{
public:
  //! True when the models are equal and the documents hold the same beside them.
  static bool IsEqual (const ModelXDE_ModelComparison&  theComparison,
                       const QuorinTool_DocumentCensus& theCensusA,
                       const QuorinTool_DocumentCensus& theCensusB);

  //! Prints each difference on one line ("PATH: FIELD: A=VALUE B=VALUE"), the documents'
  //! first, each applied normalisation on a line starting with "normalised ", a line
  //! starting with "not compared: " when either document holds what the model does not,
  //! then a line with the count.
  static void PrintText (const ModelXDE_ModelComparison&  theComparison,
                         const QuorinTool_DocumentCensus& theCensusA,
                         const QuorinTool_DocumentCensus& theCensusB,
                         std::ostream&                    theOut);

  //! Prints the comparison as one JSON object of schema "quorinxde-diff/1", the censuses
  //! under "not_compared".
  static void PrintJson (const ModelXDE_ModelComparison&  theComparison,
                         const QuorinTool_DocumentCensus& theCensusA,
                         const QuorinTool_DocumentCensus& theCensusB,
                         const std::string&               theA,
                         const std::string&               theB,
                         std::ostream&                    theOut);

  //! The names accepted by --ignore, comma separated.
  static std::string IgnorableNames();

  QuorinTool_Diff() = delete;
};

} // namespace tool
} // namespace quorin

#endif
