#pragma once

#include <string>

namespace platform {

// A folder of our own in the system's temporary location (TMPDIR, else
// /tmp; on Windows the user's, from GetTempPathW: TMP, else TEMP, ...): a
// unique name, readable and writable by the owner only, removed with
// everything in it when the object goes. Nothing another user or a planted
// link in a shared folder can redirect.
class PrivateFolder {
public:
    // Throws StreamError ("Cannot create file "<location>/vora_gui-XXXXXX". <reason>")
    // when the folder cannot be made.
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    const std::string &path() const { return path_; }
    std::string filePath(const std::string &name) const { return path_ + kSeparator + name; }

#ifdef _WIN32
    static constexpr char kSeparator = '\\';
#else
    static constexpr char kSeparator = '/';
#endif

private:
    std::string path_;
};

} // namespace platform
