// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// Runs the built dice, with the ways of invoking it that the black-box tests share.
#pragma once

#include "case_name.hpp"
#include "dice_command.hpp"
#include "process.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

inline Outcome run_dice(const Invocation &how = {})
{
    const std::vector<std::string> command = dice_command();
    Invocation through = how;
    through.args.insert(through.args.begin(), command.begin() + 1, command.end());
    return run_program(command.front(), through);
}

inline Invocation with_args(std::vector<std::string> args)
{
    Invocation how;
    how.args = std::move(args);
    return how;
}

inline Invocation with_env(std::vector<std::string> env)
{
    Invocation how;
    how.env = std::move(env);
    return how;
}

inline Invocation writing_to(Sink out, Sigpipe sigpipe = Sigpipe::default_action)
{
    Invocation how;
    how.out = out;
    how.sigpipe = sigpipe;
    return how;
}

// A way of running dice that must not change a byte of what it writes.
struct SameOutputCase : NamedCase<SameOutputCase> {
    Invocation how;
};

class DiceIgnoresItsSurroundings : public testing::TestWithParam<SameOutputCase> {};
