// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// Runs a program in a child process the way a shell would, with its standard
// output sent where a case asks, and collects what it wrote and how it ended.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum class Sink : std::uint8_t {
    file,        // a regular file
    pipe,        // a pipe read to its end
    terminal,    // a pseudo-terminal that passes bytes through unchanged
    dev_full,    // every write fails with ENOSPC
    closed,      // no descriptor 1 at all
    gone_reader, // a pipe whose read end is closed before the child starts
};

enum class Sigpipe : std::uint8_t { default_action, ignored };

struct Invocation {
    std::vector<std::string> args;               // after the program's name
    std::optional<std::vector<std::string>> env; // none: inherit ours
    Sink out = Sink::file;
    Sigpipe sigpipe = Sigpipe::default_action;
};

struct Outcome {
    int exit_status = -1; // -1 unless it exited
    int signal = 0;       // 0 unless a signal ended it
    std::string out;
    std::string err;
};

// Thrown when this machine lacks what an invocation needs, such as a
// terminal device: the case cannot run here, which is not a failure of dice.
struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Outcome run_program(const std::string &path, const Invocation &how);
