// Copyright (c) QuorinXDE developers.

// quorinxde: reads CAD files into XCAF documents and shows what the library makes of them.

#include <QuorinTool_Batch.hxx>
#include <QuorinTool_CodePage.hxx>
#include <QuorinTool_Commands.hxx>
#include <QuorinTool_DescriptorBuffer.hxx>
#include <QuorinTool_Diff.hxx>
#include <QuorinTool_Error.hxx>
#include <QuorinTool_Supervisor.hxx>
#include <QuorinTool_Text.hxx>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace quorin;
using namespace quorin::tool;

namespace {

const char THE_HELP[] =
  "usage: quorinxde COMMAND [OPTIONS] FILE...\n"
  "\n"
  "Reads a CAD file into an XCAF document and shows or converts what the QuorinXDE\n"
  "library makes of it.\n"
  "\n"
  "commands:\n"
  "  tree FILE [--json]      prints the model imported from FILE as an indented tree:\n"
  "                          assemblies, instances with their placement, parts with their\n"
  "                          body and face count and their named, coloured, hidden or\n"
  "                          layered sub-shapes, colours (#rrggbb, sRGB, #rrggbbaa when\n"
  "                          not opaque), hidden elements, layers; an element used more\n"
  "                          than once shows its number [N] and is printed in full at its\n"
  "                          first use only; --json prints the same as JSON (schema\n"
  "                          \"quorinxde-tree/2\", see the README)\n"
  "  stats FILE              prints counts of the model's contents and the time taken to\n"
  "                          read, import, export (both without parameters) and query\n"
  "                          attributes\n"
  "  colors FILE [--surface TYPE] [--curve TYPE] [--limit TYPE] [--visible-only]\n"
  "                          prints, per effective colour, how many located shapes of\n"
  "                          each type carry it and their names; TYPE is one of shape,\n"
  "                          solid, shell, face, wire, edge, vertex, compound (default\n"
  "                          shape); --visible-only leaves out roots on hidden layers\n"
  "  convert IN OUT          imports IN into a model, exports the model into a new XCAF\n"
  "                          document and writes it as OUT, in the format of OUT's\n"
  "                          extension: .step/.stp, .xbf (binary XCAF), .xml (XML XCAF);\n"
  "                          both steps carry alpha, visibility and the layers of elements\n"
  "                          and sub-shapes\n"
  "  diff A B [--json] [--ignore NAME]...\n"
  "                          imports A and B with everything the conversion can carry\n"
  "                          and prints each way B's model differs from A's, one line\n"
  "                          each (path, field, both values), then their count; --ignore\n"
  "                          applies a named change that a trip makes by design to A's\n"
  "                          model (repeatable; names in the README); --json prints one\n"
  "                          object (schema \"quorinxde-diff/1\", see the README)\n"
  "\n"
  "readable formats: .step/.stp, .iges/.igs, .xbf, .xml\n"
  "\n"
  "options:\n"
  "  -q, --quiet             shows no progress while reading\n"
  "  --timeout S             ends the command after S seconds (a decimal number, more than\n"
  "                          0) with status 5, leaving no temporary file behind\n"
  "  --codepage CP           decodes the text of a STEP input, such as its names, from the\n"
  "                          code page CP instead of UTF-8; CP is one of UTF8, CP1250,\n"
  "                          CP1251, CP1252, CP1253, CP1254, CP1255, CP1256, CP1257,\n"
  "                          CP1258, CP850, iso8859-1 to iso8859-9, SJIS, EUC, GB,\n"
  "                          NoConversion, SystemLocale, in any letter case; it concerns\n"
  "                          STEP only: Open CASCADE has no such setting for IGES, and\n"
  "                          .xbf and .xml hold Unicode\n"
  "  -h, --help              prints this help\n"
  "\n"
  "Progress of STEP and IGES reads is shown on standard error when it is a terminal.\n"
  "\n"
  "exit status:\n"
  "  0  success\n"
  "  1  usage error: unknown command, option or code page, missing or extra arguments, a\n"
  "     file name whose extension names no supported format\n"
  "  2  the input cannot be read: missing, a directory, unreadable, truncated, of another\n"
  "     format than its extension says, or holding no shapes\n"
  "  3  the output cannot be written (an existing OUT is left unchanged), or standard\n"
  "     output cannot be written\n"
  "  4  diff: the files differ\n"
  "  5  --timeout: the command did not finish in time\n"
  "  129, 130, 143  ended by SIGHUP, SIGINT or SIGTERM (temporary files are removed)\n"
  "  141  standard output was closed before everything was written, as by `| head`\n"
  "\n"
  "A fault of Open CASCADE while reading or writing a file is reported as a failure to\n"
  "read (2) or to write (3) that file.\n";

QuorinTool_Error UsageError (const std::string& theMessage)
{
  return QuorinTool_Error (QuorinTool_Status_Usage, theMessage + " (see quorinxde --help)");
}

std::string CodePageArgument (const std::string& theValue)
{
  const std::string aName = QuorinTool_CodePage::Find (theValue);
  if (aName.empty())
  {
    std::string aNames;
    for (const std::string& aKnown : QuorinTool_CodePage::Names())
    {
      aNames += (aNames.empty() ? "" : ", ") + aKnown;
    }
    throw UsageError ("unknown code page '" + theValue + "' for --codepage; use " + aNames);
  }
  return aName;
}

//! Longer than any run worth waiting for, and short enough for the clock's arithmetic.
const double THE_LONGEST_TIMEOUT = 1.0e7;

double TimeoutArgument (const std::string& theValue)
{
  char*        anEnd = nullptr;
  const double aSeconds = theValue.empty() ? 0.0 : std::strtod (theValue.c_str(), &anEnd);
  if (theValue.empty() || *anEnd != '\0' || !std::isfinite (aSeconds) || aSeconds <= 0.0 || aSeconds > THE_LONGEST_TIMEOUT)
  {
    throw UsageError ("invalid number of seconds '" + theValue + "' for --timeout");
  }
  return aSeconds;
}

TopAbs_ShapeEnum ShapeTypeArgument (const std::string& theOption, const std::string& theValue)
{
  TopAbs_ShapeEnum aType = TopAbs_SHAPE;
  if (!QuorinTool_Text::ParseShapeType (theValue, aType) || aType == TopAbs_COMPSOLID)
  {
    throw UsageError ("unknown shape type '" + theValue + "' for " + theOption
                      + "; use shape, solid, shell, face, wire, edge, vertex or compound");
  }
  return aType;
}

//! One subcommand: how many files it takes, which options it accepts, what it runs.
struct Command
{
  size_t                                                       myFiles;
  std::vector<std::string>                                     myOptions;
  std::function<QuorinTool_Status (const QuorinTool_Options&, std::ostream&)> myRun;
};

//! A command that exits with success unless it throws.
std::function<QuorinTool_Status (const QuorinTool_Options&, std::ostream&)>
  Succeeding (void (*theRun) (const QuorinTool_Options&, std::ostream&))
{
  return [theRun] (const QuorinTool_Options& theOptions, std::ostream& theOut) {
    theRun (theOptions, theOut);
    return QuorinTool_Status_Success;
  };
}

ModelXDE_Normalisation IgnoreArgument (const std::string& theValue)
{
  ModelXDE_Normalisation aNormalisation = ModelXDE_Normalisation::EmptyNameUnnamed;
  if (!ModelXDE_NormalisationName::Parse (theValue, aNormalisation))
  {
    throw UsageError ("unknown normalisation '" + theValue + "' for --ignore; use one of "
                      + QuorinTool_Diff::IgnorableNames());
  }
  return aNormalisation;
}

const std::map<std::string, Command>& Commands()
{
  static const std::map<std::string, Command> THE_COMMANDS = {
    {"tree",    {1, {"--json"}, Succeeding (&QuorinTool_Commands::Tree)}},
    {"stats",   {1, {}, Succeeding (&QuorinTool_Commands::Stats)}},
    {"colors",  {1, {"--surface", "--curve", "--limit", "--visible-only"}, Succeeding (&QuorinTool_Commands::Colors)}},
    {"convert", {2, {}, [] (const QuorinTool_Options& theOptions, std::ostream&) {
                   QuorinTool_Commands::Convert (theOptions);
                   return QuorinTool_Status_Success;
                 }}},
    {"diff",    {2, {"--json", "--ignore"}, [] (const QuorinTool_Options& theOptions, std::ostream& theOut) {
                   return QuorinTool_Commands::Diff (theOptions, theOut) ? QuorinTool_Status_Success
                                                                         : QuorinTool_Status_Differ;
                 }}},
  };
  return THE_COMMANDS;
}

bool Accepts (const Command& theCommand, const std::string& theOption)
{
  for (const std::string& anOption : theCommand.myOptions)
  {
    if (anOption == theOption)
    {
      return true;
    }
  }
  return false;
}

//! Takes the option at theIndex, and its value, when it is one of how files are read, which
//! every command accepts since every command reads.
//! @return false, changing nothing, for another option
bool ParseReadingOption (const std::vector<std::string>& theArgs, size_t& theIndex, QuorinTool_Options& theOptions)
{
  const std::string& anArg = theArgs[theIndex];
  if (anArg == "-q" || anArg == "--quiet")
  {
    theOptions.myQuiet = true;
    return true;
  }
  if (anArg == "--timeout")
  {
    if (theIndex + 1 == theArgs.size())
    {
      throw UsageError ("option --timeout needs a number of seconds");
    }
    theOptions.myTimeout = TimeoutArgument (theArgs[++theIndex]);
    return true;
  }
  if (anArg == "--codepage")
  {
    if (theIndex + 1 == theArgs.size())
    {
      throw UsageError ("option --codepage needs a code page");
    }
    theOptions.myCodePage = CodePageArgument (theArgs[++theIndex]);
    return true;
  }
  return false;
}

//! Parses the arguments after the command name into options and file names.
QuorinTool_Options ParseArguments (const std::string& theName, const Command& theCommand,
                                   const std::vector<std::string>& theArgs)
{
  QuorinTool_Options       anOptions;
  std::vector<std::string> aFiles;
  bool                     isOptionsEnd = false;
  for (size_t anIndex = 0; anIndex < theArgs.size(); ++anIndex)
  {
    const std::string& anArg = theArgs[anIndex];
    if (isOptionsEnd || anArg.empty() || anArg[0] != '-' || anArg == "-")
    {
      aFiles.push_back (anArg);
      continue;
    }
    if (anArg == "--")
    {
      isOptionsEnd = true;
    }
    else if (ParseReadingOption (theArgs, anIndex, anOptions))
    {
      continue;
    }
    else if (!Accepts (theCommand, anArg))
    {
      throw UsageError ("unknown option '" + anArg + "' for " + theName);
    }
    else if (anArg == "--json")
    {
      anOptions.myJson = true;
    }
    else if (anArg == "--visible-only")
    {
      anOptions.myVisibleOnly = true;
    }
    else if (anArg == "--ignore")
    {
      if (anIndex + 1 == theArgs.size())
      {
        throw UsageError ("option --ignore needs a normalisation name");
      }
      anOptions.myIgnored.insert (IgnoreArgument (theArgs[++anIndex]));
    }
    else
    {
      if (anIndex + 1 == theArgs.size())
      {
        throw UsageError ("option " + anArg + " needs a shape type");
      }
      const TopAbs_ShapeEnum aType = ShapeTypeArgument (anArg, theArgs[++anIndex]);
      (anArg == "--surface" ? anOptions.mySurfaceType : anArg == "--curve" ? anOptions.myCurveType
                                                                            : anOptions.myLimitType) = aType;
    }
  }
  if (aFiles.size() != theCommand.myFiles)
  {
    throw UsageError (theName + (theCommand.myFiles == 1 ? " takes one file"
                                 : theName == "diff"     ? " takes two files"
                                                         : " takes an input and an output file"));
  }
  anOptions.myInput  = aFiles[0];
  anOptions.myOutput = aFiles.size() > 1 ? aFiles[1] : std::string();
  return anOptions;
}

//! The value of the option at theIndex, which it moves past.
const std::string& BatchValue (const std::vector<std::string>& theArgs, size_t& theIndex, const char* theWhat)
{
  if (theIndex + 1 == theArgs.size())
  {
    throw UsageError ("option " + theArgs[theIndex] + " needs " + theWhat);
  }
  return theArgs[++theIndex];
}

size_t JobsArgument (const std::string& theValue)
{
  const unsigned long aCount = theValue.find_first_not_of ("0123456789") == std::string::npos
                                 ? std::strtoul (theValue.c_str(), nullptr, 10) : 0;
  if (theValue.empty() || aCount < 1 || aCount > 4096)
  {
    throw UsageError ("invalid number of jobs '" + theValue + "' for --jobs; use 1 to 4096");
  }
  return aCount;
}

//! Parses the arguments after "batch".
QuorinTool_BatchOptions ParseBatchArguments (const std::vector<std::string>& theArgs)
{
  QuorinTool_BatchOptions anOptions;
  QuorinTool_Options      aReading;
  bool                    isOptionsEnd = false;
  for (size_t anIndex = 0; anIndex < theArgs.size(); ++anIndex)
  {
    const std::string& anArg = theArgs[anIndex];
    if (isOptionsEnd || anArg.empty() || anArg[0] != '-')
    {
      anOptions.myInputs.push_back (anArg);
    }
    else if (anArg == "--")
    {
      isOptionsEnd = true;
    }
    else if (ParseReadingOption (theArgs, anIndex, aReading))
    {
      continue;
    }
    else if (anArg == "--command")
    {
      anOptions.myCommand = BatchValue (theArgs, anIndex, "a command");
    }
    else if (anArg == "--jobs" || anArg == "-j")
    {
      anOptions.myJobs = JobsArgument (BatchValue (theArgs, anIndex, "a number"));
    }
    else if (anArg == "--shard")
    {
      anOptions.myShard = QuorinTool_BatchShard::Parse (BatchValue (theArgs, anIndex, "K/N"));
    }
    else if (anArg == "--out-dir")
    {
      anOptions.myOutDir = BatchValue (theArgs, anIndex, "a directory");
    }
    else if (anArg == "--to")
    {
      const std::string& anExtension = BatchValue (theArgs, anIndex, "an extension");
      anOptions.myTo = anExtension.compare (0, 1, ".") == 0 ? anExtension.substr (1) : anExtension;
    }
    else if (anArg == "--json-lines")
    {
      anOptions.myJsonLines = BatchValue (theArgs, anIndex, "a file or -");
    }
    else if (anArg == "--diff")
    {
      anOptions.myDiff = true;
    }
    else
    {
      throw UsageError ("unknown option '" + anArg + "' for batch");
    }
  }
  anOptions.myQuiet    = aReading.myQuiet;
  anOptions.myTimeout  = aReading.myTimeout;
  anOptions.myCodePage = aReading.myCodePage;
  return anOptions;
}

int Run (const std::vector<std::string>& theArgs)
{
  if (theArgs.empty() || theArgs[0] == "-h" || theArgs[0] == "--help" || theArgs[0] == "help")
  {
    std::cout << THE_HELP;
    return QuorinTool_Status_Success;
  }
  const auto aCommand = Commands().find (theArgs[0]);
  if (theArgs[0] == "batch")
  {
    const std::vector<std::string> anArgs (theArgs.begin() + 1, theArgs.end());
    if (std::find (anArgs.begin(), anArgs.end(), "-h") != anArgs.end()
        || std::find (anArgs.begin(), anArgs.end(), "--help") != anArgs.end())
    {
      std::cout << THE_HELP;
      return QuorinTool_Status_Success;
    }
    const QuorinTool_BatchOptions anOptions = ParseBatchArguments (anArgs);
    // --timeout is each input's; the batch itself ends only by a signal.
    QuorinTool_Supervisor::Start (0.0);
    return QuorinTool_Batch::Run (anOptions, std::cout);
  }
  if (aCommand == Commands().end())
  {
    throw UsageError ("unknown command '" + theArgs[0] + "'");
  }
  const std::vector<std::string> anArgs (theArgs.begin() + 1, theArgs.end());
  for (const std::string& anArg : anArgs)
  {
    if (anArg == "-h" || anArg == "--help")
    {
      std::cout << THE_HELP;
      return QuorinTool_Status_Success;
    }
  }
  const QuorinTool_Options anOptions = ParseArguments (theArgs[0], aCommand->second, anArgs);
  QuorinTool_Supervisor::Start (anOptions.myTimeout);
  return aCommand->second.myRun (anOptions, std::cout);
}

//! Standard output through a descriptor buffer, which tells why a write failed.
class StandardOutput
{
public:
  StandardOutput()
  : myBuffer (STDOUT_FILENO),
    myKept (std::cout.rdbuf (&myBuffer))
  {
  }

