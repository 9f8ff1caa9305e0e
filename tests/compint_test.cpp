// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// The ordering function of main.cpp, linked into this test.
#include "case_name.hpp"

#include <climits>
#include <gtest/gtest.h>

extern int compint(const void *left, const void *right);

namespace {

// left and right are handed to compint by address, as qsort and bsearch hand it elements, and
// expected is the exact result.
struct OrderingCase : NamedCase<OrderingCase> {
    int left;
    int right;
    int expected;
};

class Compint : public testing::TestWithParam<OrderingCase> {};

TEST_P(Compint, YieldsExactlyMinusOneZeroOrOne)
{
    const OrderingCase &c = GetParam();
    // EXPECT_EQ holds compint to exactly -1, 0 or 1, not to any value of the right sign.
    EXPECT_EQ(compint(&c.left, &c.right), c.expected);
}

// INT_MIN minus INT_MAX overflows int, so the rows at the ends of the range show that the result
// comes from comparing.
INSTANTIATE_TEST_SUITE_P(Cases, Compint,
                         testing::Values(OrderingCase{{"OneBeforeSix"}, 1, 6, -1},
                                         OrderingCase{{"SixAfterOne"}, 6, 1, 1},
                                         OrderingCase{{"FourEqualsFour"}, 4, 4, 0},
                                         OrderingCase{{"NegativeBeforeZero"}, -1, 0, -1},
                                         OrderingCase{{"MinBeforeMax"}, INT_MIN, INT_MAX, -1},
                                         OrderingCase{{"MaxAfterMin"}, INT_MAX, INT_MIN, 1},
                                         OrderingCase{{"MinEqualsMin"}, INT_MIN, INT_MIN, 0}),
                         CaseName());

} // namespace
