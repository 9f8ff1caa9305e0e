// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// Reads dice's output back into trials, and judges each trial as a user would.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int trial_count = 5;
constexpr int roll_count = 20;
constexpr int die_faces = 6;

// What the program's newline becomes on the way out: the Windows runtime's
// text mode writes CR LF.
#ifdef _WIN32
constexpr std::string_view line_end = "\r\n";
#else
constexpr std::string_view line_end = "\n";
#endif

using Rolls = std::array<int, roll_count>;

struct Trial {
    Rolls rolls{};
    Rolls sorted{};
    int position = 0;
    bool laid_out = true; // false once a line of it is out of layout: judge it no further
};

// Fails the current test for every line out of layout, and marks its trial:
// fifteen lines, each ended by line_end, roll lines of twenty "%3d" faces 1
// to 6, and position lines of -1 or 0 to 19.
std::vector<Trial> parse_output(const std::string &text);

// The sorted line holds the rolls in order, and the position is -1 exactly
// when there is no six, else the index of a six in the sorted line. A trial
// out of layout is passed over, as parse_output has failed it already.
void expect_consistent(const Trial &trial, int trial_number);

// The rolls that a trial must show when its twenty draws from the generator
// are the next twenty values of next_raw.
Rolls rolls_from(const std::function<int()> &next_raw);
