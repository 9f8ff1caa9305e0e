// SPDX-FileCopyrightText: 2026 The dice developers
// SPDX-License-Identifier: MIT
// run_program for Windows: standard output and standard error to files, as
// the runtime's text mode writes them. The other sinks, the environment and
// SIGPIPE are POSIX matters and are not offered here.
#include "process.hpp"

#include <stdexcept>
#include <windows.h>

namespace {

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + " failed with error " +
                                 std::to_string(GetLastError()));
}

// Quotes one argument so that the child's runtime splits it back out unchanged.
std::string quoted(const std::string &arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text.push_back(c);
    }
    text.append(2 * backslashes, '\\');
    text.push_back('"');
    return text;
}

// A temporary file that a child can inherit, gone once the last handle closes.
HANDLE inheritable_temporary_file()
{
    std::string folder(MAX_PATH + 1, '\0');
    std::string name(MAX_PATH + 1, '\0');
    check(GetTempPathA(static_cast<DWORD>(folder.size()), folder.data()) != 0, "GetTempPath");
    check(GetTempFileNameA(folder.c_str(), "dce", 0, name.data()) != 0, "GetTempFileName");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                              CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    check(file != INVALID_HANDLE_VALUE, "CreateFile");
    return file;
}

std::string read_back(HANDLE file)
{
    check(SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER, "seek");
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

} // namespace

Outcome run_program(const std::string &path, const Invocation &how)
{
    if (how.out != Sink::file || how.env || how.sigpipe != Sigpipe::default_action)
        throw std::invalid_argument("only standard output to a file is offered on Windows");

    std::string command_line = quoted(path);
    for (const std::string &arg : how.args)
        command_line += ' ' + quoted(arg);

    HANDLE out = inheritable_temporary_file();
    HANDLE err = inheritable_temporary_file();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION child{};
    check(CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         nullptr, &startup, &child) != 0,
          "CreateProcess");
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    check(GetExitCodeProcess(child.hProcess, &status) != 0, "GetExitCodeProcess");
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);

    Outcome outcome;
    outcome.exit_status = static_cast<int>(status);
    outcome.out = read_back(out);
    outcome.err = read_back(err);
    return outcome;
}
