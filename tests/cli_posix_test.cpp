// The black-box cases that need a POSIX system: streams other than a file,
// the environment, and failing writes.
#include "cli.hpp"

#include "case_name.hpp"
#include "process.hpp"

#include <gtest/gtest.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX's SIGPIPE
#include <string>

namespace {

INSTANTIATE_TEST_SUITE_P(Surroundings, DiceIgnoresItsSurroundings,
                         testing::Values(SameOutputCase{{"Pipe"}, writing_to(Sink::pipe)},
                                         SameOutputCase{{"EmptyEnvironment"}, with_env({})}),
                         CaseName());

#ifdef DICE_HAS_OPENPTY
INSTANTIATE_TEST_SUITE_P(Terminal, DiceIgnoresItsSurroundings,
                         testing::Values(SameOutputCase{{"Terminal"}, writing_to(Sink::terminal)}),
                         CaseName());
#endif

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

} // namespace
