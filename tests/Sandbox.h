#pragma once

// Scratch folders for tests: TempFolder, a fresh folder removed with
// everything in it afterwards; Sandbox, a test's own temporary location
// (TMPDIR) and working directory, both fresh folders, put back as they were
// afterwards. Standard library only, so that the engine tests build for every
// system.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace testfiles {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        std::mt19937_64 random(seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate = base / ("vora_test-" + std::to_string(random()));
            // create_directory is false when the name is taken: try another.
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate.string();
                return;
            }
        }
        throw std::runtime_error("cannot make a scratch folder in " + base.string());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return path_; }
    std::string path(const std::string &name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

// Sets or removes an environment variable of this process.
inline void setEnvironment(const char *name, const std::string *value)
{
#ifdef _WIN32
    ::_putenv_s(name, value ? value->c_str() : "");
#else
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
#endif
}

// A home of the test program's own: HOME and the XDG folders name folders in
// a TempFolder for as long as it lives, so that what Qt and the libraries
// under it keep there (the file dialog's state in QtProject.conf, font
// caches) stays out of the user's home, and the runtime folder, which Qt
// would otherwise make as runtime-USER in the temporary folder. A global of
// the test program, made before main and so before any library looks at
// HOME; the programs it starts inherit it.
class ScratchHome {
public:
    ScratchHome()
    {
        const std::pair<const char *, const char *> folders[] = {{"HOME", ""},
                                                                 {"XDG_CONFIG_HOME", ".config"},
                                                                 {"XDG_CACHE_HOME", ".cache"},
                                                                 {"XDG_DATA_HOME", ".local/share"},
                                                                 {"XDG_STATE_HOME", ".local/state"},
                                                                 {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto &[variable, name] : folders) {
            const std::string path = *name ? home_.path(name) : home_.path();
            std::filesystem::create_directories(path);
            setEnvironment(variable, &path);
        }
        // As the system makes it: the user's alone, or Qt refuses it.
        std::filesystem::permissions(home_.path("runtime"), std::filesystem::perms::owner_all);
    }

private:
    TempFolder home_;
};

// Where the system's temporary location is set: GetTempPathW reads TMP first.
#ifdef _WIN32
inline constexpr const char kTemporaryVariable[] = "TMP";
#else
inline constexpr const char kTemporaryVariable[] = "TMPDIR";
#endif

class Sandbox {
public:
    Sandbox()
    {
        std::filesystem::create_directory(path("tmp"));
        std::filesystem::create_directory(path("work"));
        const char *tmp = std::getenv(kTemporaryVariable);
        hadTmp_ = tmp != nullptr;
        if (hadTmp_)
            savedTmp_ = tmp;
        setTemporaryLocation(path("tmp"));
        savedCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(path("work"));
    }
    ~Sandbox()
    {
        std::error_code ignored;
        std::filesystem::current_path(savedCwd_, ignored);
        setEnvironment(kTemporaryVariable, hadTmp_ ? &savedTmp_ : nullptr);
    }
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    std::string path(const std::string &name) const { return root_.path(name); }
    std::string tmp() const { return path("tmp"); }
    std::string work() const { return path("work"); }

    static void setTemporaryLocation(const std::string &folder) { setEnvironment(kTemporaryVariable, &folder); }

    // Names in a folder, hidden ones included, sorted; none when the folder
    // does not exist.
    static std::vector<std::string> entries(const std::string &folder)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TempFolder root_;
    bool hadTmp_ = false;
    std::string savedTmp_;
    std::filesystem::path savedCwd_;
};

} // namespace testfiles
