// Copyright (c) QuorinXDE developers.

#ifndef Exchange_StepCodePage_HeaderFile
#define Exchange_StepCodePage_HeaderFile

#include <Exchange_Input.hxx>

#include <Message_ProgressRange.hxx>

#include <mutex>
#include <string>

namespace quorin {

//! The code page a STEP input is read from, and Open CASCADE's process-wide setting of it.
class Exchange_StepCodePage
{
public:
  //! The code page, and what to tell the user of it.
  struct Choice
  {
    std::string myName;    //!< as Exchange_CodePage::Find() names it
    std::string myWarning; //!< without the input's name; empty when there is nothing to tell
  };

  //! Decides the code page from the input's text (Exchange_StepText). An input that is UTF-8
  //! already is read as UTF-8, whatever was given: its string literals are valid UTF-8, or
  //! its header tells that this library wrote it or declares UTF-8. Another is read from the
  //! code page given, or, when none is, from the one Exchange_CodePage::Detect() finds, with
  //! a warning that names it; when it finds none, as UTF-8 with a warning that ends with
  //! "; read as UTF-8".
  //! @param[in] theInput     the STEP input
  //! @param[in] theGiven     the code page given, as Exchange_CodePage::Find() names it;
  //!                         empty to detect it
  //! @param[in] theProgress  reading the text stops early when it is broken off
  static Choice Choose (const Exchange_Input& theInput, const std::string& theGiven, const Message_ProgressRange& theProgress);

  //! The lock under which Open CASCADE's process-wide settings of its STEP and IGES readers
  //! are defined, changed and used: held from the setting to the end of the transfer, and
  //! taken again by what it calls.
  static std::recursive_mutex& SettingsLock();

  //! Sets read.step.codepage while it lives, so that the STEP model read meanwhile is decoded
  //! from the code page, and gives the setting back the value it had. Made under
  //! SettingsLock().
  class Scope
  {
  public:
    //! @param[in] theName  a name as Exchange_CodePage::Find() gives it; empty leaves the
    //!                     setting as it is
    explicit Scope (const std::string& theName);

    ~Scope();

    Scope (const Scope&)            = delete;
    Scope& operator= (const Scope&) = delete;

  private:
    std::string myPrevious; //!< empty when nothing was set
  };

  Exchange_StepCodePage() = delete;
};

} // namespace quorin

#endif
