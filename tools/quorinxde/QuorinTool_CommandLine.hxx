// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_CommandLine_HeaderFile
#define QuorinTool_CommandLine_HeaderFile

#include <QuorinTool_Commands.hxx>
#include <QuorinTool_Error.hxx>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace quorin {
namespace tool {

//! One subcommand of the program: everything the command line needs to know of it.
struct QuorinTool_Command
{
  using AddOptions = std::function<void (CLI::App& theApp, QuorinTool_Options& theOptions)>;
  using Run        = std::function<QuorinTool_Status (const QuorinTool_Options& theOptions, std::ostream& theOut)>;

  std::string myName;
  std::string myUsage;      //!< "tree FILE [--json]": the name, its files and its own options
  std::string myHelp;       //!< what it does, in lines of at most 60 characters
  size_t      myMinFiles;   //!< how many file arguments it takes at least
  size_t      myMaxFiles;   //!< and at most
  std::string myFilesError; //!< "takes one file": said when their number is wrong
  AddOptions  myAddOptions; //!< adds the command's own options, writing into the options; may be empty
  Run         myRun;
};

//! The program's command line: global options (accepted before or after the command), one
//! subcommand with its own options and files, per-command help and the version.
class QuorinTool_CommandLine
{
public:
  //! What parsing asks the program to do.
  struct Parsed
  {
    const QuorinTool_Command* myCommand = nullptr; //!< null when help or the version was printed
    QuorinTool_Options        myOptions;
  };

  //! @param[in] theCommands  the subcommands, in the order the help lists them
  explicit QuorinTool_CommandLine (const std::vector<QuorinTool_Command>& theCommands);

  //! Parses the arguments after the program name; prints the help or the version to
  //! theOut when asked for.
  //! @throw QuorinTool_Error (usage) for a wrong command line, with the message users read
  Parsed Parse (const std::vector<std::string>& theArgs, std::ostream& theOut) const;

  //! The help of the program: its commands, options and exit statuses.
  std::string Help() const;

  //! The help of one command, with the options every command takes.
  std::string Help (const QuorinTool_Command& theCommand) const;

  //! A usage error, pointing to the help.
  static QuorinTool_Error UsageError (const std::string& theMessage);

  //! Adds an option taking one value to theApp. theTake is called with the value of each
  //! occurrence, in order: it checks it, throwing UsageError() when it is wrong, and keeps
  //! it (the last one, or each of a repeatable option).
  //! @param[in] theName   the option's names, as "-o,--output"
  //! @param[in] theNeeds  what the value is, for "option --x needs a shape type"
  static CLI::Option* AddValue (CLI::App&                                theApp,
                                const std::string&                       theName,
                                const std::string&                       theNeeds,
                                std::function<void (const std::string&)> theTake);

  //! Adds an option without a value to theApp, setting theFlag when given.
  static CLI::Option* AddFlag (CLI::App& theApp, const std::string& theName, bool& theFlag);

private:
  std::vector<QuorinTool_Command> myCommands;
};

} // namespace tool
} // namespace quorin

#endif
