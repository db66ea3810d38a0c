// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Progress_HeaderFile
#define QuorinTool_Progress_HeaderFile

#include <Message_ProgressIndicator.hxx>

#include <string>

namespace quorin {
namespace tool {

//! The progress of Open CASCADE's long reads and writes: shown, when asked, on standard error
//! as a percentage that rewrites its own line, cleared when the object goes; and broken off
//! once the command is asked to stop (QuorinTool_Supervisor::IsStopping()), so that Open
//! CASCADE's readers and writers return early.
class QuorinTool_Progress : public Message_ProgressIndicator
{
  DEFINE_STANDARD_RTTI_INLINE (QuorinTool_Progress, Message_ProgressIndicator)
public:
  //! @param[in] theTitle    what is in progress, such as "reading part.step"
  //! @param[in] theIsShown  true (default) to show the progress; false to only break it off
  explicit QuorinTool_Progress (const std::string& theTitle, bool theIsShown = true);

  ~QuorinTool_Progress() override;

  //! True when progress is worth showing: not asked to be quiet and standard error is a
  //! terminal.
  static bool IsWanted (bool theQuiet);

  void Show (const Message_ProgressScope& theScope, const Standard_Boolean theIsForce) override;

  //! True once the command is asked to stop.
  Standard_Boolean UserBreak() override;

private:
  void Print (int thePercent);

private:
  std::string myTitle;
  bool        myIsShown;
  int         myShown = -1; //!< the percentage on the line now; -1 before the first
};

} // namespace tool
} // namespace quorin

#endif
