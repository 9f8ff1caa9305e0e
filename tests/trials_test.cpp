// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// Runs dice's own main, built into this test with a generator that the test
// controls, to reach the draws that the C library never makes for seeds 1 to 5.
#include "case_name.hpp"
#include "fake_rand.hpp"
#include "output.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <stdio.h> // NOLINT(modernize-deprecated-headers): POSIX's fileno
#include <string>
#include <unistd.h>
#include <vector>

// main.cpp's main, renamed by the unit build.
extern int dice_main();

namespace {

struct Captured {
    int status;
    std::string out;
};

Captured run_dice_main()
{
    std::fflush(stdout);
    std::FILE *sink = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    if (sink == nullptr || saved < 0 || dup2(fileno(sink), STDOUT_FILENO) < 0)
        throw std::runtime_error("cannot send standard output to a file");
    const int status = dice_main();
    std::fflush(stdout);
    const bool restored = dup2(saved, STDOUT_FILENO) >= 0;
    close(saved);
    if (!restored || std::fseek(sink, 0, SEEK_SET) != 0)
        throw std::runtime_error("cannot read back standard output");

    std::string out;
    for (int c; (c = std::fgetc(sink)) != EOF;)
        out.push_back(static_cast<char>(c));
    std::fclose(sink);
    return {status, out};
}

struct GeneratorCase : NamedCase<GeneratorCase> {
    fake_rand::Source source;
    std::array<int, trial_count> sixes; // in each trial, as the source is built to draw
};

class DiceUnderGenerator : public testing::TestWithParam<GeneratorCase> {};

TEST_P(DiceUnderGenerator, PrintsTheSourcesRollsSortedAndSearched)
{
    const GeneratorCase &generator = GetParam();
    fake_rand::install(generator.source);
    const Captured run = run_dice_main();
    EXPECT_EQ(run.status, 0);

    std::vector<fake_rand::Seeding> each_trial_reseeds_and_draws_twenty;
    for (unsigned seed = 1; seed <= trial_count; ++seed)
        each_trial_reseeds_and_draws_twenty.push_back({seed, roll_count});
    EXPECT_EQ(fake_rand::seedings(), each_trial_reseeds_and_draws_twenty);

    const std::vector<Trial> trials = parse_output(run.out);
    ASSERT_EQ(trials.size(), trial_count);
    for (int n = 1; n <= trial_count; ++n) {
        const Trial &trial = trials[static_cast<std::size_t>(n - 1)];
        if (!trial.laid_out)
            continue;
        int draw = 0;
        const auto seed = static_cast<unsigned>(n);
        EXPECT_EQ(trial.rolls, rolls_from([&] { return generator.source(seed, draw++); }))
            << "trial " << n;
        EXPECT_EQ(std::count(trial.rolls.begin(), trial.rolls.end(), die_faces),
                  generator.sixes[static_cast<std::size_t>(n - 1)])
            << "trial " << n;
        expect_consistent(trial, n);
    }
}

// Raw values r with r % 6 + 1 equal to the face wanted.
constexpr int face(int wanted)
{
    return wanted - 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiceUnderGenerator,
    testing::Values(
        GeneratorCase{{"AllSixes"}, [](unsigned, int) { return face(6); }, {20, 20, 20, 20, 20}},
        GeneratorCase{{"OneSixDrawnFirst"},
                      [](unsigned, int draw) { return draw == 0 ? face(6) : face(1 + (draw % 5)); },
                      {1, 1, 1, 1, 1}},
        GeneratorCase{
            {"OneSixDrawnLast"},
            [](unsigned, int draw) { return draw == 19 ? face(6) : face(5 - (draw % 5)); },
            {1, 1, 1, 1, 1}},
        GeneratorCase{{"NoSix"},
                      [](unsigned seed, int draw) {
                          return face(1 +
                                      (static_cast<int>(seed + static_cast<unsigned>(draw)) % 5));
                      },
                      {0, 0, 0, 0, 0}},
        GeneratorCase{{"ZeroAlways"}, [](unsigned, int) { return 0; }, {0, 0, 0, 0, 0}},
        // INT_MAX % 6 == 1, so the top of the range rolls a 2, and one below it a 1.
        GeneratorCase{{"TopOfRange"},
                      [](unsigned, int draw) { return INT_MAX - (draw % 2); },
                      {0, 0, 0, 0, 0}},
        GeneratorCase{{"SixesDependOnTheSeed"},
                      [](unsigned seed, int draw) {
                          return static_cast<unsigned>(draw) < seed * 3 ? face(6) : face(3);
                      },
                      {3, 6, 9, 12, 15}}),
    CaseName());

} // namespace
