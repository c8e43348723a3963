// Open and conversion, each beside its floor, with Google Benchmark.
//
//   Open        FirmwareImage::load + identification of a 2 MiB image,
//               against one pread() of the same file into a ready buffer.
//   Conversion  staging, reading the block, writing, syncing and cleaning up,
//               against one pwrite() of the block at 0x130000 plus fsync()
//               into a copy of the same image.
//
// Both images and the staging folder live in $TMPDIR, so both sides of the
// conversion pay the same file system. Also counts the heap allocations of
// an Open, which should be none.

#include "Verdict.h"

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/FirmwareImage.h"
#include "conversion/Identification.h"
#include "conversion/PayloadStaging.h"
#include "platform/ResourceStream.h"
#include "TestFiles.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// ---- Allocation counting ---------------------------------------------------
// malloc, calloc and realloc are replaced by versions that count and hand on
// to glibc's own allocator, which catches C, Qt and C++ allocations alike.
// operator new is replaced too, and counted on its own, to tell the C++
// allocations from the rest.

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);
}

namespace {
std::atomic<long> mallocCalls{0}, newCalls{0};
}

extern "C" void *malloc(std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void *calloc(std::size_t count, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void *realloc(void *pointer, std::size_t size)
{
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
extern "C" void free(void *pointer) { __libc_free(pointer); }

void *operator new(std::size_t size)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void *pointer) noexcept { std::free(pointer); }
void operator delete[](void *pointer) noexcept { std::free(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { std::free(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { std::free(pointer); }

// ---- The files --------------------------------------------------------------

namespace {

struct Files {
    std::string image;         // read by Open and its floor
    std::string convertedCopy; // written by the conversion
    std::string floorCopy;     // written by the conversion's floor
};

Files files;

std::string temporaryLocation()
{
    const char *tmp = std::getenv("TMPDIR");
    return (tmp && *tmp) ? tmp : "/tmp";
}

// A recognized 2 MiB image, written and synced, so that no benchmark pays
// for another's dirty pages.
void writeImage(const std::string &path)
{
    testfiles::writeFile(path, testfiles::recognizedImage(conversion::kFirmwareImageCapacity));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        throw std::runtime_error("cannot sync " + path);
    ::close(fd);
}

int openOrThrow(const std::string &path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    return fd;
}

// ---- Open --------------------------------------------------------------------

// What the Open command does with the chosen file.
bool openImage(conversion::FirmwareImage &image, const std::string &path)
{
    image.load(path);
    benchmark::DoNotOptimize(conversion::StarsatFingerprint(image));
    return conversion::IdentifyFirmware(image);
}

void BM_Open(benchmark::State &state)
{
    conversion::FirmwareImage image;
    for (auto _ : state) {
        const bool recognized = openImage(image, files.image);
        benchmark::DoNotOptimize(recognized);
        if (!recognized) {
            state.SkipWithError("image not recognized");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * conversion::kFirmwareImageCapacity));
}

void BM_OpenFloor(benchmark::State &state)
{
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(conversion::kFirmwareImageCapacity);
    const int fd = openOrThrow(files.image, O_RDONLY);
    for (auto _ : state) {
        const ssize_t got = ::pread(fd, buffer.get(), conversion::kFirmwareImageCapacity, 0);
        if (got != static_cast<ssize_t>(conversion::kFirmwareImageCapacity)) {
            state.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * conversion::kFirmwareImageCapacity));
}

// Heap allocations per Open, after one Open has warmed everything up.
struct AllocationCount {
    double mallocs, news;
};

AllocationCount allocationsPerOpen()
{
    constexpr int kOpens = 100;
    conversion::FirmwareImage image;
    openImage(image, files.image);
    const long mallocsBefore = mallocCalls.load(), newsBefore = newCalls.load();
    for (int i = 0; i < kOpens; ++i)
        benchmark::DoNotOptimize(openImage(image, files.image));
    return {double(mallocCalls.load() - mallocsBefore) / kOpens, double(newCalls.load() - newsBefore) / kOpens};
}

// ---- Conversion ----------------------------------------------------------------

// The change command without its dialogs, for each brand in turn.
void BM_Conversion(benchmark::State &state)
{
    conversion::BrandBlockBuffer buffer{};
    std::size_t next = 0;
    for (auto _ : state) {
        const conversion::BrandEntry &brand = conversion::kBrandCatalogue[next++ % conversion::kBrandCatalogue.size()];
        std::unique_ptr<conversion::StagedPayload> staged = conversion::StagePayload();
        conversion::WriteBrandBlock(*staged, brand.payloadOffset(), files.convertedCopy, buffer);
        staged.reset();
    }
}

void BM_ConversionFloor(benchmark::State &state)
{
    conversion::BrandBlockBuffer block{};
    const int fd = openOrThrow(files.floorCopy, O_RDWR);
    for (auto _ : state) {
        const ssize_t put = ::pwrite(fd, block.data(), block.size(), conversion::kBrandSlotOffset);
        if (put != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    ::close(fd);
}

// Not compared with a target, but they show where a conversion's time goes:
// the staging as the program does it, and the bare system calls that the
// staging's design needs (a folder, the resource written to tmp.tm, bytes
// 96.. copied to tmp.gps, both files and the folder removed).
void BM_Staging(benchmark::State &state)
{
    for (auto _ : state)
        conversion::StagePayload().reset();
}

void BM_StagingFloor(benchmark::State &state)
{
    platform::ResourceStream resource(conversion::kPayloadResourceType, conversion::kPayloadResourceName);
    std::vector<std::uint8_t> bytes(resource.size()), copy(conversion::kBrandPayloadSize);
    resource.read(bytes.data(), bytes.size());
    const std::string pattern = temporaryLocation() + "/floor-XXXXXX";
    for (auto _ : state) {
        std::string folder = pattern;
        if (!::mkdtemp(folder.data())) {
            state.SkipWithError("mkdtemp failed");
            break;
        }
        const std::string tm = folder + "/tmp.tm", gps = folder + "/tmp.gps";
        int fd = openOrThrow(tm, O_WRONLY | O_CREAT | O_TRUNC);
        bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        fd = openOrThrow(tm, O_RDONLY);
        const ssize_t got = ::pread(fd, copy.data(), copy.size(), conversion::kPayloadPrologueSize);
        ok &= got == static_cast<ssize_t>(copy.size());
        ::close(fd);
        fd = openOrThrow(gps, O_WRONLY | O_CREAT | O_TRUNC);
        ok &= ::write(fd, copy.data(), copy.size()) == static_cast<ssize_t>(copy.size());
        ::close(fd);
        ok &= ::unlink(tm.c_str()) == 0 && ::unlink(gps.c_str()) == 0 && ::rmdir(folder.c_str()) == 0;
        if (!ok) {
            state.SkipWithError("staging failed");
            break;
        }
    }
}

BENCHMARK(BM_Staging)->UseRealTime();
BENCHMARK(BM_StagingFloor)->UseRealTime();

BENCHMARK(BM_Open);
BENCHMARK(BM_OpenFloor);
BENCHMARK(BM_Conversion)->UseRealTime();
BENCHMARK(BM_ConversionFloor)->UseRealTime();

// Keeps the median real time of every benchmark while the console shows them.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    MedianKeeper() : ConsoleReporter(OO_Tabular) {} // no colours: the output goes to logs

    std::map<std::string, double> medianNanoseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                medianNanoseconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * unitNanoseconds(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double unitNanoseconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kNanosecond: return 1;
        }
        return 1;
    }
};

} // namespace

int main(int argc, char **argv)
{
    const std::string folder = temporaryLocation();
    const std::string tag = std::to_string(::getpid());
    files = {folder + "/open-" + tag + ".bin", folder + "/converted-" + tag + ".bin",
             folder + "/floor-" + tag + ".bin"};
    for (const std::string *path : {&files.image, &files.convertedCopy, &files.floorCopy})
        writeImage(*path);

    // Repetitions in random order, so that both sides of a comparison see the
    // same moments of the machine; the medians are compared.
    std::vector<char *> args(argv, argv + argc);
    // Given first, so that the command line can still override them.
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_min_time=0.2",
                              "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"};
    for (std::size_t i = 0; i < std::size(defaults); ++i)
        args.insert(args.begin() + 1 + static_cast<std::ptrdiff_t>(i), defaults[i].data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    const AllocationCount allocations = allocationsPerOpen();
    MedianKeeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string *path : {&files.image, &files.convertedCopy, &files.floorCopy})
        ::unlink(path->c_str());

    const auto median = [&](const char *name) {
        const auto found = reporter.medianNanoseconds.find(name);
        return found == reporter.medianNanoseconds.end() ? 0.0 : found->second;
    };
    std::printf("\n");
    bool met = verdict::compare("Open (load + identify, 2 MiB)", median("BM_Open") / 1e3,
                                median("BM_OpenFloor") / 1e3, "us", 1.5);
    met &= verdict::check("Open heap allocations (malloc/calloc/realloc)", allocations.mallocs, "per Open", 0);
    std::printf("  (of which operator new: %.2f per Open)\n", allocations.news);
    met &= verdict::compare("Conversion (stage, write, fsync, clean up)", median("BM_Conversion") / 1e6,
                            median("BM_ConversionFloor") / 1e6, "ms", 1.5);
    std::printf("  of which the staging: %.3f ms; the bare system calls of its design: %.3f ms\n",
                median("BM_Staging") / 1e6, median("BM_StagingFloor") / 1e6);
    return met ? 0 : 1;
}
