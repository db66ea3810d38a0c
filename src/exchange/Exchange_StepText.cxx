// Copyright (c) QuorinXDE developers.

#include <Exchange_StepText.hxx>

#include <APIHeaderSection_MakeHeader.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quorin {

namespace {

//! The name the program gives itself as the originating system of the STEP files it writes.
const char THE_PROGRAM[] = "QuorinXDE";

//! How Open CASCADE's STEP translator names itself as the preprocessor.
const char THE_TRANSLATOR[] = "Open CASCADE STEP processor";

//! How many bytes the sample holds at most, ASCII included: a bound for files whose string
//! literals are long and mostly ASCII.
const size_t THE_SAMPLE_BYTES = 16 * Exchange_StepText::THE_SAMPLE_LIMIT;

//! How many bytes of keywords and strings the header keeps at most; a header longer than
//! that tells nothing more.
const size_t THE_HEADER_BYTES = 64 * 1024;

//! How long a keyword of the header is kept: longer than any entity's name.
const size_t THE_KEYWORD_BYTES = 256;

//! How much of the file is read at once.
const size_t THE_CHUNK = 1024 * 1024;

//! Opens the file for reading if it is a regular one; -1 otherwise. Opening a pipe or a
//! device could wait for ever, so it is checked before and, against a swap, after opening
//! without waiting.
int OpenRegular (const std::string& thePath)
{
  struct stat aStat;
  if (::stat (thePath.c_str(), &aStat) != 0 || !S_ISREG (aStat.st_mode))
  {
    return -1;
  }
  const int aFile = ::open (thePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (aFile < 0)
  {
    return -1;
  }
  if (::fstat (aFile, &aStat) != 0 || !S_ISREG (aStat.st_mode))
  {
    ::close (aFile);
    return -1;
  }
  return aFile;
}

bool IsKeywordChar (char theChar)
{
  return std::isalnum (static_cast<unsigned char> (theChar)) != 0 || theChar == '_' || theChar == '-';
}

bool StartsWith (const std::string& theText, const char* thePrefix)
{
  return theText.compare (0, std::strlen (thePrefix), thePrefix) == 0;
}

//! True when the text names UTF-8 as a word of its own.
bool NamesUtf8 (const std::string& theText)
{
  std::string aLower (theText);
  for (char& aChar : aLower)
  {
    aChar = static_cast<char> (std::tolower (static_cast<unsigned char> (aChar)));
  }
  for (const char* aName : {"utf-8", "utf8"})
  {
    const size_t aLength = std::strlen (aName);
    for (size_t aPos = aLower.find (aName); aPos != std::string::npos; aPos = aLower.find (aName, aPos + 1))
    {
      const bool   isWordStart = aPos == 0 || std::isalnum (static_cast<unsigned char> (aLower[aPos - 1])) == 0;
      const size_t anEnd       = aPos + aLength;
      const bool   isWordEnd   = anEnd == aLower.size() || std::isalnum (static_cast<unsigned char> (aLower[anEnd])) == 0;
      if (isWordStart && isWordEnd)
      {
        return true;
      }
    }
  }
  return false;
}

} // namespace

Exchange_StepText Exchange_StepText::Read (const std::string& thePath, const Message_ProgressRange& theProgress)
{
  Exchange_StepText aText;
  const int         aFile = OpenRegular (thePath);
  if (aFile < 0)
  {
    return aText;
  }
  std::vector<char> aBuffer (THE_CHUNK);
  while (!aText.IsComplete() && !theProgress.UserBreak())
  {
    const ssize_t aRead = ::read (aFile, aBuffer.data(), aBuffer.size());
    if (aRead < 0 && errno == EINTR)
    {
      continue;
    }
    if (aRead <= 0)
    {
      break;
    }
    aText.Add (aBuffer.data(), static_cast<size_t> (aRead));
  }
  ::close (aFile);
  aText.End();
  return aText;
}

bool Exchange_StepText::IsComplete() const
{
  return isHeaderDone && !myIsUtf8 && isSampleFull;
}

void Exchange_StepText::Add (const char* theData, size_t theSize)
{
  const char* aPos  = theData;
  const char* anEnd = theData + theSize;
  while (aPos != anEnd)
  {
    switch (myPlace)
    {
      case Place_Outside:
        if (isHeaderDone)
        {
          // Past the header only the string literals count.
          while (aPos != anEnd && *aPos != '\'' && *aPos != '/')
          {
            ++aPos;
          }
          if (aPos == anEnd)
          {
            break;
          }
        }
        if (*aPos == '\'')
        {
          OpenString();
        }
        else if (*aPos == '/')
        {
          EndKeyword();
          myPlace = Place_Slash;
        }
        else
        {
          OutsideByte (*aPos);
        }
        ++aPos;
        break;
      case Place_Slash:
        if (*aPos == '*')
        {
          myPlace = Place_Comment;
          ++aPos;
        }
        else
        {
          myPlace = Place_Outside;
        }
        break;
      case Place_Comment:
        while (aPos != anEnd && *aPos != '*')
        {
          ++aPos;
        }
        if (aPos != anEnd)
        {
          myPlace = Place_CommentStar;
          ++aPos;
        }
        break;
      case Place_CommentStar:
        myPlace = *aPos == '/' ? Place_Outside : (*aPos == '*' ? Place_CommentStar : Place_Comment);
        ++aPos;
        break;
      case Place_String:
      {
        // A run of ASCII bytes, the common case, is taken whole.
        const char* aRun = aPos;
        while (aPos != anEnd && *aPos != '\'' && static_cast<unsigned char> (*aPos) < 0x80)
        {
          ++aPos;
        }
        if (aRun != aPos)
        {
          if (myPending != 0)
          {
            myIsUtf8  = false;
            myPending = 0;
          }
          if (!isHeaderDone)
          {
            HeaderText (aRun, static_cast<size_t> (aPos - aRun));
          }
          if (myStringStart != std::string::npos && mySample.size() < THE_SAMPLE_BYTES)
          {
            mySample.append (aRun, std::min<size_t> (aPos - aRun, THE_SAMPLE_BYTES - mySample.size()));
          }
        }
        if (aPos == anEnd)
        {
          break;
        }
        if (*aPos == '\'')
        {
          myPlace = Place_Quote;
        }
        else
        {
          StringByte (static_cast<unsigned char> (*aPos));
        }
        ++aPos;
        break;
      }
      case Place_Quote:
        if (*aPos == '\'')
        {
          // A quote doubled is a quote of the text.
          myPlace = Place_String;
          StringByte ('\'');
          ++aPos;
        }
        else
        {
          CloseString();
          myPlace = Place_Outside;
        }
        break;
    }
  }
}

void Exchange_StepText::End()
{
  if (myPlace == Place_String || myPlace == Place_Quote)
  {
    CloseString();
  }
  EndKeyword();
  myPlace = Place_Outside;
}

void Exchange_StepText::OpenString()
{
  EndKeyword();
  myPlace       = Place_String;
  myHasNonAscii = false;
  myPending     = 0;
  myStringStart = isSampleFull ? std::string::npos : mySample.size();
  if (!isHeaderDone)
  {
    AddToken ('s', std::string());
  }
}

void Exchange_StepText::CloseString()
{
  if (myPending != 0)
  {
    myIsUtf8  = false;
    myPending = 0;
  }
  if (myStringStart == std::string::npos)
  {
    return;
  }
  if (!myHasNonAscii)
  {
    mySample.resize (myStringStart);
  }
  else if (mySample.size() < THE_SAMPLE_BYTES)
  {
    mySample.push_back ('\n');
  }
  isSampleFull  = mySampled >= THE_SAMPLE_LIMIT || mySample.size() >= THE_SAMPLE_BYTES;
  myStringStart = std::string::npos;
}

void Exchange_StepText::StringByte (unsigned char theByte)
{
  if (!isHeaderDone)
  {
    const char aChar = static_cast<char> (theByte);
    HeaderText (&aChar, 1);
  }
  if (myStringStart != std::string::npos && mySample.size() < THE_SAMPLE_BYTES)
  {
    mySample.push_back (static_cast<char> (theByte));
    mySampled += theByte >= 0x80 ? 1 : 0;
  }
  myHasNonAscii = myHasNonAscii || theByte >= 0x80;
  if (!myIsUtf8)
  {
    return;
  }
  if (myPending != 0)
  {
    if (theByte < myLow || theByte > myHigh)
    {
      myIsUtf8 = false;
      return;
    }
    --myPending;
    myLow  = 0x80;
    myHigh = 0xBF;
    return;
  }
  if (theByte < 0x80)
  {
    return;
  }
  myLow  = 0x80;
  myHigh = 0xBF;
  if (theByte >= 0xC2 && theByte <= 0xDF)
  {
    myPending = 1;
  }
  else if (theByte >= 0xE0 && theByte <= 0xEF)
  {
    // No overlong forms, no surrogates.
    myPending = 2;
    myLow     = theByte == 0xE0 ? 0xA0 : 0x80;
    myHigh    = theByte == 0xED ? 0x9F : 0xBF;
  }
  else if (theByte >= 0xF0 && theByte <= 0xF4)
  {
    // No overlong forms, nothing beyond U+10FFFF.
    myPending = 3;
    myLow     = theByte == 0xF0 ? 0x90 : 0x80;
    myHigh    = theByte == 0xF4 ? 0x8F : 0xBF;
  }
  else
  {
    myIsUtf8 = false;
  }
}

void Exchange_StepText::OutsideByte (char theChar)
{
  if (isHeaderDone)
  {
    return;
  }
  if (IsKeywordChar (theChar))
  {
    if (myKeyword.size() < THE_KEYWORD_BYTES)
    {
      myKeyword.push_back (theChar);
    }
    return;
  }
  EndKeyword();
  if (theChar == '(' || theChar == ')' || theChar == ',' || theChar == ';')
  {
    AddToken (theChar, std::string());
  }
}

void Exchange_StepText::EndKeyword()
{
  if (!myKeyword.empty() && !isHeaderDone)
  {
    AddToken ('k', myKeyword);
    isHeaderDone = isHeaderDone || myKeyword == "ENDSEC";
  }
  myKeyword.clear();
}

void Exchange_StepText::AddToken (char theKind, const std::string& theText)
{
  myHeader.push_back (Token {theKind, theText});
  myHeaderBytes += theText.size() + 1;
  isHeaderDone = myHeaderBytes > THE_HEADER_BYTES;
}

void Exchange_StepText::HeaderText (const char* theText, size_t theSize)
{
  const size_t aTaken = std::min (theSize, THE_HEADER_BYTES - std::min (myHeaderBytes, THE_HEADER_BYTES));
  myHeader.back().myText.append (theText, aTaken);
  myHeaderBytes += aTaken;
}

std::vector<std::string> Exchange_StepText::HeaderStrings (const char* theEntity, size_t theIndex) const
{
  std::vector<std::string> aStrings;
  for (size_t anIndex = 0; anIndex + 1 < myHeader.size(); ++anIndex)
  {
    if (myHeader[anIndex].myKind != 'k' || myHeader[anIndex].myText != theEntity || myHeader[anIndex + 1].myKind != '(')
    {
      continue;
    }
    size_t aDepth     = 1;
    size_t aParameter = 0;
    for (size_t aNext = anIndex + 2; aNext < myHeader.size() && aDepth != 0; ++aNext)
    {
      const Token& aToken = myHeader[aNext];
      if (aToken.myKind == ';')
      {
        break;
      }
      aDepth += aToken.myKind == '(' ? 1 : 0;
      aDepth -= aToken.myKind == ')' ? 1 : 0;
      aParameter += aToken.myKind == ',' && aDepth == 1 ? 1 : 0;
      if (aToken.myKind == 's' && aParameter == theIndex)
      {
        aStrings.push_back (aToken.myText);
      }
    }
    break;
  }
  return aStrings;
}

std::vector<std::string> Exchange_StepText::FileName (size_t theIndex) const
{
  return HeaderStrings ("FILE_NAME", theIndex);
}

std::vector<std::string> Exchange_StepText::Description() const
{
  return HeaderStrings ("FILE_DESCRIPTION", 0);
}

bool Exchange_StepText::IsWrittenHere() const
{
  const std::vector<std::string> aSystem       = FileName (5);
  const std::vector<std::string> aPreprocessor = FileName (4);
  return aSystem.size() == 1 && aPreprocessor.size() == 1
      && (aSystem.front() == THE_PROGRAM || StartsWith (aSystem.front(), (std::string (THE_PROGRAM) + " ").c_str()))
      && StartsWith (aPreprocessor.front(), THE_TRANSLATOR);
}

bool Exchange_StepText::DeclaresUtf8() const
{
  for (const std::string& aText : Description())
  {
    if (NamesUtf8 (aText))
    {
      return true;
    }
  }
  return false;
}

void Exchange_StepText::Mark (const opencascade::handle<StepData_StepModel>& theModel)
{
  if (theModel.IsNull())
  {
    return;
  }
  APIHeaderSection_MakeHeader aHeader (theModel);
  aHeader.SetOriginatingSystem (new TCollection_HAsciiString ((std::string (THE_PROGRAM) + " " + QUORINXDE_VERSION).c_str()));
}

} // namespace quorin
