// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// The black-box cases that need a POSIX system: streams other than a file,
// the environment, and failing writes.
#include "cli.hpp"

#include "case_name.hpp"
#include "dice_command.hpp"
#include "process.hpp"

#include <gtest/gtest.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX's SIGPIPE
#include <string>

namespace {

INSTANTIATE_TEST_SUITE_P(Surroundings, DiceIgnoresItsSurroundings,
                         testing::Values(SameOutputCase{{"Pipe"}, writing_to(Sink::pipe)},
                                         SameOutputCase{{"EmptyEnvironment"}, with_env({})}),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(Terminal, DiceIgnoresItsSurroundings,
                         testing::Values(SameOutputCase{{"Terminal"}, writing_to(Sink::terminal)}),
                         CaseName());

struct WriteFailureCase : NamedCase<WriteFailureCase> {
    Sink out;
    Sigpipe sigpipe;
    int exit_status;
    int signal;
    std::string err;
};

class DiceReportsWriteFailure : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(DiceReportsWriteFailure, EndsAsTheCaseSays)
{
    const WriteFailureCase &expected = GetParam();
    const Outcome run = run_dice(writing_to(expected.out, expected.sigpipe));
    EXPECT_EQ(run.exit_status, expected.exit_status);
    EXPECT_EQ(run.signal, expected.signal);
    EXPECT_EQ(run.err, expected.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiceReportsWriteFailure,
    testing::Values(WriteFailureCase{{"DeviceFull"},
                                     Sink::dev_full,
                                     Sigpipe::default_action,
                                     1,
                                     0,
                                     "dice: write error: No space left on device\n"},
                    WriteFailureCase{{"StdoutClosed"},
                                     Sink::closed,
                                     Sigpipe::default_action,
                                     1,
                                     0,
                                     "dice: write error: Bad file descriptor\n"},
                    WriteFailureCase{{"ReaderGoneSigpipeIgnored"},
                                     Sink::gone_reader,
                                     Sigpipe::ignored,
                                     1,
                                     0,
                                     "dice: write error: Broken pipe\n"},
                    WriteFailureCase{{"ReaderGoneSigpipeDefault"},
                                     Sink::gone_reader,
                                     Sigpipe::default_action,
                                     -1,
                                     SIGPIPE,
                                     ""}),
    CaseName());

#ifdef DICE_STDBUF
// A file's stream is fully buffered, so its error shows in the last fflush.
// A terminal's is line-buffered, and an unbuffered one writes at once: there
// an earlier write fails, the last fflush has nothing left to write, and only
// the stream's error flag tells.
struct BufferingCase : NamedCase<BufferingCase> {
    std::string stdbuf_mode;
};

class DiceReportsWriteFailureWhateverItsBuffering : public testing::TestWithParam<BufferingCase> {};

TEST_P(DiceReportsWriteFailureWhateverItsBuffering, OnAFullDevice)
{
    Invocation how = writing_to(Sink::dev_full);
    how.args = {GetParam().stdbuf_mode, dice_command().back()};
    const Outcome run = run_program(DICE_STDBUF, how);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "dice: write error: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DiceReportsWriteFailureWhateverItsBuffering,
                         testing::Values(BufferingCase{{"LineBuffered"}, "-oL"},
                                         BufferingCase{{"Unbuffered"}, "-o0"}),
                         CaseName());
#endif

} // namespace
