#include "CommandLine.h"

#include "SystemFunctionWin32.h"
#include "Utf16Win32.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <streambuf>

namespace platform {

namespace {

// The length of the longest prefix of `text` that does not end inside a
// UTF-8 sequence, so that a character split between two writes is kept
// whole for the next one.
std::size_t completeLength(const std::string &text)
{
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size;
}

// Writes UTF-8 text to a console as UTF-16, whatever the console's code page.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type character) override
    {
        if (traits_type::eq_int_type(character, traits_type::eof()))
            return traits_type::not_eof(character);
        pending_.push_back(traits_type::to_char_type(character));
        if (character == '\n')
            sync();
        return character;
    }
    std::streamsize xsputn(const char *text, std::streamsize count) override
    {
        pending_.append(text, static_cast<std::size_t>(count));
        if (pending_.find('\n') != std::string::npos)
            sync();
        return count;
    }
    int sync() override
    {
        const std::size_t length = completeLength(pending_);
        const std::wstring wide = toUtf16(std::string_view(pending_).substr(0, length));
        pending_.erase(0, length);
        DWORD written = 0;
        return wide.empty() || ::WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)
                   ? 0
                   : -1;
    }

private:
    HANDLE console_;
    std::string pending_;
};

void useUtf8Output(std::FILE *file, DWORD handleName, std::ostream &stream)
{
    std::fflush(file);
    // No "\r\n" translation: the same bytes as on other systems.
    ::_setmode(::_fileno(file), _O_BINARY);
    const HANDLE handle = ::GetStdHandle(handleName);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode)) {
        // Kept until the process ends: std::cout is flushed at exit.
        stream.flush();
        stream.rdbuf(new ConsoleBuffer(handle));
    }
}

// The program's name at the start of a command line, as CommandLineToArgvW
// reads it (up to the closing quote after an opening one, else up to a
// blank), and what follows it.
struct ProgramName {
    std::wstring name;
    const wchar_t *rest;
};

ProgramName programName(const wchar_t *line)
{
    if (*line == L'"') {
        const wchar_t *end = std::wcschr(line + 1, L'"');
        return end == nullptr ? ProgramName{line + 1, L""} : ProgramName{std::wstring(line + 1, end), end + 1};
    }
    const std::size_t length = std::wcscspn(line, L" \t");
    return {std::wstring(line, length), line + length};
}

} // namespace

std::vector<std::string> commandLineArguments(int argc, char **argv)
{
    const wchar_t *line = ::GetCommandLineW();
    // Nothing but the program's name: it is the whole answer, and shell32
    // stays unloaded, so that a window started with no file spares its
    // start-up that load.
    const ProgramName program = programName(line);
    if (*line != L'\0' && program.rest[std::wcsspn(program.rest, L" \t")] == L'\0')
        return {toUtf8(program.name)};
    static const auto toArgv = systemFunction<LPWSTR *WINAPI(LPCWSTR, int *)>(L"shell32.dll", "CommandLineToArgvW");
    int count = 0;
    wchar_t **wide = toArgv == nullptr ? nullptr : toArgv(line, &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc); // the ANSI spelling, the best there is
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(toUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void useUtf8Output()
{
    useUtf8Output(stdout, STD_OUTPUT_HANDLE, std::cout);
    useUtf8Output(stderr, STD_ERROR_HANDLE, std::cerr);
}

} // namespace platform
