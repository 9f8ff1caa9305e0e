// Names each row of a table of cases after its own name field; the rows print
// themselves by name too (PrintTo beside each), not as bytes.
#pragma once

#include <gtest/gtest.h>
#include <string>

struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case> &row) const
    {
        return row.param.name;
    }
};
