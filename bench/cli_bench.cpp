// vora_brand as whole processes, each beside the command a user would
// otherwise type:
//
//   convert  vora_brand convert --brand starsat IMAGE (a 2 MiB image)
//            against dd if=BLOCK of=IMAGE oflag=seek_bytes seek=1245184
//            conv=notrunc,fsync status=none
//   info     vora_brand info of 100 images of 2 MiB in one call (output to
//            /dev/null) against cat of the same 100 images to /dev/null
//   memory   the peak resident set of vora_brand convert (wait4's ru_maxrss)
//
// One warm-up run of each side, then alternated runs (A B, B A, ...);
// medians of wall time. All files live in FOLDER, so both sides pay the same
// file system and the same page cache.
//
//   cli_bench VORA_BRAND FOLDER [RUNS]

#include "Verdict.h"

#include "conversion/BrandCatalogue.h"
#include "PayloadResource.h"
#include "TestFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

struct Result {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

// Runs `argv` to its end, standard output to /dev/null; exits the benchmark
// if it fails, since its figures would mean nothing.
Result run(const std::vector<std::string> &argv)
{
    std::vector<char *> words;
    for (const std::string &word : argv)
        words.push_back(const_cast<char *>(word.c_str()));
    words.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ) != 0) {
        std::fprintf(stderr, "cli_bench: cannot start %s\n", words[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cli_bench: %s failed (status %d)\n", words[0], status);
        std::exit(2);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Medians of `a` and `b`, run alternately.
std::pair<double, double> sideBySide(const std::vector<std::string> &a, const std::vector<std::string> &b, int runs,
                                     long *peakOfA = nullptr)
{
    run(a);
    run(b);
    std::vector<double> timesA, timesB;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        const bool aFirst = i % 2 == 0;
        const Result first = run(aFirst ? a : b);
        const Result second = run(aFirst ? b : a);
        const Result &ra = aFirst ? first : second, &rb = aFirst ? second : first;
        timesA.push_back(ra.milliseconds);
        timesB.push_back(rb.milliseconds);
        peak = std::max(peak, ra.peakKilobytes);
    }
    if (peakOfA)
        *peakOfA = peak;
    return {median(timesA), median(timesB)};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: cli_bench VORA_BRAND FOLDER [RUNS]\n");
        return 2;
    }
    const std::string program = argv[1], folder = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;

    // The image, and the block dd writes: the very bytes convert writes.
    const std::string image = folder + "/image.bin", block = folder + "/starsat.blk";
    testfiles::writeFile(image, testfiles::recognizedImage(conversion::kFirmwareImageCapacity, 5));
    testfiles::writeFile(block,
                         testfiles::payloadBlock(conversion::brandEntry(conversion::Brand::Starsat).payloadOffset()));
    std::vector<std::string> images;
    for (int i = 0; i < 100; ++i) {
        images.push_back(folder + "/info-" + std::to_string(i) + ".bin");
        testfiles::writeFile(images.back(), testfiles::recognizedImage(conversion::kFirmwareImageCapacity, 100 + i));
    }

    long peak = 0;
    const auto [convert, dd] =
        sideBySide({program, "convert", "--brand", "starsat", image},
                   {"dd", "if=" + block, "of=" + image, "oflag=seek_bytes", "seek=1245184", "conv=notrunc,fsync",
                    "status=none"},
                   runs, &peak);
    std::vector<std::string> info = {program, "info"}, cat = {"cat"};
    info.insert(info.end(), images.begin(), images.end());
    cat.insert(cat.end(), images.begin(), images.end());
    const auto [infoTime, catTime] = sideBySide(info, cat, runs);

    bool met = verdict::compare("vora_brand convert vs dd (ms)", convert, dd, "ms", 1.5);
    met &= verdict::compare("vora_brand info of 100 images vs cat (ms)", infoTime, catTime, "ms", 1.5);
    met &= verdict::check("vora_brand convert peak RSS (MiB)", peak / 1024.0, "MiB", 8.0 - 1e-9);
    return met ? 0 : 1;
}
