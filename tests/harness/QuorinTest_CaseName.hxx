// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_CaseName_HeaderFile
#define QuorinTest_CaseName_HeaderFile

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quorin {
namespace test {

//! Names each case of a parameterised test after the text in its myWhat field, every
//! character that a test name cannot hold replaced by '_':
//! INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Values (...), CaseName());
struct CaseName
{
  template <class theCase>
  std::string operator() (const ::testing::TestParamInfo<theCase>& theInfo) const
  {
    std::string aName = theInfo.param.myWhat;
    for (char& aChar : aName)
    {
      aChar = std::isalnum (static_cast<unsigned char> (aChar)) ? aChar : '_';
    }
    return aName;
  }
};

} // namespace test
} // namespace quorin

#endif
