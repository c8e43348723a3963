#pragma once

// What the fuzz targets share: the check that ends the run on a violated
// property (libFuzzer then keeps the input that did it), and a scratch file
// for targets that go through the code that reads files.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_REQUIRE(condition)                                                                                   \
    do {                                                                                                          \
        if (!(condition))                                                                                         \
            fuzzcheck::violated(#condition, __FILE__, __LINE__);                                                  \
    } while (false)

namespace fuzzcheck {

[[noreturn]] inline void violated(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, condition);
    std::abort();
}

// A file in a private folder under TMPDIR (else /tmp), both removed when
// the run ends.
class ScratchFile {
public:
    explicit ScratchFile(const std::string &name)
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vora_fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            violated("a scratch folder can be made", __FILE__, __LINE__);
        folder_ = pattern;
        path_ = folder_ + "/" + name;
    }
    ~ScratchFile()
    {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const std::string &path() const { return path_; }

    // Replaces the file's content with `size` bytes.
    void write(const std::uint8_t *data, std::size_t size) const
    {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        FUZZ_REQUIRE(fd >= 0);
        for (std::size_t done = 0; done < size;) {
            const ssize_t written = ::write(fd, data + done, size - done);
            FUZZ_REQUIRE(written > 0);
            done += static_cast<std::size_t>(written);
        }
        FUZZ_REQUIRE(::close(fd) == 0);
    }

private:
    std::string folder_, path_;
};

} // namespace fuzzcheck
