/*
 * Table-driven cases for splitString, in which a piece counts only once a separator closes it.
 */
#include <gtest/gtest.h>

#include "ui/StringSplitting.h"

namespace {
using Pieces = std::vector<std::string>;

struct SplitCase {
    const char* text;
    const char* separator;
    Pieces pieces;
};

class SplitString : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitString, PiecesEndInTheSeparator) {
    EXPECT_EQ(splitString(GetParam().text, GetParam().separator), GetParam().pieces);
}

// "a,,b," keeps its empty middle piece, while "a,b" loses the unclosed "b". The "::" case shows a
// longer separator being matched and skipped as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitString,
    ::testing::Values(SplitCase{"a,b,", ",", {"a", "b"}}, SplitCase{"a,,b,", ",", {"a", "", "b"}},
                      SplitCase{"a,b", ",", {"a"}}, SplitCase{"abc", ",", {}}, SplitCase{"", ",", {}},
                      SplitCase{",", ",", {""}}, SplitCase{"a::b::", "::", {"a", "b"}},
                      SplitCase{"a,b,", "", {}}));  // an empty separator never advances: no pieces
}  // namespace
