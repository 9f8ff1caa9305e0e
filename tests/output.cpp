// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

// Two spaces and a face 1 to 6, twenty times.
bool parse_roll_line(const std::string &line, Rolls &rolls)
{
    // Static, so the pattern is compiled once for all calls; "%3d" pads each single digit with two
    // spaces, so a matching line is exactly 60 characters.
    static const std::regex layout("(  [1-6]){20}");
    if (!std::regex_match(line, layout))
        return false;
    // Each face is the last of its three characters, at index 3*i+2: 2 for the first roll and 59
    // for the twentieth.
    for (std::size_t i = 0; i < rolls.size(); ++i)
        rolls[i] = line[(3 * i) + 2] - '0';
    return true;
}

bool parse_position_line(const std::string &line, int &position)
{
    // Matches -1 and 0 to 19 only, so stoi below always gets a number it can convert.
    static const std::regex layout("-1|1?[0-9]");
    if (!std::regex_match(line, layout))
        return false;
    position = std::stoi(line);
    return true;
}

} // namespace

std::vector<Trial> parse_output(const std::string &text)
{
    std::vector<Trial> trials;
    std::size_t start = 0;
    for (int n = 1; start < text.size(); ++n) {
        const std::size_t end = text.find(line_end, start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line " << n << " has no line end: \"" << text.substr(start) << '"';
            break;
        }
        const std::string line = text.substr(start, end - start);
        start = end + line_end.size();
        // continue rather than break, so each extra line gets its own failure.
        if (n > 3 * trial_count) {
            ADD_FAILURE() << "line " << n << " is beyond the fifteenth: \"" << line << '"';
            continue;
        }
        // A trial begins on its roll line, and the first line is one, so back() below always has a
        // trial.
        if (n % 3 == 1)
            trials.emplace_back();
        Trial &trial = trials.back();
        bool ok = false;
        switch (n % 3) {
        case 1:
            ok = parse_roll_line(line, trial.rolls);
            break;
        case 2:
            ok = parse_roll_line(line, trial.sorted);
            break;
        default:
            ok = parse_position_line(line, trial.position);
            break;
        }
        if (!ok) {
            trial.laid_out = false;
            ADD_FAILURE() << "line " << n << " is out of layout: \"" << line << '"';
        }
    }
    EXPECT_EQ(trials.size(), trial_count);
    return trials;
}

void expect_consistent(const Trial &trial, int trial_number)
{
    if (!trial.laid_out)
        return;
    SCOPED_TRACE("trial " + std::to_string(trial_number));
    Rolls sorted = trial.rolls;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(trial.sorted, sorted);

    const int six = die_faces;
    const auto sixes = std::count(trial.sorted.begin(), trial.sorted.end(), six);
    if (sixes == 0) {
        EXPECT_EQ(trial.position, -1);
    } else {
        // k sixes sorted last fill indices 20-k to 19, and bsearch may land on any of them: with 3
        // sixes, 17 to 19. The asserts keep the index below in range.
        ASSERT_GE(trial.position, roll_count - sixes);
        ASSERT_LT(trial.position, roll_count);
        EXPECT_EQ(trial.sorted[static_cast<std::size_t>(trial.position)], six);
    }
}

Rolls rolls_from(const std::function<int()> &next_raw)
{
    Rolls rolls{};
    for (int &roll : rolls)
        roll = next_raw() % die_faces + 1;
    return rolls;
}
