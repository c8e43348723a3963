// What a user meets when things go wrong, and what happens to their files.
//
// Each case prepares a user's folder (the image, a working directory, a
// temporary location), then runs one Open-and-convert in a child process of
// this executable: the window with scripted dialogs, offscreen. The child
// starts in the case's environment (a preloaded I/O fault shim, or a mount
// namespace with a small or read-only file system) and is given a bounded
// time, so a hang fails the case instead of stalling the suite. The child
// reports the boxes it showed and what it found in its temporary location;
// the test then checks the boxes, the image's bytes and every other file of
// the user's folder.

#include "app/Unit1.h"
#include "faults/FaultLog.h"
#include "FileSizeLimit.h"
#include "PayloadResource.h"
#include "Sandbox.h"
#include "ScriptedDialogs.h"
#include "SystemTexts.h"
#include "TestFiles.h"
#include "window/WindowTexts.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using conversion::Brand;
using window::Answer;
using testfiles::Bytes;

namespace {

const std::string kRecognized(window::text(window::Text::RecognizedMessage));
const std::string kSuccess(window::text(window::Text::SuccessMessage));
const std::string kInformation(window::text(window::Text::InformationCaption));
const std::string kConfirm(window::text(window::Text::ConfirmCaption));
const std::string kTitle(window::kApplicationTitle);
constexpr Brand kBrand = Brand::DigiClass;
constexpr std::size_t kImageLength = 2'097'152;

// The user's folder for one case.
struct Paths {
    std::string user;  // everything the user owns that the case may touch
    std::string image; // the file given to the Open dialog
    std::string work;  // the working directory the tool starts in
    std::string tmp;   // TMPDIR
};

Paths pathsUnder(const std::string &user)
{
    return {user, user + "/image.bin", user + "/work", user + "/tmp"};
}

// What is at the image's path once the case is over.
enum class ImageAfter {
    Original,      // byte-identical to what was there before
    Converted,     // the brand's block in the slot, every other byte as before
    Gone,          // nothing there, and nothing created
    EmptyFolder,   // the folder that was put there, still empty
    Fifo,          // the FIFO that was put there
    SlotMayDiffer, // the slot could not be put back: every byte outside it as before
    Replacement,   // the file that another program put at the path, byte-identical
    ReplacementConverted, // that file, with the brand's block in its slot
};

struct Case {
    const char *name;
    // Makes the user's folder; by default a recognized image of 2 MiB.
    void (*prepare)(Paths &paths) = nullptr;
    // Done by the child to the image's path after Open and before the change command.
    void (*afterRecognition)(const std::string &image) = nullptr;
    // A file-size limit (bytes) that holds while the change command runs.
    rlim_t fileSizeLimit = 0;
    // A plan for the I/O fault shim on the image (see io_fault_shim.cpp).
    const char *shimPlan = nullptr;
    // Whether the shim renames the replacement over the image when it fails a close.
    bool swapOnFailedClose = false;
    // Whether another conversion holds the image's lock all through the case.
    bool heldByAnotherConversion = false;
    // Run in a mount namespace of its own (see namespaceFor) after this
    // shell snippet, run in the working directory with TMPDIR set and
    // VORA_MEDIA naming the image's folder.
    const char *namespaceSetup = nullptr;
    Answer answer = Answer::Yes;
    // Where it goes: the image recognized or not, and the error box's text,
    // with {image} and {tmp} standing for those paths and {reason} for the
    // system's wording of `reason` (an errno); none when the change succeeds
    // or is declined.
    bool recognized = true;
    const char *error = nullptr;
    int reason = 0;
    ImageAfter imageAfter = ImageAfter::Original;
};

void writeRecognizedImage(const Paths &paths)
{
    testfiles::writeFile(paths.image, testfiles::recognizedImage(kImageLength, 3));
}

void writeText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// What another program puts at the image's path: an image of the same family
// that the tool recognizes, or a file of the same length that it does not.
Bytes replacement(bool recognized)
{
    Bytes bytes = testfiles::recognizedImage(kImageLength, 11);
    if (!recognized)
        bytes[0x20] = 's'; // "sMT05"
    return bytes;
}

// Puts `bytes` at `image` as an editor saving over it would: a new file
// renamed over the old one.
void replaceFile(const std::string &image, const Bytes &bytes)
{
    testfiles::writeFile(image + ".new", bytes);
    fs::rename(image + ".new", image);
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        // The Open command on something that is not an image it can read.
        {.name = "MissingPath",
         .prepare = [](Paths &) {},
         .recognized = false,
         .error = "Cannot open file \"{image}\". {reason}.",
         .reason = ENOENT,
         .imageAfter = ImageAfter::Gone},
        {.name = "Folder",
         .prepare = [](Paths &p) { fs::create_directory(p.image); },
         .recognized = false,
         .error = "Cannot open file \"{image}\". {reason}.",
         .reason = EISDIR,
         .imageAfter = ImageAfter::EmptyFolder},
        {.name = "Fifo",
         .prepare = [](Paths &p) { ::mkfifo(p.image.c_str(), 0644); },
         .recognized = false,
         .error = "Cannot open file \"{image}\". It is not a regular file.",
         .imageAfter = ImageAfter::Fifo},
        {.name = "FileOver2MiB",
         .prepare =
             [](Paths &p) { testfiles::writeFile(p.image, testfiles::recognizedImage(kImageLength + 1, 3)); },
         .recognized = false,
         .error = "Cannot open file \"{image}\". It is 2097153 bytes long, more than the 2 MiB (2097152 bytes) of a "
                  "firmware image."},

        // The image changes under the tool between Open and the change command.
        {.name = "ImageDeletedAfterRecognition",
         .afterRecognition = [](const std::string &image) { fs::remove(image); },
         .error = "Cannot open file \"{image}\". {reason}.",
         .reason = ENOENT,
         .imageAfter = ImageAfter::Gone},
        {.name = "FolderPutInItsPlace",
         .afterRecognition =
             [](const std::string &image) {
                 fs::remove(image);
                 fs::create_directory(image);
             },
         .error = "Cannot open file \"{image}\". {reason}.",
         .reason = EISDIR,
         .imageAfter = ImageAfter::EmptyFolder},
        {.name = "FifoPutInItsPlace",
         .afterRecognition =
             [](const std::string &image) {
                 fs::remove(image);
                 ::mkfifo(image.c_str(), 0644);
             },
         .error = "Cannot open file \"{image}\". It is not a regular file.",
         .imageAfter = ImageAfter::Fifo},

        {.name = "ReplacedByAnUnrecognizedFile",
         .afterRecognition = [](const std::string &image) { replaceFile(image, replacement(false)); },
         .error = "Cannot write to \"{image}\". It is no longer the firmware image that was opened: it was changed "
                  "or replaced since. Nothing was written; open the image again.",
         .imageAfter = ImageAfter::Replacement},
        {.name = "ReplacedByAnotherRecognizedImage",
         .afterRecognition = [](const std::string &image) { replaceFile(image, replacement(true)); },
         .imageAfter = ImageAfter::ReplacementConverted},
        {.name = "OverwrittenInPlaceByAnUnrecognizedFile",
         .afterRecognition = [](const std::string &image) { testfiles::writeFile(image, replacement(false)); },
         .error = "Cannot write to \"{image}\". It is no longer the firmware image that was opened: it was changed "
                  "or replaced since. Nothing was written; open the image again.",
         .imageAfter = ImageAfter::Replacement},
        {.name = "ImageOnReadOnlyMedia",
         .prepare =
             [](Paths &p) {
                 fs::create_directory(p.user + "/media");
                 p.image = p.user + "/media/image.bin";
                 writeRecognizedImage(p);
             },
         .namespaceSetup = R"(mount --bind "$VORA_MEDIA" "$VORA_MEDIA" && mount -o remount,bind,ro "$VORA_MEDIA")",
         .error = "Cannot open file \"{image}\". {reason}.",
         .reason = EROFS},

        // The block write fails part-way; the slot is put back.
        {.name = "WriteCutShortByAFileSizeLimit",
         .fileSizeLimit = conversion::kBrandSlotOffset + 1000,
         .error = "Stream write error. {reason}.",
         .reason = EFBIG},
        {.name = "DiskFull", .shimPlan = "write:enospc", .error = "Stream write error. {reason}.", .reason = ENOSPC},
        {.name = "ShortWriteThenEio",
         .shimPlan = "write:short write:eio",
         .error = "Stream write error. {reason}.",
         .reason = EIO},
        {.name = "FsyncFails", .shimPlan = "fsync:eio", .error = "Stream write error. {reason}.", .reason = EIO},
        {.name = "CloseFails", .shimPlan = "close:eio", .error = "Stream write error. {reason}.", .reason = EIO},
        // The disk says it stored the block but holds a different byte: the
        // read-back catches it and the slot is put back.
        {.name = "WriteStoresAWrongByte",
         .shimPlan = "write:flip",
         .error = "The block read back from \"{image}\" differs from the one written."},
        // Another conversion of the same image holds it: this one waits, then
        // gives up without writing.
        {.name = "HeldByAnotherConversion",
         .heldByAnotherConversion = true,
         .error = "Cannot write to \"{image}\". Another conversion of this image is still running; try again when "
                  "it has finished."},
        // The close fails and, before the restore, another program puts a
        // file at the path: nothing is written into that file.
        {.name = "SwappedBetweenAFailedCloseAndTheRestore",
         .shimPlan = "close:eio",
         .swapOnFailedClose = true,
         .error = "Stream write error. {reason}. The image could not be put back as it was and may be "
                  "damaged: do not flash it.",
         .reason = EIO,
         .imageAfter = ImageAfter::Replacement},
        // Nothing can be written any more: the user is told not to trust the image.
        {.name = "WriteAndRestoreFail",
         .shimPlan = "write:short write:eio*",
         .error = "Stream write error. {reason}. The image could not be put back as it was and may be damaged: do not flash it.",
         .reason = EIO,
         .imageAfter = ImageAfter::SlotMayDiffer},

        // Staging the payload fails: nothing is written to the image.
        {.name = "StagingLocationIsAFile",
         .prepare =
             [](Paths &p) {
                 writeRecognizedImage(p);
                 p.tmp = p.user + "/not-a-folder";
                 writeText(p.tmp, "a file where the temporary folder should be\n");
             },
         .error = "Cannot create file \"{tmp}/vora_gui-XXXXXX\". {reason}.",
         .reason = ENOTDIR},
        {.name = "StagingLocationReadOnly",
         .namespaceSetup = R"(mount --bind "$TMPDIR" "$TMPDIR" && mount -o remount,bind,ro "$TMPDIR")",
         .error = "Cannot create file \"{tmp}/vora_gui-XXXXXX\". {reason}.",
         .reason = EROFS},
        // 300 KiB: the copy of the resource (458,628 bytes) does not fit.
        {.name = "StagingLocationTooSmallForTheCopy",
         .namespaceSetup = R"(mount -t tmpfs -o size=300k tmpfs "$TMPDIR")",
         .error = "Stream write error. {reason}.",
         .reason = ENOSPC},
        // 700 KiB: the copy fits, the payload (458,532 bytes more) does not.
        {.name = "StagingLocationTooSmallForThePayload",
         .namespaceSetup = R"(mount -t tmpfs -o size=700k tmpfs "$TMPDIR")",
         .error = "Stream write error. {reason}.",
         .reason = ENOSPC},

        // The user's own files named like the staged ones stay as they are.
        {.name = "OwnTmpFilesInTheWorkingDirectory",
         .prepare =
             [](Paths &p) {
                 writeRecognizedImage(p);
                 writeText(p.work + "/tmp.gps", "the user's own tmp.gps\n");
                 writeText(p.work + "/tmp.tm", "the user's own tmp.tm\n");
             },
         .imageAfter = ImageAfter::Converted},
        {.name = "LinksNamedLikeTheTmpFiles",
         .prepare =
             [](Paths &p) {
                 writeRecognizedImage(p);
                 writeText(p.user + "/precious.txt", "a file a planted link points at\n");
                 fs::create_symlink(p.user + "/precious.txt", p.work + "/tmp.gps");
                 fs::create_symlink(p.user + "/would-be-created", p.work + "/tmp.tm");
             },
         .imageAfter = ImageAfter::Converted},
        {.name = "ReadOnlyWorkingDirectory",
         .namespaceSetup = R"(mount --bind "$PWD" "$PWD" && mount -o remount,bind,ro "$PWD" && cd "$PWD")",
         .imageAfter = ImageAfter::Converted},

        // Nothing goes wrong.
        {.name = "Converted", .imageAfter = ImageAfter::Converted},
        // Declined at the confirmation: nothing is staged or written.
        {.name = "AnsweredNo", .answer = Answer::No},
        {.name = "CancelledOrEsc", .answer = Answer::Cancel},
    };
    return table;
}

