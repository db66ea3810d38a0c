// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Progress_HeaderFile
#define QuorinTool_Progress_HeaderFile

#include <Message_ProgressIndicator.hxx>

#include <string>

namespace quorin {
namespace tool {

//! Shows the progress of a long read on standard error as a percentage that rewrites its
//! own line, and clears the line when it goes.
class QuorinTool_Progress : public Message_ProgressIndicator
{
  DEFINE_STANDARD_RTTI_INLINE (QuorinTool_Progress, Message_ProgressIndicator)
public:
  //! @param[in] theTitle  what is in progress, such as "reading part.step"
  explicit QuorinTool_Progress (const std::string& theTitle);

  ~QuorinTool_Progress() override;

  //! True when progress is worth showing: not asked to be quiet and standard error is a
  //! terminal.
  static bool IsWanted (bool theQuiet);

  void Show (const Message_ProgressScope& theScope, const Standard_Boolean theIsForce) override;

private:
  void Print (int thePercent);

private:
  std::string myTitle;
  int         myShown = -1; //!< the percentage on the line now; -1 before the first
};

} // namespace tool
} // namespace quorin

#endif
