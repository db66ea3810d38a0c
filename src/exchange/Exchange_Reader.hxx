// Copyright (c) QuorinXDE developers.

#ifndef Exchange_Reader_HeaderFile
#define Exchange_Reader_HeaderFile

#include <Exchange_Document.hxx>
#include <Exchange_Macro.hxx>
#include <Exchange_ReadParameters.hxx>
#include <Exchange_Report.hxx>

#include <Message_ProgressRange.hxx>

#include <istream>
#include <string>

namespace quorin {

//! Reads STEP, IGES, BRep, XBF and XML into an XCAF document.
//!
//! STEP is read with names, colours, layers, styled usage occurrences and the names of
//! sub-shapes, its text decoded from the code page given or detected; IGES with names,
//! colours and layers; a BRep file holds one shape, which becomes one part without a name or
//! colour; XBF and XML are Open CASCADE's storage of XCAF documents, checked before Open
//! CASCADE reads them (their storage readers trust what they read: a damaged file could
//! crash them or never return). A file must hold at least one shape.
//!
//! Open CASCADE's work runs on a thread with a large stack (its readers recurse once per
//! level of an assembly), the caller waiting for it, and with its faults contained: when the
//! process has Open CASCADE's signal handlers installed (OSD::SetSignal()), a fault inside it
//! (SIGSEGV, SIGBUS, SIGILL, SIGFPE) fails the read as an exception of Open CASCADE does.
//! The library installs no handler itself, since they are the process's.
//!
//! Each read has its own report: its status, the one-line message of a failure ("cannot read
//! NAME: REASON") and its warnings in order (external files of a STEP file that cannot be
//! read, a code page detected). The library prints nothing itself; Open CASCADE's
//! translators report through its default messenger (Message::DefaultMessenger()), which a
//! caller may silence.
//!
//! Open CASCADE 7.6.3 keeps the settings of its STEP and IGES readers (the code page, the
//! reading of sub-shape names, the resources that switch healing off) only for the whole
//! process (Interface_Static, environment variables), so the STEP and IGES reads of a process
//! take turns under one lock of the library, and the settings are given back their values
//! after each; what else the process does with those settings meanwhile is not guarded. A
//! read of XBF or XML opens its document in the process-wide XCAF application under
//! BaseXDE_ApplicationLock, as the document holder makes and closes its documents: stored
//! documents are read one at a time, each beside the reads of other formats.
class Exchange_Reader
{
public:
  //! Reads a file.
  //! @param[in]  thePath        the file, a regular one
  //! @param[out] theDocument    receives the document read when the read is done; left as
  //!                            it was otherwise
  //! @param[in]  theParameters  format, code page, healing; the defaults of
  //!                            Exchange_ReadParameters by default
  //! @param[in]  theProgress    the caller's progress, also asked whether to break the read
  //!                            off; none by default
  //! @return the report: done; bad parameters for a format that is unknown, not readable, or
  //!         a code page that is not known; input failed for a file that cannot be read, is
  //!         damaged, incomplete, of another format than the one read, holds no shapes, or
  //!         whose read faults or is broken off
  QuorinExchange_EXPORT static Exchange_Report Read (const std::string&             thePath,
                                                     Exchange_Document&             theDocument,
                                                     const Exchange_ReadParameters& theParameters = Exchange_ReadParameters(),
                                                     const Message_ProgressRange&   theProgress   = Message_ProgressRange());

  //! Reads a stream to its end, then translates what it held. STEP, BRep, XBF and XML are
  //! read from memory; IGES, which Open CASCADE 7.6.3 reads from files only, through a
  //! private temporary file that is removed before the call returns. A STEP file read from a
  //! stream has no directory, so the external files it refers to are looked for in the
  //! current directory.
  //! @param[in]  theStream      the input, read from where it stands to its end
  //! @param[out] theDocument    receives the document read when the read is done
  //! @param[in]  theParameters  as for a file; an unknown format is told by the first bytes
  //! @param[in]  theProgress    the caller's progress; none by default
  //! @return the report, as for a file; input failed also when the stream cannot be read
  QuorinExchange_EXPORT static Exchange_Report Read (std::istream&                  theStream,
                                                     Exchange_Document&             theDocument,
                                                     const Exchange_ReadParameters& theParameters = Exchange_ReadParameters(),
                                                     const Message_ProgressRange&   theProgress   = Message_ProgressRange());

  Exchange_Reader() = delete;
};

} // namespace quorin

#endif