const conversion::BrandEntry *brandNamed(const std::string &name)
{
    for (const conversion::BrandEntry &entry : conversion::kBrandCatalogue)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

const Case *caseNamed(const std::string &name)
{
    for (const Case &c : cases())
        if (name == c.name)
            return &c;
    return nullptr;
}

std::string replaced(std::string text, const std::string &what, const std::string &with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// ---- The child: one Open and one change command, reported on stdout.

int drive(const Case &c, const std::string &image, Brand brand)
{
    int argc = 1;
    char name[] = "fault_tests";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);

    testwindow::ScriptedDialogs dialogs;
    {
        TForm1 form(dialogs);
        form.show();
        dialogs.openAnswers.push_back(QString::fromStdString(image));
        QTest::mouseClick(form.BitBtn5, Qt::LeftButton);
        if (c.afterRecognition)
            c.afterRecognition(image);
        QTest::mouseClick(form.selectorOf(brand), Qt::LeftButton);
        dialogs.confirmAnswers.push_back(c.answer);
        std::optional<testfiles::FileSizeLimit> limit;
        if (c.fileSizeLimit)
            limit.emplace(c.fileSizeLimit);
        QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    }
    for (const auto &box : dialogs.shown)
        if (box.kind != QLatin1String("open"))
            std::printf("box\t%s\t%s\t%s\n", qPrintable(box.kind), qPrintable(box.caption), qPrintable(box.text));
    // Seen from inside: a file system mounted for the case is gone afterwards.
    const char *tmp = std::getenv("TMPDIR");
    for (const std::string &entry : testfiles::Sandbox::entries(tmp ? tmp : "/tmp"))
        std::printf("tmp\t%s\n", entry.c_str());
    std::printf("unexpected\t%d\n", dialogs.unexpected);
    return 0;
}

// ---- The parent.

struct ChildRun {
    bool finished = false;
    int status = 0;
    std::string out, err;
};

std::string selfPath()
{
    return fs::read_symlink("/proc/self/exe").string();
}

// Starts `argv` in `cwd` with `env` added to this process's environment,
// output to files in `logs`, and waits at most `limit` for it; a child that
// does not finish by then is killed.
ChildRun runChild(const std::vector<std::string> &argv, const std::string &cwd, const std::map<std::string, std::string> &env,
             const std::string &logs, std::chrono::seconds limit = std::chrono::seconds(120))
{
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!env.count(entry.substr(0, entry.find('='))))
            environment.push_back(entry);
    }
    for (const auto &[key, value] : env)
        environment.push_back(key + "=" + value);
    std::vector<char *> args, envp;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    const std::string outPath = logs + "/out", errPath = logs + "/err";
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0); // so that a hang is ended with all it started
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    ChildRun run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid > 0) {
        if (::waitpid(pid, &run.status, WNOHANG) == pid) {
            run.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.out = testfiles::readFile<std::string>(outPath);
    run.err = testfiles::readFile<std::string>(errPath);
    return run;
}

bool exitedCleanly(const ChildRun &run)
{
    return run.finished && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

// Every file, folder and link under `folder` but `except`, with contents and
// link targets, so that any change to any of them shows.
std::map<std::string, std::string> snapshot(const std::string &folder, const std::string &except)
{
    std::map<std::string, std::string> found;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path &path = it->path();
        if (path == except) {
            if (fs::is_directory(fs::symlink_status(path)))
                it.disable_recursion_pending();
            continue;
        }
        const fs::file_status status = fs::symlink_status(path);
        std::string what;
        if (fs::is_symlink(status))
            what = "link to " + fs::read_symlink(path).string();
        else if (fs::is_directory(status))
            what = "folder";
        else if (fs::is_regular_file(status))
            what = "file: " + testfiles::readFile<std::string>(path.string());
        else
            what = "other";
        found[fs::relative(path, folder).string()] = what;
    }
    return found;
}

struct Box {
    std::string kind, caption, text;
    bool operator==(const Box &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Box &box)
{
    return out << box.kind << " [" << box.caption << "] " << box.text;
}

struct Report {
    std::vector<Box> boxes;
    std::vector<std::string> tmpEntries;
    int unexpected = -1;
};

Report parse(const std::string &out)
{
    Report report;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 4 && fields[0] == "box")
            report.boxes.push_back({fields[1], fields[2], fields[3]});
        else if (fields.size() == 2 && fields[0] == "tmp")
            report.tmpEntries.push_back(fields[1]);
        else if (fields.size() == 2 && fields[0] == "unexpected")
            report.unexpected = std::stoi(fields[1]);
    }
    return report;
}

