// Copyright (c) QuorinXDE developers.

#ifndef QuorinTool_Document_HeaderFile
#define QuorinTool_Document_HeaderFile

#include <QuorinTool_Error.hxx>

#include <Exchange_Document.hxx>

#include <Standard_Handle.hxx>

#include <string>

class TDocStd_Document;

namespace quorin {
namespace tool {

//! The file formats the program reads and writes, told by the file name's extension.
enum QuorinTool_Format
{
  QuorinTool_Format_Unknown,
  QuorinTool_Format_STEP, //!< .step, .stp
  QuorinTool_Format_IGES, //!< .iges, .igs (read only)
  QuorinTool_Format_XBF,  //!< .xbf, the binary XCAF storage format
  QuorinTool_Format_XML,  //!< .xml, the XML XCAF storage format
  QuorinTool_Format_BREP  //!< .brep, Open CASCADE's own shape format (read only)
};

//! The format of a file name, from its extension in any letter case.
QuorinTool_Format FormatOf (const std::string& thePath);

//! The format named as --format names it: step, iges, xbf, xml or brep; unknown for another.
QuorinTool_Format FormatNamed (const std::string& theName);

//! The format that the first bytes of a file show; unknown when they show none.
QuorinTool_Format FormatOfContent (const std::string& theHead);

//! How a file is read.
struct QuorinTool_ReadOptions
{
  bool        myShowProgress = false;                     //!< shows the read's progress on standard error
  std::string myCodePage;                                 //!< STEP only: the code page its text is written in
                                                          //!< unless it is UTF-8 already, as
                                                          //!< Exchange_CodePage::Find() names it; empty to
                                                          //!< detect it
  QuorinTool_Format myFormat = QuorinTool_Format_Unknown; //!< the format to read; unknown
                                                          //!< to go by the extension
  bool myHealing = true;                                  //!< STEP and IGES: Open CASCADE's shape healing runs on
                                                          //!< the shapes read
};

//! An XCAF document of the program: a new one, or one read from a file by Exchange_Reader,
//! with the program's supervision (its deadline, its signals), its warnings printed and its
//! failures thrown. It is closed when the object goes.
class QuorinTool_Document
{
public:
  //! A new, empty XCAF document.
  QuorinTool_Document();

  ~QuorinTool_Document();

  QuorinTool_Document (QuorinTool_Document&&) noexcept;
  QuorinTool_Document& operator= (QuorinTool_Document&&)      = delete;
  QuorinTool_Document (const QuorinTool_Document&)            = delete;
  QuorinTool_Document& operator= (const QuorinTool_Document&) = delete;

  //! Reads a STEP, IGES, XBF, XML or BRep file. STEP is read with names, colours, layers
  //! and styled usage occurrences; IGES with names, colours and layers; a BRep file holds
  //! one shape, which becomes one part without a name or colour.
  //! @param[in] thePath     the file; "-" for standard input, which is kept in a private
  //!                        temporary file and read in the format theOptions name or, when
  //!                        they name none, that its content shows
  //! @param[in] theOptions  progress, code page and format
  //! @throw QuorinTool_Error (input failed) when the file cannot be read, is not of the
  //!        format its extension names, or holds no shapes, and when Open CASCADE fails or
  //!        faults while reading it
  static QuorinTool_Document Read (const std::string& thePath, const QuorinTool_ReadOptions& theOptions);

  //! Writes the document as STEP, XBF or XML, by the extension of thePath, through
  //! Exchange_DocumentWriter: thePath gets the complete file or is left as it was, and a
  //! failure leaves no partial file. A read-only destination is replaced with --force
  //! (QuorinTool_OutputFile::SetForced()).
  //! @param[in] thePath    the file; "-" for standard output, which gets the file once it
  //!                       is complete
  //! @param[in] theFormat  the format; unknown (default) to go by the extension
  //! @throw QuorinTool_Error (output failed) when it cannot be written, and when Open
  //!        CASCADE fails or faults while writing it
  void Write (const std::string& thePath, QuorinTool_Format theFormat = QuorinTool_Format_Unknown) const;

  const opencascade::handle<TDocStd_Document>& Document() const;

  //! @throw QuorinTool_Error (usage) when the extension of thePath names no readable format
  static void CheckReadableFormat (const std::string& thePath);

  //! @throw QuorinTool_Error (usage) when the extension of thePath names no writable format
  static void CheckWritableFormat (const std::string& thePath);

  //! The format a file is written in: theFormat unless unknown, else by thePath's extension.
  //! @throw QuorinTool_Error (usage) when that is no writable format
  static QuorinTool_Format WritableFormat (const std::string& thePath, QuorinTool_Format theFormat);

private:
  explicit QuorinTool_Document (Exchange_Document&& theDocument);

  //! Read() of a file; messages name it theName.
  static QuorinTool_Document ReadNamed (const std::string&            thePath,
                                        const std::string&            theName,
                                        QuorinTool_Format             theFormat,
                                        const QuorinTool_ReadOptions& theOptions);

  //! Write() of a file, which messages and the deadline's line call theName.
  void WriteFile (const std::string& thePath, const std::string& theName, QuorinTool_Format theFormat) const;

private:
  Exchange_Document myDocument;
};

} // namespace tool
} // namespace quorin

#endif
