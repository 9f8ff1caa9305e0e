// The black-box cases that need a POSIX system: streams other than a file,
// the environment, locales, and failing writes.
#include "cli.hpp"

#include "case_name.hpp"
#include "process.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX's SIGPIPE
#include <string>

namespace {

// Built for the tests, so that the locales load on a machine that has none.
constexpr const char *locale_path = "LOCPATH=" TEST_LOCALES;

INSTANTIATE_TEST_SUITE_P(
    Surroundings, DiceIgnoresItsSurroundings,
    testing::Values(SameOutputCase{"Pipe", writing_to(Sink::pipe)},
                    SameOutputCase{"EmptyEnvironment", with_env({})},
                    SameOutputCase{"GermanLocale", with_env({locale_path, "LC_ALL=de_DE.UTF-8"})},
                    SameOutputCase{"TurkishLocale", with_env({locale_path, "LANG=tr_TR.UTF-8"})}),
    CaseName());

#ifdef DICE_HAS_OPENPTY
INSTANTIATE_TEST_SUITE_P(Terminal, DiceIgnoresItsSurroundings,
                         testing::Values(SameOutputCase{"Terminal", writing_to(Sink::terminal)}),
                         CaseName());
#endif

// Unless the locales really load, the rows that name them prove nothing.
struct LocaleCase {
    std::string name;
    std::string variable;
    std::string item;
    std::string value;
};

void PrintTo(const LocaleCase &row, std::ostream *os)
{
    *os << row.name;
}

class TestLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(TestLocale, LoadsFromItsOwnPath)
{
    const LocaleCase &locale = GetParam();
    Invocation how = with_env({locale_path, locale.variable});
    how.args = {locale.item};
    const Outcome run = run_program("/usr/bin/locale", how);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, locale.value + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TestLocale,
    testing::Values(LocaleCase{"German", "LC_ALL=de_DE.UTF-8", "decimal_point", ","},
                    LocaleCase{"Turkish", "LANG=tr_TR.UTF-8", "charmap", "UTF-8"}),
    CaseName());

struct WriteFailureCase {
    std::string name;
    Sink out;
    Sigpipe sigpipe;
    int exit_status;
    int signal;
    std::string err;
};

void PrintTo(const WriteFailureCase &row, std::ostream *os)
{
    *os << row.name;
}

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
    testing::Values(WriteFailureCase{"DeviceFull", Sink::dev_full, Sigpipe::default_action, 1, 0,
                                     "dice: write error: No space left on device\n"},
                    WriteFailureCase{"StdoutClosed", Sink::closed, Sigpipe::default_action, 1, 0,
                                     "dice: write error: Bad file descriptor\n"},
                    WriteFailureCase{"ReaderGoneSigpipeIgnored", Sink::gone_reader,
                                     Sigpipe::ignored, 1, 0, "dice: write error: Broken pipe\n"},
                    WriteFailureCase{"ReaderGoneSigpipeDefault", Sink::gone_reader,
                                     Sigpipe::default_action, -1, SIGPIPE, ""}),
    CaseName());

} // namespace
