// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
#include "process.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): POSIX's SIGPIPE
#include <stdexcept>
#include <stdio.h>  // NOLINT(modernize-deprecated-headers): POSIX's fileno
#include <stdlib.h> // NOLINT(modernize-deprecated-headers): POSIX's WIFEXITED
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>
#ifdef DICE_HAS_OPENPTY
#include <pty.h>
#endif

namespace {

// For failures of the harness itself, with errno's text; a machine that lacks something throws
// Unavailable instead.
void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A pseudo-terminal that passes bytes through unchanged (no newline to CR
// LF): its master side, then the side that the child writes to.
std::array<int, 2> open_terminal()
{
#ifdef DICE_HAS_OPENPTY
    int master = -1;
    int child_side = -1;
    // On failure errno is openpty's, read both for the Unavailable test and by check.
    if (openpty(&master, &child_side, nullptr, nullptr, nullptr) != 0) {
        // A container or sandbox without /dev/ptmx or a devpts of its own.
        if (errno == ENOENT || errno == ENODEV)
            throw Unavailable(std::string("no terminal device: openpty: ") + std::strerror(errno));
        check(false, "openpty");
    }
    termios mode{};
    check(tcgetattr(child_side, &mode) == 0, "tcgetattr");
    // Cleared on the child side before the child starts, so "\n" stays one byte and the terminal
    // case can compare with a file run.
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    check(tcsetattr(child_side, TCSANOW, &mode) == 0, "tcsetattr");
    return {master, child_side};
#else
    throw Unavailable("no openpty in this C library, so no terminal");
#endif
}

std::string read_all(int fd)
{
    std::string text;
    std::array<char, BUFSIZ> buffer{};
    for (;;) {
        // Returns on end of file, retries a read cut short by a signal, and throws on any other
        // error.
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        // A terminal's master side reads EIO once the last slave is closed.
        if (n == 0 || (n < 0 && errno == EIO))
            return text;
        if (n < 0 && errno == EINTR)
            continue;
        check(n > 0, "read");
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

std::string read_file(std::FILE *file)
{
    // The child wrote through a copy of this descriptor, which shares its offset, so the offset is
    // at the end and must be rewound.
    check(lseek(fileno(file), 0, SEEK_SET) == 0, "lseek");
    std::string text = read_all(fileno(file));
    std::fclose(file);
    return text;
}

// The pointers borrow the strings' storage, so the strings must outlive the list; the closing null
// is the end mark that execve needs.
std::vector<char *> c_strings(const std::string *first, std::vector<std::string> const &rest)
{
    std::vector<char *> list;
    if (first != nullptr)
        list.push_back(const_cast<char *>(first->c_str()));
    for (const std::string &s : rest)
        list.push_back(const_cast<char *>(s.c_str()));
    list.push_back(nullptr);
    return list;
}

} // namespace

Outcome run_program(const std::string &path, const Invocation &how)
{
    std::vector<char *> argv = c_strings(&path, how.args);
    // An empty env still gets the closing null, so the child starts with no variables at all.
    std::vector<char *> envp = how.env ? c_strings(nullptr, *how.env) : std::vector<char *>{};
    char **child_env = how.env ? envp.data() : environ;

    std::FILE *out_file = std::tmpfile();
    std::FILE *err_file = std::tmpfile();
    check(out_file != nullptr && err_file != nullptr, "tmpfile");
    std::array<int, 2> pipe_ends{-1, -1};
    if (how.out == Sink::pipe || how.out == Sink::gone_reader) {
        check(pipe(pipe_ends.data()) == 0, "pipe");
        // With no reader from the start, the child's first write meets a broken pipe: SIGPIPE, or
        // EPIPE when it is ignored.
        if (how.out == Sink::gone_reader) {
            close(pipe_ends[0]);
            pipe_ends[0] = -1;
        }
    }
    int terminal = -1;
    int terminal_side = -1;
    if (how.out == Sink::terminal) {
        const std::array<int, 2> sides = open_terminal();
        terminal = sides[0];
        terminal_side = sides[1];
    }
    const int dev_full = how.out == Sink::dev_full ? open("/dev/full", O_WRONLY) : -1;
    check(how.out != Sink::dev_full || dev_full >= 0, "open /dev/full");

    // Everything the child needs is opened before fork, so between fork and exec it only redirects
    // and closes.
    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        std::signal(SIGPIPE, how.sigpipe == Sigpipe::ignored ? SIG_IGN : SIG_DFL);
        switch (how.out) {
        case Sink::file:
            dup2(fileno(out_file), STDOUT_FILENO);
            break;
        case Sink::pipe:
        case Sink::gone_reader:
            dup2(pipe_ends[1], STDOUT_FILENO);
            break;
        case Sink::terminal:
            dup2(terminal_side, STDOUT_FILENO);
            break;
        case Sink::dev_full:
            dup2(dev_full, STDOUT_FILENO);
            break;
        case Sink::closed:
            close(STDOUT_FILENO);
            break;
        }
        dup2(fileno(err_file), STDERR_FILENO);
        // Descriptors 0 to 2 and the unopened -1 are skipped, so nothing just put in place is
        // closed.
        for (const int unused : {pipe_ends[0], pipe_ends[1], terminal, terminal_side, dev_full})
            if (unused > STDERR_FILENO)
                close(unused);
        execve(path.c_str(), argv.data(), child_env);
        // Reached only if execve fails; 127 is the status shells give a command that cannot run.
        _exit(127);
    }

    Outcome outcome;
    // The parent's copies of the write ends must close, or the pipe never reports end of file and
    // the terminal never reports EIO.
    if (pipe_ends[1] >= 0)
        close(pipe_ends[1]);
    if (dev_full >= 0)
        close(dev_full);
    if (terminal_side >= 0)
        close(terminal_side);
    // Read before waiting, so a child that fills the pipe is not left blocked while the parent
    // waits for it.
    if (how.out == Sink::pipe) {
        outcome.out = read_all(pipe_ends[0]);
        close(pipe_ends[0]);
    }
    if (how.out == Sink::terminal) {
        outcome.out = read_all(terminal);
        close(terminal);
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        check(errno == EINTR, "waitpid");
    // A child ended by a signal keeps exit_status at -1, as the SIGPIPE write-failure case
    // expects.
    if (WIFEXITED(status))
        outcome.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);

    // Read even when unused, as read_file also closes the file.
    std::string file_out = read_file(out_file);
    if (how.out == Sink::file)
        outcome.out = std::move(file_out);
    outcome.err = read_file(err_file);
    return outcome;
}
