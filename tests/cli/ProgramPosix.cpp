/*
 * Starts the program under test with fork and execvp, sends its standard output and error to two
 * files in the capture folder, polls until it ends or a deadline passes, then reads both files
 * into the Outcome. The extra environment variables are set in this process just before the fork
 * and put back right after it. The working folder and the file-size limit are set in the child,
 * before exec.
 */
#include "Program.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace clitest {

namespace {

std::string readWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In the child: only async-signal-safe calls, then exec.
[[noreturn]] void becomeProgram(const Launch &launch, const std::vector<char *> &argv, int out, int err)
{
    // 126 when the working folder cannot be entered, 127 when exec returns; either one shows up as
    // the Outcome's exitCode.
    if (::chdir(launch.workingDirectory.c_str()) != 0)
        ::_exit(126);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (launch.fileSizeLimit != 0) {
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered; the hard limit read by getrlimit is passed back
        // unchanged.
        limit.rlim_cur = launch.fileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

Outcome run(const Launch &launch, int limitSeconds)
{
    const std::string outPath = launch.captureFolder + "/stdout", errPath = launch.captureFolder + "/stderr";
    // O_CLOEXEC keeps these descriptors from reaching the program under their own numbers; the
    // dup2 copies at 1 and 2 do not carry the flag.
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // argv points into this copy, so `words` must stay alive until after the fork.
    std::vector<std::string> words = launch.command;
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The environment is set here, before fork, and put back after: the
    // child then needs no allocation to get it.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto &[name, value] : launch.environment) {
        const char *old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    const pid_t child = ::fork();
    if (child == 0)
        becomeProgram(launch, argv, out, err);
    for (const auto &[name, value] : saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ::close(out);
    ::close(err);

    Outcome outcome;
    if (child < 0)
        return outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    // WNOHANG with 5 ms sleeps lets the deadline be checked. On timeout the child is killed and
    // reaped, and finished stays false.
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            outcome.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A killed child gives exitCode -1 and its signal, e.g. SIGKILL after the deadline.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.out = readWhole(outPath);
    outcome.err = readWhole(errPath);
    return outcome;
}

} // namespace clitest
