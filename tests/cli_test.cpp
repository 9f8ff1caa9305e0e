// Runs the real dice binary as a user would and reads what it writes.
#include "case_name.hpp"
#include "output.hpp"
#include "process.hpp"

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cwctype>
#include <gtest/gtest.h>
#include <langinfo.h>

namespace {

constexpr const char *dice = DICE_PATH;
// Built for the tests, so that the locales load on a machine that has none.
constexpr const char *locale_path = "LOCPATH=" TEST_LOCALES;

Outcome run_dice(const Invocation &how = {})
{
    return run_program(dice, how);
}

Invocation with_args(std::vector<std::string> args)
{
    Invocation how;
    how.args = std::move(args);
    return how;
}

Invocation with_env(std::vector<std::string> env)
{
    Invocation how;
    how.env = std::move(env);
    return how;
}

Invocation writing_to(Sink out, Sigpipe sigpipe = Sigpipe::default_action)
{
    Invocation how;
    how.out = out;
    how.sigpipe = sigpipe;
    return how;
}

TEST(Dice, PrintsTheCLibraryGeneratorsRollsSortedAndSearched)
{
    const Outcome run = run_dice();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");

    const std::vector<Trial> trials = parse_output(run.out);
    ASSERT_EQ(trials.size(), trial_count);
    for (int n = 1; n <= trial_count; ++n) {
        const Trial &trial = trials[static_cast<std::size_t>(n - 1)];
        std::srand(static_cast<unsigned>(n));
        EXPECT_EQ(trial.rolls, rolls_from([] { return std::rand(); })) << "trial " << n;
        expect_consistent(trial, n);
    }
}

struct SameOutputCase {
    std::string name;
    Invocation how;
};

void PrintTo(const SameOutputCase &row, std::ostream *os)
{
    *os << row.name;
}

class DiceIgnoresItsSurroundings : public testing::TestWithParam<SameOutputCase> {};

TEST_P(DiceIgnoresItsSurroundings, WritesWhatAPlainRunWrites)
{
    const Outcome plain = run_dice();
    ASSERT_EQ(plain.exit_status, 0);

    const Outcome run = run_dice(GetParam().how);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, plain.out);
}

std::vector<std::string> many_arguments()
{
    std::vector<std::string> args{"%s%n%s%n", std::string(10000, 'x'), "-h", "--help", ""};
    while (args.size() < 1000)
        args.push_back("%d" + std::to_string(args.size()));
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiceIgnoresItsSurroundings,
    testing::Values(SameOutputCase{"Pipe", writing_to(Sink::pipe)},
                    SameOutputCase{"Terminal", writing_to(Sink::terminal)},
                    SameOutputCase{"OneArgument", with_args({"6"})},
                    SameOutputCase{"ThousandArgumentsWithFormatDirectives",
                                   with_args(many_arguments())},
                    SameOutputCase{"EmptyEnvironment", with_env({})},
                    SameOutputCase{"GermanLocale", with_env({locale_path, "LC_ALL=de_DE.UTF-8"})},
                    SameOutputCase{"TurkishLocale", with_env({locale_path, "LANG=tr_TR.UTF-8"})}),
    CaseName());

// Unless the locales really load, the rows that name them prove nothing.
TEST(TestLocales, LoadFromTheirOwnPath)
{
    ASSERT_EQ(setenv("LOCPATH", TEST_LOCALES, 1), 0);
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
    locale_t turkish = newlocale(LC_ALL_MASK, "tr_TR.UTF-8", nullptr);
    unsetenv("LOCPATH");
    ASSERT_NE(german, nullptr);
    ASSERT_NE(turkish, nullptr);
    EXPECT_STREQ(nl_langinfo_l(RADIXCHAR, german), ",");
    EXPECT_EQ(towupper_l(L'i', turkish), L'\u0130');
    freelocale(german);
    freelocale(turkish);
}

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
