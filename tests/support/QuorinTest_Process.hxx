// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_Process_HeaderFile
#define QuorinTest_Process_HeaderFile

#include <map>
#include <string>
#include <vector>

namespace quorin {
namespace test {

//! What a child process left behind: its exit status and what it wrote on standard output
//! and standard error.
struct ProcessResult
{
  int         myExitCode = -1; //!< -1 when it did not exit normally
  std::string myOutput;
  std::string myError;

  //! The value of the first output line "theKey=value"; empty when there is none.
  std::string Value (const std::string& theKey) const;
};

//! Where a child process's standard error goes.
enum class ErrorStream
{
  Pipe,    //!< a pipe, as when output is redirected
  Terminal //!< a pseudo-terminal, as when a person watches
};

//! Runs a program with exactly the given environment (nothing inherited but the sanitizers'
//! settings ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS and TSAN_OPTIONS) and waits for it.
ProcessResult RunProcess (const std::string&                        theProgram,
                          const std::vector<std::string>&           theArgs,
                          const std::map<std::string, std::string>& theEnvironment,
                          ErrorStream                               theErrorStream = ErrorStream::Pipe);

//! A fresh private directory, removed with its contents when the object goes.
class ScratchDirectory
{
public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory (const ScratchDirectory&) = delete;
  ScratchDirectory& operator= (const ScratchDirectory&) = delete;

  const std::string& Path() const { return myPath; }

  //! Names of the entries of the directory, sorted.
  std::vector<std::string> Entries() const;

private:
  std::string myPath;
};

bool        PathExists (const std::string& thePath);
std::string ReadFile (const std::string& thePath);
void        WriteFile (const std::string& thePath, const std::string& theContent);

} // namespace test
} // namespace quorin

#endif
