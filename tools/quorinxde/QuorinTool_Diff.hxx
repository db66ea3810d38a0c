// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Diff_HeaderFile
#define QuorinTool_Diff_HeaderFile

#include <ModelXDE_ModelComparison.hxx>

#include <iosfwd>
#include <string>

namespace quorin {
namespace tool {

//! How the diff subcommand prints a comparison of two models.
class QuorinTool_Diff
{
public:
  //! Prints each difference on one line ("PATH: FIELD: A=VALUE B=VALUE"), each applied
  //! normalisation on a line starting with "normalised ", then a line with the count.
  static void PrintText (const ModelXDE_ModelComparison& theComparison, std::ostream& theOut);

  //! Prints the comparison as one JSON object of schema "quorinxde-diff/1".
  static void PrintJson (const ModelXDE_ModelComparison& theComparison,
                         const std::string&              theA,
                         const std::string&              theB,
                         std::ostream&                   theOut);

  //! The names accepted by --ignore, comma separated.
  static std::string IgnorableNames();

  QuorinTool_Diff() = delete;
};

} // namespace tool
} // namespace quorin

#endif