  ~StandardOutput() { std::cout.rdbuf (myKept); }

  StandardOutput (const StandardOutput&) = delete;
  StandardOutput& operator= (const StandardOutput&) = delete;

  //! Writes what is buffered; the errno of the first failed write, 0 when none failed.
  int Flush()
  {
    std::cout.flush();
    myBuffer.Flush();
    return myBuffer.Error();
  }

private:
  QuorinTool_DescriptorBuffer myBuffer;
  std::streambuf*             myKept;
};

//! One line on standard error, whatever the message holds.
void Report (const std::string& theMessage)
{
  std::string aLine = theMessage;
  for (char& aChar : aLine)
  {
    if (aChar == '\n' || aChar == '\r')
    {
      aChar = ' ';
    }
  }
  std::cerr << "quorinxde: " << aLine << std::endl;
}

//! Runs the command with faults contained, as far as Open CASCADE's handlers can, anywhere
//! in it, not only in the reads and writes that name their file.
int RunContained (const std::vector<std::string>& theArgs)
{
  OCC_CATCH_SIGNALS
  return Run (theArgs);
}

//! Runs the command and reports its failure; the exit status.
int RunReported (const std::vector<std::string>& theArgs)
{
  try
  {
    return RunContained (theArgs);
  }
  catch (const QuorinTool_Error& theError)
  {
    Report (theError.what());
    return theError.Status();
  }
  catch (const Standard_Failure& theFailure)
  {
    Report (std::string ("Open CASCADE failed: ") + theFailure.DynamicType()->Name() + ": "
            + theFailure.GetMessageString());
    return QuorinTool_Status_InputFailed;
  }
  catch (const std::exception& theError)
  {
    Report (std::string ("failed: ") + theError.what());
    return QuorinTool_Status_InputFailed;
  }
  catch (...)
  {
    Report ("failed: an unknown exception was thrown");
    return QuorinTool_Status_InputFailed;
  }
}

} // namespace

int main (int theArgc, char** theArgv)
{
  QuorinTool_Supervisor::Prepare();
  // Open CASCADE's translators report on standard output through the default messenger;
  // the program's output is its own, and its errors are reported as they are thrown.
  Message::DefaultMessenger()->ChangePrinters().Clear();
  int aStatus = QuorinTool_Status_Success;
  {
    StandardOutput anOutput;
    aStatus = RunReported (std::vector<std::string> (theArgv + 1, theArgv + theArgc));
    const int anError = anOutput.Flush();
    if (anError == EPIPE)
    {
      // The reader has gone, as `| head` does: nothing to tell it, and nobody to tell.
      aStatus = QuorinTool_Status_BrokenPipe;
    }
    else if (anError != 0 && aStatus == QuorinTool_Status_Success)
    {
      Report (std::string ("cannot write to standard output: ") + std::strerror (anError));
      aStatus = QuorinTool_Status_OutputFailed;
    }
  }
  QuorinTool_Supervisor::Finish();
  return aStatus;
}