Bytes converted(const Bytes &image, Brand brand = kBrand)
{
    return testfiles::convertedImage(image, testfiles::payloadBlock(conversion::brandEntry(brand).payloadOffset()));
}

bool equalOutsideTheSlot(const Bytes &a, const Bytes &b)
{
    const auto slot = static_cast<std::ptrdiff_t>(conversion::kBrandSlotOffset);
    const auto end = static_cast<std::ptrdiff_t>(conversion::kBrandSlotEnd);
    return a.size() == b.size() && std::equal(a.begin(), a.begin() + slot, b.begin()) &&
           std::equal(a.begin() + end, a.end(), b.begin() + end);
}

// An exclusive lock on a file, as another conversion of it holds one.
class HeldLock {
public:
    explicit HeldLock(const std::string &path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC))
    {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~HeldLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

class Faults : public ::testing::TestWithParam<Case> {};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// How the case's namespace is made here: `unshare -Urm` (a user namespace
// too, which any user may make where the system allows it), else, for root,
// `unshare -m` (a mount namespace alone). Each is tried with the case's setup
// alone; `reason` says why neither could be used, and `unshare` is empty then.
struct NamespaceRun {
    std::vector<std::string> unshare;
    std::string reason;
};

NamespaceRun namespaceFor(const Case &c, const Paths &paths, const std::map<std::string, std::string> &env,
                          const std::string &logs)
{
    std::vector<std::vector<std::string>> ways = {{"unshare", "-Urm"}};
    if (::geteuid() == 0)
        ways.push_back({"unshare", "-m"});
    NamespaceRun result;
    for (const std::vector<std::string> &way : ways) {
        std::vector<std::string> probe = way;
        probe.insert(probe.end(), {"sh", "-c", std::string(c.namespaceSetup) + " && exec true"});
        const ChildRun run = runChild(probe, paths.work, env, logs);
        if (exitedCleanly(run))
            return {way, ""};
        std::string said = run.err;
        while (!said.empty() && (said.back() == '\n' || said.back() == ' '))
            said.pop_back();
        result.reason += (result.reason.empty() ? "" : "; ") + way[0] + " " + way[1] + ": " + said;
    }
    result.reason = "this machine allows no namespace with the mounts the case needs (" + result.reason + ")";
    return result;
}

TEST_P(Faults, EndInAClearBoxAndLoseNothing)
{
    const Case &c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The real path: /proc/self/fd shows that, and the shim compares with it.
    const std::string top = fs::canonical(root.path().toStdString()).string();
    const std::string logs = top + "/logs", runtime = logs + "/runtime";
    Paths paths = pathsUnder(top + "/user");
    for (const std::string &folder : {logs, runtime, paths.user, paths.work, paths.tmp})
        fs::create_directories(folder);
    fs::permissions(runtime, fs::perms::owner_all);

    if (c.prepare)
        c.prepare(paths);
    else
        writeRecognizedImage(paths);
    const bool imageWasAFile = fs::is_regular_file(paths.image);
    const Bytes original = imageWasAFile ? testfiles::readFile(paths.image) : Bytes();
    const auto before = snapshot(paths.user, paths.image);

    std::vector<std::string> command = {selfPath(), "--drive", c.name, paths.image};
    std::map<std::string, std::string> env = {
        {"TMPDIR", paths.tmp},
        {"XDG_RUNTIME_DIR", runtime},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"VORA_MEDIA", fs::path(paths.image).parent_path().string()}, // for a namespace setup
    };
    const std::string shimLog = logs + "/shim.log";
    if (c.shimPlan) {
        env["LD_PRELOAD"] = FAULT_SHIM;
        env["VORA_FAULT_FILE"] = paths.image;
        env["VORA_FAULT_PLAN"] = c.shimPlan;
        env["VORA_FAULT_LOG"] = shimLog;
    }
    if (c.swapOnFailedClose) {
        env["VORA_FAULT_SWAP"] = logs + "/replacement.bin";
        testfiles::writeFile(env["VORA_FAULT_SWAP"], replacement(false));
    }
    // The other conversion: a lock on the image, held until the case is over.
    std::optional<HeldLock> otherConversion;
    if (c.heldByAnotherConversion) {
        ASSERT_TRUE(otherConversion.emplace(paths.image).held());
    }
    if (c.namespaceSetup) {
        NamespaceRun space = namespaceFor(c, paths, env, logs);
        if (space.unshare.empty())
            GTEST_SKIP() << space.reason; // allowed in tests/allowed-skips.txt, where it says where these run
        space.unshare.insert(space.unshare.end(),
                             {"sh", "-c", std::string(c.namespaceSetup) + " && exec \"$@\"", "sh"});
        command.insert(command.begin(), space.unshare.begin(), space.unshare.end());
    }

    const ChildRun run = runChild(command, paths.work, env, logs);
    ASSERT_TRUE(run.finished) << "the tool did not finish within the time allowed (a hang)";
    ASSERT_TRUE(exitedCleanly(run)) << "status " << run.status << "\n" << run.err;
    const Report report = parse(run.out);

    // The boxes, in order, with their captions and texts.
    std::vector<Box> expected;
    if (c.recognized) {
        expected.push_back({"information", kInformation, kRecognized});
        expected.push_back({"confirm", kConfirm, std::string(window::text(window::Text::ConfirmQuestion))});
    }
    if (c.error)
        expected.push_back({"error", kTitle,
                            replaced(replaced(replaced(c.error, "{image}", paths.image), "{tmp}", paths.tmp), "{reason}",
                                     testfiles::reason::systemText(c.reason))});
    else if (c.answer == Answer::Yes)
        expected.push_back({"information", kInformation, kSuccess});
    EXPECT_EQ(report.boxes, expected) << run.err;
    EXPECT_EQ(report.unexpected, 0);

    // The image.
    const fs::file_status status = fs::symlink_status(paths.image);
    switch (c.imageAfter) {
    case ImageAfter::Original:
        ASSERT_TRUE(imageWasAFile && fs::is_regular_file(status));
        EXPECT_TRUE(testfiles::readFile(paths.image) == original) << "the image is not byte-identical";
        break;
    case ImageAfter::Converted:
        ASSERT_TRUE(fs::is_regular_file(status));
        EXPECT_TRUE(testfiles::readFile(paths.image) == converted(original));
        break;
    case ImageAfter::Gone:
        EXPECT_FALSE(fs::exists(status)) << "a file was created at the image's path";
        break;
    case ImageAfter::EmptyFolder:
        ASSERT_TRUE(fs::is_directory(status));
        EXPECT_TRUE(fs::is_empty(paths.image));
        break;
    case ImageAfter::Fifo:
        EXPECT_TRUE(fs::is_fifo(status));
        break;
    case ImageAfter::SlotMayDiffer:
        ASSERT_TRUE(fs::is_regular_file(status));
        EXPECT_TRUE(equalOutsideTheSlot(testfiles::readFile(paths.image), original));
        break;
    case ImageAfter::Replacement:
        ASSERT_TRUE(fs::is_regular_file(status));
        EXPECT_TRUE(testfiles::readFile(paths.image) == replacement(false)) << "the other file was written";
        break;
    case ImageAfter::ReplacementConverted:
        ASSERT_TRUE(fs::is_regular_file(status));
        EXPECT_TRUE(testfiles::readFile(paths.image) == converted(replacement(true)));
        break;
    }

    // Nothing left behind, nothing else touched: the temporary location as
    // the child saw it and as it is now, the working directory, the user's
    // other files and links.
    EXPECT_EQ(report.tmpEntries, std::vector<std::string>{}) << "left in the temporary location";
    EXPECT_EQ(snapshot(paths.user, paths.image), before);

    // The injected faults really happened, each at its call, in order.
    if (c.shimPlan) {
        const std::string log = fs::exists(shimLog) ? testfiles::readFile<std::string>(shimLog) : "";
        EXPECT_EQ(faultlog::mismatch(c.shimPlan, log), "") << "the shim's log:\n" << log;
    }
}

