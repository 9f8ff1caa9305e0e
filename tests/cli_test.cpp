// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// Runs the real dice binary as a user would and reads what it writes.
#include "cli.hpp"

#include "case_name.hpp"
#include "output.hpp"
#include "process.hpp"

#include <cstddef>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks exact values, not only layout: the trial number is the seed, so reseeding this process's
// generator with it must draw the rolls that dice printed.
TEST(Dice, PrintsTheCLibraryGeneratorsRollsSortedAndSearched)
{
    const Outcome run = run_dice();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");

    const std::vector<Trial> trials = parse_output(run.out);
    // An assert, because the loop below indexes five trials and parse_output returns fewer when
    // lines are missing.
    ASSERT_EQ(trials.size(), trial_count);
    for (int n = 1; n <= trial_count; ++n) {
        const Trial &trial = trials[static_cast<std::size_t>(n - 1)];
        if (!trial.laid_out)
            continue;
        // This test runs on the C library that dice runs on, so its generator is dice's.
        std::srand(static_cast<unsigned>(n));
        // rolls_from takes twenty draws after srand(n), the same order as dice's one seeding and
        // then twenty draws per trial.
        EXPECT_EQ(trial.rolls, rolls_from([] { return std::rand(); })) << "trial " << n;
        expect_consistent(trial, n);
    }
}

TEST_P(DiceIgnoresItsSurroundings, WritesWhatAPlainRunWrites)
{
    const Outcome plain = run_dice();
    ASSERT_EQ(plain.exit_status, 0);

    Outcome run;
    try {
        // A machine without the sink, such as a pseudo-terminal, throws Unavailable, which skips
        // the case rather than failing dice.
        run = run_dice(GetParam().how);
    } catch (const Unavailable &lack) {
        GTEST_SKIP() << lack.what();
    }
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, plain.out);
}

// Five odd arguments, then "%d" with the list's size appended until there are 1000: the first one
// added is "%d5", the last "%d999".
std::vector<std::string> many_arguments()
{
    std::vector<std::string> args{"%s%n%s%n", std::string(10000, 'x'), "-h", "--help", ""};
    while (args.size() < 1000)
        args.push_back("%d" + std::to_string(args.size()));
    return args;
}

INSTANTIATE_TEST_SUITE_P(Arguments, DiceIgnoresItsSurroundings,
                         testing::Values(SameOutputCase{{"OneArgument"}, with_args({"6"})},
                                         SameOutputCase{{"ThousandArgumentsWithFormatDirectives"},
                                                        with_args(many_arguments())}),
                         CaseName());

} // namespace
