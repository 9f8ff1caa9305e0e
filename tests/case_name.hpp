// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// Tables of cases: each row is named, and the test that runs it takes that
// name (CaseName, the last argument of INSTANTIATE_TEST_SUITE_P), so that a
// failure names its row and GoogleTest prints the row by name, not as bytes.
#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// The first part of a row, written {"Name"}. A hidden friend, so that
// argument-dependent lookup finds it for a row type in any namespace, and not
// a template, so that it wins over GoogleTest's own PrintTo. The rows are
// aggregates, which a constructor kept for Row alone would forbid.
// NOLINTNEXTLINE(bugprone-crtp-constructor-accessibility)
template <class Row> struct NamedCase {
    std::string name;

    friend void PrintTo(const Row &row, std::ostream *os)
    {
        *os << row.name;
    }
};

struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case> &row) const
    {
        return row.param.name;
    }
};
