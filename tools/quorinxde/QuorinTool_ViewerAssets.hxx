// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_ViewerAssets_HeaderFile
#define QuorinTool_ViewerAssets_HeaderFile

#include <string_view>

namespace quorin {
namespace tool {

//! The viewer page's template and its script (three.js and the page's own code in one
//! bundle), built from web/viewer/ and compiled into the program, so that `view` needs
//! nothing at run time.
class QuorinTool_ViewerAssets
{
public:
  //! The page, with the places {{TITLE}}, {{TREE}}, {{GLB}} and {{SCRIPT}} to fill.
  static std::string_view Page();

  //! The script, safe to put into a <script> element as it is.
  static std::string_view Script();

  QuorinTool_ViewerAssets() = delete;
};

} // namespace tool
} // namespace quorin

#endif
