#pragma once

// Runs the program under test as a child process, the way a user's shell
// would: its own working directory, extra environment variables, standard
// output and error captured. One implementation per system (ProgramPosix.cpp).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace clitest {

struct Launch {
    std::vector<std::string> command; // launcher words (if any), the program, its arguments
    std::string workingDirectory;
    std::vector<std::pair<std::string, std::string>> environment; // added to this process's
    std::uint64_t fileSizeLimit = 0; // bytes; 0 for none (POSIX only: RLIMIT_FSIZE)
    std::string captureFolder;       // where standard output and error are kept while it runs
};

struct Outcome {
    bool finished = false; // false: still running after the time limit, and killed
    int exitCode = -1;     // the exit status; -1 when killed by a signal
    int signal = 0;        // the signal that ended it, if one did
    std::string out, err;
};

// Waits at most `limitSeconds` (a guard against a hang, far above any normal run).
Outcome run(const Launch &launch, int limitSeconds);

} // namespace clitest
