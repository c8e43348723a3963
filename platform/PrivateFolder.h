#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace platform {

// A folder of our own in the system's temporary location (TMPDIR, else
// /tmp; on Windows the user's, from GetTempPathW: TMP, else TEMP, ...): a
// unique name, readable and writable by the owner only, removed with
// everything in it when the object goes. Nothing another user or a planted
// link in a shared folder can redirect.
//
// While the object lives the folder is marked as in use by kInUseName inside
// it, held the way the system lets go of by itself when the process ends,
// however it ends (a lock on POSIX, an open handle that deletes the file on
// close on Windows). So a folder left by a program that was killed or
// crashed is known as abandoned, and the next PrivateFolder removes it.
class PrivateFolder {
public:
    // Throws StreamError ("Cannot create file "<location>/vora_gui-XXXXXX". <reason>")
    // when the folder cannot be made. Then removes the abandoned folders of
    // the location (removeAbandoned), in silence: leaving one behind never
    // fails the folder just made.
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

    // The file that marks a folder as in use, made first in it.
    static constexpr const char kInUseName[] = "in-use";

    // A folder is taken for abandoned only when its last change is at least
    // this old: a folder is made and marked in two steps, and one seen
    // between them is not abandoned but just made.
    static constexpr std::chrono::seconds kAbandonedAge{10};

    // Removes from the temporary location every folder that is, all at once:
    // named exactly as ours (vora_gui- and six letters or digits), a real
    // folder (not a link), the current user's, unchanged for at least
    // `minimumAge`, and not marked as in use. Only the files in it are
    // removed, links as links, never followed; a folder inside is left, and
    // with it the folder. Returns one line per abandoned folder that stays,
    // with the reason, for tests: a conversion does not report them.
    static std::vector<std::string> removeAbandoned(std::chrono::seconds minimumAge = kAbandonedAge);

private:
    std::string path_;
#ifdef _WIN32
    void *inUse_ = nullptr; // a Win32 HANDLE on the in-use file
#else
    int inUse_ = -1; // the locked in-use file
#endif
};

} // namespace platform
