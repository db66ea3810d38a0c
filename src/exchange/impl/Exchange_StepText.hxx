// Copyright (c) QuorinXDE developers.

#ifndef Exchange_StepText_HeaderFile
#define Exchange_StepText_HeaderFile

#include <Message_ProgressRange.hxx>
#include <Standard_Handle.hxx>

#include <cstddef>
#include <string>
#include <vector>

class StepData_StepModel;

namespace quorin {

//! What the text of a STEP file tells of the code page its names are written in. Names live
//! in the file's string literals, so only their bytes count: whether they are all valid
//! UTF-8, a sample of those that are not ASCII for detecting a code page, and what the
//! header says of the file's writer. The escapes of the format itself (\X\, \X2\ ... \X0\,
//! \S\) are ASCII and decoded by Open CASCADE whatever the code page, so they count as ASCII.
//! The text is given in pieces of any size, so that a file is streamed once.
class Exchange_StepText
{
public:
  //! How many non-ASCII bytes the sample collects at most: plenty for detecting a code page.
  static constexpr size_t THE_SAMPLE_LIMIT = 64 * 1024;

  //! The text of the file, read from its start until nothing more can change what it
  //! tells: to its end when its strings are valid UTF-8 so far, else until the sample is
  //! complete. A file that cannot be read, or is no regular file, tells nothing (valid
  //! UTF-8, no header); its reader reports why. Reading stops early, with what it read, when
  //! the progress is broken off.
  static Exchange_StepText Read (const std::string& thePath, const Message_ProgressRange& theProgress);

  //! Takes the next piece of the text.
  void Add (const char* theData, size_t theSize);

  //! Ends the text: a string literal still open counts as ended.
  void End();

  //! True when more text can change nothing that the object tells.
  bool IsComplete() const;

  //! True when every string literal is valid UTF-8; pure ASCII is.
  bool IsUtf8() const { return myIsUtf8; }

  //! The string literals that hold a byte beyond ASCII, without their quotes, each followed
  //! by a line break, until THE_SAMPLE_LIMIT such bytes are collected.
  const std::string& Sample() const { return mySample; }

  //! The strings of the header's FILE_NAME parameter at the index (0 the name, 4 the
  //! preprocessor version, 5 the originating system, 6 the authorisation), as the file has
  //! them with a quote doubled in the file given once; empty when the header has none.
  std::vector<std::string> FileName (size_t theIndex) const;

  //! The strings of the header's FILE_DESCRIPTION description.
  std::vector<std::string> Description() const;

  //! True when the header tells that this program wrote the file: FILE_NAME's originating
  //! system is the program's name, as Mark() writes it, and its preprocessor version that of
  //! Open CASCADE's STEP translator, which writes names as UTF-8.
  bool IsWrittenHere() const;

  //! True when the header declares the text UTF-8: a string of FILE_DESCRIPTION's
  //! description names UTF-8 ("UTF-8" or "UTF8" in any letter case, not inside a longer
  //! word).
  bool DeclaresUtf8() const;

  //! Makes the header of a STEP model that Open CASCADE's writer translated tell that this
  //! program wrote it: FILE_NAME's originating system becomes "QuorinXDE VERSION". The rest
  //! of the header stays as Open CASCADE made it.
  static void Mark (const opencascade::handle<StepData_StepModel>& theModel);

private:
  //! Where the text is.
  enum Place
  {
    Place_Outside,     //!< between tokens
    Place_Slash,       //!< outside, after a solidus that may open a comment
    Place_Comment,     //!< inside a comment
    Place_CommentStar, //!< inside a comment, after an asterisk that may close it
    Place_String,      //!< inside a string literal
    Place_Quote        //!< inside a string literal, after a quote that ends it unless doubled
  };

  //! A token of the header: a keyword, a string literal or one punctuation character.
  struct Token
  {
    char        myKind; //!< 'k' keyword, 's' string, or the character
    std::string myText;
  };

  void OpenString();
  void CloseString();
  void StringByte (unsigned char theByte);
  void OutsideByte (char theChar);
  void EndKeyword();

  //! Adds a token to the header; the header ends once it holds THE_HEADER_BYTES.
  void AddToken (char theKind, const std::string& theText);

  //! Adds text to the header's last string, as long as the header keeps text.
  void HeaderText (const char* theText, size_t theSize);

  //! The strings of the parameter at the index of the header entity named theEntity.
  std::vector<std::string> HeaderStrings (const char* theEntity, size_t theIndex) const;

private:
  Place myPlace  = Place_Outside;
  bool  myIsUtf8 = true;
  // The UTF-8 sequence being checked: bytes still to come, and the range of the next one.
  int           myPending = 0;
  unsigned char myLow     = 0x80;
  unsigned char myHigh    = 0xBF;
  // The string literal being read: where it starts in the sample, whether it is not ASCII.
  size_t      myStringStart = std::string::npos;
  bool        myHasNonAscii = false;
  std::string mySample;
  size_t      mySampled    = 0; //!< the sample's non-ASCII bytes
  bool        isSampleFull = false;
  // The header, as tokens, until its ENDSEC.
  bool               isHeaderDone = false;
  std::vector<Token> myHeader;
  size_t             myHeaderBytes = 0; //!< the text of its tokens
  std::string        myKeyword;
};

} // namespace quorin

#endif
