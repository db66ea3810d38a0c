// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_BuilderJournal_HeaderFile
#define QuorinTest_BuilderJournal_HeaderFile

#include <string>
#include <vector>

namespace quorin {
namespace test {

//! Records, while it lives, every call that reaches the core's model builder from anywhere
//! in the process, the library included: creations as "NewPartTarget P", enters as
//! "VisitEnterPart P true" (the element's name and the is-new flag), leaves as
//! "VisitLeavePart". A test may add lines of its own with Note(), so that one journal shows
//! how its calls and the builder's interleave. One journal at a time, on one thread.
//!
//! The builder's calls are caught by defining them in the test program, which takes
//! precedence over the core library's definitions; each forwards to the library's own.
//! Link the journal's source into a test program of its own: every builder call of that
//! program is then routed through it.
class BuilderJournal
{
public:
  BuilderJournal();
  ~BuilderJournal();
  BuilderJournal (const BuilderJournal&)            = delete;
  BuilderJournal& operator= (const BuilderJournal&) = delete;

  //! Appends a line of the caller's.
  void Note (const std::string& theLine) { myLines.push_back (theLine); }

  const std::vector<std::string>& Lines() const { return myLines; }

  //! The active journal; null when none lives.
  static BuilderJournal* Active();

private:
  std::vector<std::string> myLines;
  BuilderJournal*          myPrevious;
};

} // namespace test
} // namespace quorin

#endif
