// Copyright (c) QuorinXDE developers.

#include <Base_OCCHelper.hxx>
#include <Base_UTF16String.hxx>

#include <QuorinTest_Printers.hxx>

#include <TCollection_ExtendedString.hxx>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace quorin;
using namespace quorin::internal;

namespace {

struct UTF8Case
{
  const char*    myName;
  const char*    myUTF8;
  std::u16string myUTF16;
  bool           myIsWellFormed; //!< encoding the result again gives the input back
};

void PrintTo (const UTF8Case& theCase, std::ostream* theStream)
{
  *theStream << theCase.myName;
}

class UTF8Decoding : public ::testing::TestWithParam<UTF8Case>
{
};

TEST_P (UTF8Decoding, GivesTheCodeUnits)
{
  const UTF8Case&        aCase = GetParam();
  const Base_UTF16String aString (aCase.myUTF8);
  EXPECT_EQ (aString.ToU16String(), aCase.myUTF16);
  EXPECT_EQ (aString.Length(), aCase.myUTF16.size());
  if (aCase.myIsWellFormed)
  {
    EXPECT_EQ (aString.ToUTF8(), std::string (aCase.myUTF8));
  }
}

INSTANTIATE_TEST_SUITE_P (Base,
                          UTF8Decoding,
                          ::testing::Values (UTF8Case {"Empty", "", u"", true},
                                             UTF8Case {"Ascii", "Box 1", u"Box 1", true},
                                             UTF8Case {"TwoBytes", "caf\xC3\xA9", u"caf\u00E9", true},
                                             UTF8Case {"ThreeBytes", "\xE2\x82\xAC", u"\u20AC", true},
                                             UTF8Case {"FourBytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
                                             UTF8Case {"Truncated", "a\xC3", u"a\uFFFD", false},
                                             UTF8Case {"InvalidByte",
                                                       "a\xFF"
                                                       "b",
                                                       u"a\uFFFDb", false},
                                             UTF8Case {"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD", false},
                                             UTF8Case {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
                                             UTF8Case {"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false}),
                          [] (const ::testing::TestParamInfo<UTF8Case>& theInfo) { return std::string (theInfo.param.myName); });

TEST (Base_UTF16String, RoundTripsThroughExtendedStringWithoutLoss)
{
  const char16_t                   aText[] = u"Pi\u00E8ce \u20AC \xD83D\xDE00";
  const TCollection_ExtendedString anExt (aText);
  const Base_UTF16String           aString (anExt);
  EXPECT_EQ (aString, Base_UTF16String (aText));
  EXPECT_TRUE (aString.ToExtendedString().IsEqual (anExt));

  const Base_UTF16String           anEmbeddedZero (std::u16string (u"a\0b", 3));
  const TCollection_ExtendedString anExtWithZero = anEmbeddedZero.ToExtendedString();
  EXPECT_EQ (anExtWithZero.Length(), 3);
  EXPECT_EQ (Base_UTF16String (anExtWithZero), anEmbeddedZero);

  EXPECT_EQ (Base_UTF16String (TCollection_ExtendedString()).Length(), 0u);
  EXPECT_EQ (Base_UTF16String().ToExtendedString().Length(), 0);
}

TEST (Base_UTF16String, EncodesUnpairedSurrogatesAsReplacement)
{
  EXPECT_EQ (Base_UTF16String (u"\xD800x").ToUTF8(), "\xEF\xBF\xBDx");
  EXPECT_EQ (Base_UTF16String (u"x\xDC00").ToUTF8(), "x\xEF\xBF\xBD");
}

TEST (Base_UTF16String, NullPointersEqualityAndOrder)
{
  EXPECT_TRUE (Base_UTF16String (static_cast<const char*> (nullptr)).IsEmpty());
  EXPECT_TRUE (Base_UTF16String (static_cast<const char16_t*> (nullptr)).IsEmpty());
  EXPECT_EQ (*Base_UTF16String().Data(), u'\0');
  EXPECT_EQ (Base_UTF16String ("abc"), Base_UTF16String (u"abc"));
  EXPECT_NE (Base_UTF16String ("abc"), Base_UTF16String ("abd"));
  EXPECT_LT (Base_UTF16String ("ab"), Base_UTF16String ("abc"));
  EXPECT_FALSE (Base_UTF16String ("b") < Base_UTF16String ("abc"));
}

struct SpaceCase
{
  const char*    myName;
  std::u16string myText;
  bool           myIsSpace;
};

void PrintTo (const SpaceCase& theCase, std::ostream* theStream)
{
  *theStream << theCase.myName;
}

class IsSpace : public ::testing::TestWithParam<SpaceCase>
{
};

TEST_P (IsSpace, TellsBlankStrings)
{
  const TCollection_ExtendedString aText (GetParam().myText.c_str());
  EXPECT_EQ (Base_OCCHelper::IsSpace (aText), GetParam().myIsSpace);
}

INSTANTIATE_TEST_SUITE_P (Base,
                          IsSpace,
                          ::testing::Values (SpaceCase {"Empty", u"", false},
                                             SpaceCase {"Space", u" ", true},
                                             SpaceCase {"Tab", u"\t", true},
                                             SpaceCase {"Mixed", u" \t  \t", true},
                                             SpaceCase {"Letter", u"a", false},
                                             SpaceCase {"LetterInBlanks", u"  a ", false},
                                             SpaceCase {"Newline", u" \n", false},
                                             SpaceCase {"NoBreakSpace", u"\u00A0", false},
                                             SpaceCase {"IdeographicSpace", u"\u3000", false}),
                          [] (const ::testing::TestParamInfo<SpaceCase>& theInfo) { return std::string (theInfo.param.myName); });

} // namespace