// A child run on another thread, held by the shim's "pause" (see
// io_fault_shim.cpp) until released; released once and waited for however
// the test ends.
//
// This side holds both FIFOs open from the start, "resume" for reading and
// writing: the child never waits to open either, the one byte that releases
// it is kept in "resume" until it reads it (even if it was written before
// the child got there), and no write of ours can ever find "resume" without
// a reader, so none can raise SIGPIPE.
class PausedChild {
public:
    PausedChild(const std::string &folder, std::function<void()> run)
    {
        for (const char *fifo : {"/paused", "/resume"})
            if (::mkfifo((folder + fifo).c_str(), 0600) != 0)
                throw std::runtime_error("cannot make the pause FIFOs in " + folder);
        paused_ = ::open((folder + "/paused").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        resume_ = ::open((folder + "/resume").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (paused_ < 0 || resume_ < 0)
            throw std::runtime_error("cannot open the pause FIFOs in " + folder);
        thread_ = std::thread([this, run = std::move(run)] {
            run();
            ended_ = true;
        });
    }
    ~PausedChild()
    {
        release();
        thread_.join();
        ::close(paused_);
        ::close(resume_);
    }
    PausedChild(const PausedChild &) = delete;
    PausedChild &operator=(const PausedChild &) = delete;

    // True once the child is paused; false if it ended without pausing.
    bool waitUntilPaused()
    {
        pollfd wait{paused_, POLLIN, 0};
        while (!ended_)
            if (::poll(&wait, 1, 100) > 0)
                return (wait.revents & POLLIN) != 0;
        return false;
    }

    // Lets the child go on from its pause, now or when it gets there. Only
    // the first call writes; false if that write failed.
    bool release()
    {
        if (!released_)
            released_ = ::write(resume_, "g", 1) == 1;
        return released_;
    }

private:
    int paused_ = -1, resume_ = -1;
    bool released_ = false;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

// Two windows convert one image at once, to two brands. The first is held
// inside its locked section, at its first write to the image, until the
// second has run to its end: so the two overlap on every run, whatever the
// machine's speed. The second waits for the lock, gives up without writing
// and says so; then the first writes. The slot ends as the first brand's
// block, never the second's, never a mix.
TEST(Concurrency, ASecondConversionOfOneImageWaitsAndWritesNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string top = fs::canonical(root.path().toStdString()).string();
    const Paths paths = pathsUnder(top + "/user");
    const std::string runtime = top + "/runtime", pause = top + "/pause", shimLog = top + "/shim.log";
    for (const std::string &folder : {runtime, pause, paths.user, paths.work, paths.tmp, top + "/logs0", top + "/logs1"})
        fs::create_directories(folder);
    fs::permissions(runtime, fs::perms::owner_all);
    std::map<std::string, std::string> env = {
        {"TMPDIR", paths.tmp}, {"XDG_RUNTIME_DIR", runtime}, {"QT_QPA_PLATFORM", "offscreen"}};
    const Brand first = Brand::FTE, second = Brand::Starnet;
    const auto convert = [&](Brand brand, const std::map<std::string, std::string> &environment, int logs) {
        return runChild({selfPath(), "--drive", "Converted", paths.image,
                         std::string(conversion::brandEntry(brand).name)},
                        paths.work, environment, top + "/logs" + std::to_string(logs));
    };
    const Bytes original = testfiles::recognizedImage(kImageLength, 20);
    testfiles::writeFile(paths.image, original);

    std::map<std::string, std::string> held = env;
    held.insert({{"LD_PRELOAD", FAULT_SHIM},
                 {"VORA_FAULT_FILE", paths.image},
                 {"VORA_FAULT_PLAN", "write:pause"},
                 {"VORA_FAULT_PAUSE", pause},
                 {"VORA_FAULT_LOG", shimLog}});
    ChildRun runs[2];
    {
        PausedChild firstConversion(pause, [&] { runs[0] = convert(first, held, 0); });
        ASSERT_TRUE(firstConversion.waitUntilPaused()) << "the first conversion ended without writing the image";
        runs[1] = convert(second, env, 1);
        ASSERT_TRUE(firstConversion.release());
    }

    const Box succeeded{"information", kInformation, kSuccess};
    const Box lockedOut{"error", kTitle,
                        "Cannot write to \"" + paths.image +
                            "\". Another conversion of this image is still running; try again when it has finished."};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the first conversion" : "the second conversion");
        ASSERT_TRUE(exitedCleanly(runs[i])) << runs[i].err;
        const std::vector<Box> boxes = parse(runs[i].out).boxes;
        ASSERT_EQ(boxes.size(), 3u) << runs[i].out;
        EXPECT_EQ(boxes[2], i == 0 ? succeeded : lockedOut);
    }
    EXPECT_TRUE(testfiles::readFile(paths.image) == converted(original, first))
        << "the slot is not the first conversion's block";
    EXPECT_EQ(faultlog::mismatch("write:pause", testfiles::readFile<std::string>(shimLog)), "");
    EXPECT_TRUE(testfiles::Sandbox::entries(paths.tmp).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Faults, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --drive CASE IMAGE [BRAND]: the child's side of a case.
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--drive") {
        const Case *c = caseNamed(argv[2]);
        const conversion::BrandEntry *brand = argc == 5 ? brandNamed(argv[4]) : &conversion::brandEntry(kBrand);
        if (!c || !brand) {
            std::fprintf(stderr, "no case or brand named %s %s\n", argv[2], argc == 5 ? argv[4] : "");
            return 2;
        }
        return drive(*c, argv[3], brand->brand);
    }
    // HOME and the XDG folders, for this program and the children.
    const testfiles::ScratchHome home;
    // The user's locale, taken as the child's QApplication takes it, so that
    // the system's reasons expected here are in the language the child gives
    // them in.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
