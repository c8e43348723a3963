// The window's behaviour through its model, against a fake view: no toolkit,
// so the same tests run on every system the window is built for.

#include "platform/PrivateFolder.h"
#include "platform/Sentence.h"
#include "window/FormHandlers.h"
#include "window/Language.h"
#include "window/WindowModel.h"
#include "window/WindowTexts.h"

#include "PayloadResource.h"
#include "ReaderWords.h"
#include "Sandbox.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using conversion::Brand;
using conversion::kBrandCatalogue;
using testfiles::Bytes;
using window::Answer;
using window::DraggedItem;
using window::Text;
using window::WindowState;

namespace {

const std::string kRecognized(window::text(window::Text::RecognizedMessage));
const std::string kSuccess(window::text(window::Text::SuccessMessage));

// A view that answers from queues filled beforehand and records every call,
// with the state the window showed at the time of each box.
class FakeView final : public window::WindowView {
public:
    struct Box {
        std::string kind; // "inform", "confirm", "error" or "open"
        std::string text; // for "open", the name the dialog starts with
        WindowState shownThen;
        bool operator==(const Box &) const = default;
    };

    std::deque<std::optional<std::string>> files;
    std::deque<Answer> answers;
    std::vector<Box> boxes;
    std::vector<WindowState> states;
    WindowState shown;
    int unexpected = 0;
    // Run while a box is up, as a user could act then.
    std::function<void(const Box &)> whileShown;

    void showState(const WindowState &state) override
    {
        states.push_back(state);
        shown = state;
    }
    std::optional<std::string> chooseFile(const std::string &initialName) override
    {
        record("open", initialName);
        return next(files, std::optional<std::string>());
    }
    void inform(const std::string &text) override { record("inform", text); }
    Answer confirm(const std::string &text) override
    {
        record("confirm", text);
        return next(answers, Answer::Cancel);
    }
    void showError(const std::string &text) override { record("error", text); }
    // Recorded as a box "converted" naming the path, with the image's bytes
    // then; throws `deliveryFailure` when there is one.
    void imageConverted(const std::string &path) override
    {
        record("converted", path);
        delivered.push_back(testfiles::readFile(path));
        if (deliveryFailure)
            throw std::runtime_error(*deliveryFailure);
    }
    std::vector<Bytes> delivered;
    std::optional<std::string> deliveryFailure;
    // Where the view has a conversion write a converted copy; none: in place.
    std::optional<std::string> copyPath;
    std::optional<std::string> convertedCopyPath(const std::string &) override { return copyPath; }

    std::vector<std::string> texts(const std::string &kind) const
    {
        std::vector<std::string> result;
        for (const Box &box : boxes)
            if (box.kind == kind)
                result.push_back(box.text);
        return result;
    }

private:
    void record(const std::string &kind, const std::string &text)
    {
        boxes.push_back({kind, text, shown});
        if (whileShown)
            whileShown(boxes.back());
    }
    // An empty queue answers as a cancelled box and counts as a box nobody expected.
    template <typename T> T next(std::deque<T> &queue, T cancelled)
    {
        if (queue.empty()) {
            ++unexpected;
            return cancelled;
        }
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

Bytes starsatImage(std::size_t length = conversion::kFirmwareImageCapacity)
{
    Bytes image = testfiles::recognizedImage(length);
    testfiles::put(image, conversion::kStarsatFingerprint.offset, conversion::kStarsatFingerprint.bytes);
    return image;
}

Bytes convertedImage(const Bytes &image, Brand brand)
{
    return testfiles::convertedImage(image, testfiles::payloadBlock(conversion::brandEntry(brand).payloadOffset()));
}

class WindowModelTest : public ::testing::Test {
protected:
    explicit WindowModelTest(const window::Language &language = window::english()) : model{view, language} {}

    std::string file(const std::string &name, const Bytes &bytes) const
    {
        const std::string path = sandbox.path(name);
        testfiles::writeFile(path, bytes);
        return path;
    }
    void open(const std::optional<std::string> &answer)
    {
        view.files.push_back(answer);
        model.open();
    }
    void change(Answer answer)
    {
        view.answers.push_back(answer);
        model.change();
    }
    // Opens a recognized 2 MiB image; its path.
    std::string openRecognized(const Bytes &image = testfiles::recognizedImage(conversion::kFirmwareImageCapacity))
    {
        const std::string path = file("image.bin", image);
        open(path);
        return path;
    }
    bool stagingLeftover() const { return !testfiles::Sandbox::entries(sandbox.tmp()).empty(); }
    // Every test: no box came that it did not answer.
    void TearDown() override { EXPECT_EQ(view.unexpected, 0) << "a dialog or question that the test did not expect"; }

    testfiles::Sandbox sandbox;
    FakeView view;
    window::WindowModel model;
};

} // namespace

TEST_F(WindowModelTest, StartsWaitingWithTheDefaultBrandAndNothingShown)
{
    const WindowState expected{"", false, conversion::kDefaultBrand};
    EXPECT_EQ(model.state(), expected);
    EXPECT_EQ(model.state().checked, Brand::Starsat);
    EXPECT_TRUE(model.RecognizedFirmwarePath().empty());
    EXPECT_EQ(model.FirmwareImage().length(), 0u);
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.states.empty());
}

TEST_F(WindowModelTest, ARecognizedImageIsAnnouncedThenEnablesThePanelAndBecomesTheTarget)
{
    const std::string path = openRecognized();
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[0], (FakeView::Box{"open", "", WindowState{}}));
    // The message comes first; the panel and the path only once it is closed.
    EXPECT_EQ(view.boxes[1], (FakeView::Box{"inform", kRecognized, WindowState{}}));
    EXPECT_EQ(model.state(), (WindowState{path, true, Brand::Starsat}));
    EXPECT_EQ(view.shown, model.state());
    EXPECT_EQ(model.RecognizedFirmwarePath(), path);
    EXPECT_EQ(model.FirmwareImage().length(), conversion::kFirmwareImageCapacity);

    // Again: the dialog starts with that name, the message comes again, nothing else changes.
    open(path);
    EXPECT_EQ(view.texts("open"), (std::vector<std::string>{"", path}));
    EXPECT_EQ(view.texts("inform"), (std::vector<std::string>{kRecognized, kRecognized}));
    EXPECT_EQ(model.state(), (WindowState{path, true, Brand::Starsat}));
}

TEST_F(WindowModelTest, AnUnrecognizedFileIsPassedOverAndKeepsTheEarlierTarget)
{
    const std::string a = openRecognized();
    // A short file after a 2 MiB one: the tags the earlier image left in
    // memory past its end do not count.
    const Bytes cases[] = {
        [] { Bytes b = testfiles::recognizedImage(conversion::kFirmwareImageCapacity); testfiles::put(b, 0x20, "smt05"); return b; }(),
        [] { Bytes b = testfiles::recognizedImage(conversion::kFirmwareImageCapacity); testfiles::put(b, 0x10010, "maincodeX"); return b; }(),
        testfiles::recognizedImage(0x130010 + 5),
        Bytes{},
    };
    for (const Bytes &unrecognized : cases) {
        SCOPED_TRACE(unrecognized.size());
        open(file("other.bin", unrecognized));
        EXPECT_EQ(view.texts("inform"), std::vector<std::string>{kRecognized});
        EXPECT_TRUE(view.texts("error").empty());
        EXPECT_EQ(model.RecognizedFirmwarePath(), a);
        EXPECT_EQ(model.state().path, a);
        EXPECT_TRUE(model.state().panelEnabled);
        EXPECT_EQ(model.FirmwareImage().length(), unrecognized.size());
    }
}

TEST_F(WindowModelTest, TheFingerprintChecksStarsatFromEveryOtherBrandRecognizedOrNot)
{
    Bytes fingerprintOnly = starsatImage();
    testfiles::put(fingerprintOnly, 0x20, "XXXXX");
    const std::string unrecognized = file("fingerprint.bin", fingerprintOnly);
    const std::string recognized = file("starsat.bin", starsatImage());
    for (const std::string &path : {unrecognized, recognized})
        for (const auto &entry : kBrandCatalogue) {
            if (entry.brand == Brand::Starsat)
                continue;
            SCOPED_TRACE(path + " from " + std::string(entry.name));
            model.selectorChecked(entry.brand);
            ASSERT_EQ(model.state().checked, entry.brand);
            view.boxes.clear();
            open(path);
            EXPECT_EQ(model.state().checked, Brand::Starsat);
            if (path == recognized) {
                // Checked and shown before the recognition is announced.
                ASSERT_EQ(view.boxes.size(), 2u);
                EXPECT_EQ(view.boxes[1].shownThen.checked, Brand::Starsat);
            }
        }
    EXPECT_EQ(model.RecognizedFirmwarePath(), recognized);

    // Already checked: nothing is redrawn for it.
    Bytes plain = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::size_t before = view.states.size();
    open(unrecognized);
    EXPECT_EQ(view.states.size(), before);
    // An image without the fingerprint leaves the choice alone.
    model.selectorChecked(Brand::FTE);
    open(file("plain.bin", plain));
    EXPECT_EQ(model.state().checked, Brand::FTE);
}

TEST_F(WindowModelTest, FilesThatCannotBeOpenedShowTheirErrorAndChangeNothing)
{
    const std::string good = openRecognized();
    model.selectorChecked(Brand::Samsat);
    const std::string missing = sandbox.path("missing.bin");
    const std::string folder = sandbox.path("folder.bin");
    std::filesystem::create_directory(folder);
    const std::string large = file("large.bin", starsatImage(conversion::kFirmwareImageCapacity + 1));

    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {missing, "Cannot open file \"" + missing + "\". " + testfiles::reason::noSuchFile()},
        {folder, "Cannot open file \"" + folder + "\". " + testfiles::reason::isAFolder()},
        {large, "Cannot open file \"" + large + "\". It is 2097153 bytes long, more than the 2 MiB (2097152 bytes) of a "
                "firmware image"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        view.boxes.clear();
        const WindowState before = model.state();
        open(c.path);
        ASSERT_EQ(view.texts("error").size(), 1u);
        // The full stop is added once, whatever the system's reason ends in.
        EXPECT_EQ(view.texts("error")[0], window::errorBoxText(c.error));
        EXPECT_EQ(view.texts("error")[0].back(), '.');
        EXPECT_NE(view.texts("error")[0].substr(view.texts("error")[0].size() - 2), "..");
        EXPECT_TRUE(view.texts("inform").empty());
        // Nothing changed: the over-large file's fingerprint did not preselect.
        EXPECT_EQ(model.state(), before);
        EXPECT_EQ(model.FirmwareImage().length(), 0u);
    }
    EXPECT_EQ(model.RecognizedFirmwarePath(), good);
    // The window still works afterwards, and the dialog offers the failed name.
    open(good);
    EXPECT_EQ(view.texts("open").back(), large);
    EXPECT_EQ(view.texts("inform"), std::vector<std::string>{kRecognized});
}

TEST_F(WindowModelTest, ACancelledDialogChangesNothing)
{
    open(std::nullopt);
    EXPECT_EQ(view.texts("open").size(), 1u);
    EXPECT_TRUE(view.texts("error").empty());
    EXPECT_TRUE(view.states.empty());
    EXPECT_EQ(model.FirmwareImage().length(), 0u);
    open(std::nullopt);
    EXPECT_EQ(view.texts("open"), (std::vector<std::string>{"", ""}));
}

TEST_F(WindowModelTest, ThePreviewFollowsTheCheckedBrandAndTheCheckedOneRunsNothing)
{
    for (const auto &entry : kBrandCatalogue) {
        model.selectorChecked(entry.brand);
        EXPECT_EQ(model.state().checked, entry.brand);
        EXPECT_EQ(view.shown, model.state());
    }
    const std::size_t drawn = view.states.size();
    EXPECT_EQ(drawn, kBrandCatalogue.size()); // each brand differs from the one checked before it
    model.selectorChecked(model.state().checked);
    EXPECT_EQ(view.states.size(), drawn);
}

TEST_F(WindowModelTest, DropsOfOneFileAreTakenAndEverythingElseRefused)
{
    const std::string a = file("a.bin", starsatImage()), b = file("b.bin", starsatImage());
    const std::string folder = sandbox.path("images.bin");
    std::filesystem::create_directory(folder);
    const std::string missing = sandbox.path("missing.bin");
    struct Case {
        const char *name;
        std::vector<DraggedItem> items;
        std::optional<std::string> taken;
    };
    const Case cases[] = {
        {"one file", {{a}}, a},
        {"one missing file (its open says why)", {{missing}}, missing},
        {"a folder", {{folder}}, std::nullopt},
        {"two files", {{a}, {b}}, std::nullopt},
        {"a file and something else", {{a}, {std::nullopt}}, std::nullopt},
        {"something that is not a file", {{std::nullopt}}, std::nullopt},
        {"an empty name", {{std::string()}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window::WindowModel::droppableFile(c.items), c.taken);
    }

    // A refused drop does nothing at all.
    model.selectorChecked(Brand::Samsat);
    view.states.clear();
    model.drop({{a}, {b}});
    model.drop({{folder}});
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.states.empty());
    EXPECT_EQ(model.FirmwareImage().length(), 0u);

    // A taken one is opened as Open opens a chosen file, without the dialog,
    // and is the next dialog's starting name.
    model.drop({{a}});
    EXPECT_EQ(view.texts("inform"), std::vector<std::string>{kRecognized});
    EXPECT_TRUE(view.texts("open").empty());
    EXPECT_EQ(model.state(), (WindowState{a, true, Brand::Starsat}));
    model.drop({{missing}});
    EXPECT_EQ(view.texts("error"),
              std::vector<std::string>{window::errorBoxText("Cannot open file \"" + missing + "\". " +
                                                            testfiles::reason::noSuchFile())});
    EXPECT_EQ(model.RecognizedFirmwarePath(), a);
    open(std::nullopt);
    EXPECT_EQ(view.texts("open"), std::vector<std::string>{missing});
}

TEST_F(WindowModelTest, NamesGivenToTheProgramOpenOneFileAsItsDropWould)
{
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string image = file("image.bin", original);
    const std::string other = file("other.bin", Bytes(4096, 0));
    const std::string folder = sandbox.path("images.bin");
    std::filesystem::create_directory(folder);
    const std::string missing = sandbox.path("missing.bin");
    const std::string missingError =
        window::errorBoxText("Cannot open file \"" + missing + "\". " + testfiles::reason::noSuchFile());
    const WindowState waiting;
    struct Case {
        const char *name;
        std::vector<std::string> names;
        std::vector<FakeView::Box> boxes; // in order, each with what the window showed then
        WindowState state;                // afterwards
        std::string nextOpen;             // the name the next Open starts with
    };
    const Case cases[] = {
        {"a recognized image", {image}, {{"inform", kRecognized, waiting}}, {image, true, Brand::Starsat}, image},
        {"an unrecognized file", {other}, {}, waiting, other},
        {"a missing file", {missing}, {{"error", missingError, waiting}}, waiting, missing},
        {"a folder", {folder}, {}, waiting, ""},
        {"two names", {image, other}, {}, waiting, ""},
        {"the same image twice", {image, image}, {}, waiting, ""},
        {"an empty name", {""}, {}, waiting, ""},
        {"no name", {}, {}, waiting, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeView started;
        window::WindowModel startedModel(started);
        startedModel.openNamedFiles(c.names);
        EXPECT_EQ(started.boxes, c.boxes);
        EXPECT_EQ(startedModel.state(), c.state);
        EXPECT_EQ(startedModel.RecognizedFirmwarePath(), c.state.path);
        started.files.push_back(std::nullopt);
        startedModel.open();
        EXPECT_EQ(started.texts("open"), std::vector<std::string>{c.nextOpen});
        EXPECT_EQ(started.unexpected, 0);
    }

    // The image it was started with is the one converted.
    model.openNamedFiles({image});
    change(Answer::Yes);
    EXPECT_EQ(view.texts("inform"), (std::vector<std::string>{kRecognized, kSuccess}));
    EXPECT_EQ(testfiles::readFile(image), convertedImage(original, Brand::Starsat));
}

TEST_F(WindowModelTest, ChangeIsConfirmedThenWritesTheCheckedBrandAndReportsOnceItIsInTheFile)
{
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string path = openRecognized(original);
    for (const auto &entry : kBrandCatalogue) {
        SCOPED_TRACE(entry.name);
        testfiles::writeFile(path, original);
        model.selectorChecked(entry.brand);
        bool inTheFileWhenReported = false;
        view.whileShown = [&](const FakeView::Box &box) {
            if (box.text == kSuccess)
                inTheFileWhenReported = testfiles::readFile(path) == convertedImage(original, entry.brand) &&
                                        !stagingLeftover();
        };
        view.boxes.clear();
        change(Answer::Yes);
        view.whileShown = nullptr;
        EXPECT_EQ(view.texts("confirm"), std::vector<std::string>{std::string(window::text(window::Text::ConfirmQuestion))});
        EXPECT_EQ(view.texts("inform"), std::vector<std::string>{kSuccess});
        EXPECT_TRUE(view.texts("error").empty());
        EXPECT_TRUE(inTheFileWhenReported);
        EXPECT_TRUE(testfiles::readFile(path) == convertedImage(original, entry.brand));
    }
    // The window is as before; nothing is left in the staging location or the working directory.
    EXPECT_EQ(model.state(), (WindowState{path, true, Brand::Starnet}));
    EXPECT_FALSE(stagingLeftover());
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.work()).empty());
}

// A form of no toolkit: the handlers as both windows have them.
class HandlersOnly final : public window::FormHandlers {
public:
    explicit HandlersOnly(window::WindowView &view) : FormHandlers(view) {}
    const WindowState &state() const { return model_.state(); }
};

TEST_F(WindowModelTest, EachControlsHandlerActsForItsOwnBrand)
{
    FakeView formView;
    HandlersOnly form(formView);
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string path = file("image.bin", original);
    formView.files.push_back(path);
    form.click(window::Control::BitBtn5);
    ASSERT_EQ(form.RecognizedFirmwarePath(), path);
    for (const window::BrandControls &controls : window::kBrandControls) {
        SCOPED_TRACE(conversion::brandEntry(controls.brand).name);
        form.click(controls.selector);
        EXPECT_EQ(form.state().checked, controls.brand);
        // The action writes its brand's block, whichever selector is checked.
        form.click(window::Control::RadioButton1);
        testfiles::writeFile(path, original);
        form.click(controls.action);
        EXPECT_TRUE(testfiles::readFile(path) == convertedImage(original, controls.brand));
        EXPECT_EQ(formView.texts("inform").back(), kSuccess);
    }
    // The change button asks first.
    formView.answers.push_back(Answer::No);
    form.click(window::Control::SpeedButton1);
    EXPECT_EQ(formView.texts("confirm").size(), 1u);

    // The panel, the path box and the pictures take no clicks.
    const std::size_t boxes = formView.boxes.size(), states = formView.states.size();
    for (const window::ControlEntry &entry : window::kControls)
        if (entry.kind == window::ControlKind::Panel || entry.kind == window::ControlKind::PathBox ||
            entry.kind == window::ControlKind::Preview || entry.kind == window::ControlKind::Banner)
            form.click(entry.control);
    EXPECT_EQ(formView.boxes.size(), boxes);
    EXPECT_EQ(formView.states.size(), states);
    EXPECT_TRUE(formView.texts("error").empty());
    EXPECT_EQ(formView.unexpected, 0);
}

TEST_F(WindowModelTest, NoCancelAndAWaitingPanelWriteNothing)
{
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string image = file("image.bin", original);

    // Before any image is recognized the change button does not react: no question.
    change(Answer::Yes);
    EXPECT_TRUE(view.boxes.empty());
    view.answers.clear();

    open(image);
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        view.boxes.clear();
        change(answer);
        EXPECT_EQ(view.texts("confirm").size(), 1u);
        EXPECT_TRUE(view.texts("inform").empty());
        EXPECT_TRUE(view.texts("error").empty());
        EXPECT_TRUE(testfiles::readFile(image) == original);
        EXPECT_FALSE(stagingLeftover());
    }
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.work()).empty());
}

TEST_F(WindowModelTest, TheRecognizedImageIsConvertedNotTheLastOpened)
{
    const Bytes a = testfiles::recognizedImage(conversion::kFirmwareImageCapacity, 1);
    const std::string pathA = openRecognized(a);
    Bytes unrecognized = testfiles::recognizedImage(1'500'000, 2);
    testfiles::put(unrecognized, 0x20, "smt05");
    const std::string pathB = file("b.bin", unrecognized);
    open(pathB);
    model.selectorChecked(Brand::Starnet);
    change(Answer::Yes);
    EXPECT_EQ(view.texts("inform").back(), kSuccess);
    EXPECT_TRUE(testfiles::readFile(pathA) == convertedImage(a, Brand::Starnet));
    EXPECT_TRUE(testfiles::readFile(pathB) == unrecognized);
}

// A view whose images are copies (the web page's) gets the converted image
// before "Success!!" is told, and what fails there is told instead.
TEST_F(WindowModelTest, TheViewHandsTheConvertedImageOnBeforeTheSuccess)
{
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string image = openRecognized(original);
    view.boxes.clear();
    change(Answer::Yes);
    std::vector<std::string> kinds;
    for (const FakeView::Box &box : view.boxes)
        kinds.push_back(box.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"confirm", "converted", "inform"}));
    EXPECT_EQ(view.texts("converted"), std::vector<std::string>{image});
    ASSERT_EQ(view.delivered.size(), 1u);
    EXPECT_TRUE(view.delivered[0] == convertedImage(original, Brand::Starsat));

    view.boxes.clear();
    view.deliveryFailure = "The file could not be written";
    change(Answer::Yes);
    EXPECT_EQ(view.texts("error"), std::vector<std::string>{"The file could not be written."});
    EXPECT_TRUE(view.texts("inform").empty());
    EXPECT_FALSE(stagingLeftover());
}

// A view that names a converted copy (the web page's download) gets that
// copy, a new file with the block in it, and the image stays as it was; a
// copy that cannot be made is told in the engine's words, nothing is handed
// on and nothing is left at the copy's path.
TEST_F(WindowModelTest, AViewThatNamesACopyGetsTheConvertedCopyAndTheImageStays)
{
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string image = openRecognized(original);
    view.copyPath = sandbox.path("copy.bin");
    view.boxes.clear();
    model.selectorChecked(Brand::FTE);
    change(Answer::Yes);
    std::vector<std::string> kinds;
    for (const FakeView::Box &box : view.boxes)
        kinds.push_back(box.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"confirm", "converted", "inform"}));
    EXPECT_EQ(view.texts("converted"), std::vector<std::string>{*view.copyPath});
    EXPECT_EQ(view.texts("inform").back(), kSuccess);
    ASSERT_EQ(view.delivered.size(), 1u);
    EXPECT_TRUE(view.delivered[0] == convertedImage(original, Brand::FTE));
    EXPECT_TRUE(testfiles::readFile(image) == original);

    // The copy's folder is gone: no copy, no hand-on, no "Success!!".
    std::filesystem::remove(*view.copyPath);
    view.copyPath = sandbox.path("gone/copy.bin");
    view.boxes.clear();
    change(Answer::Yes);
    EXPECT_EQ(view.texts("error"), std::vector<std::string>{window::errorBoxText(
                                       "Cannot create file \"" + *view.copyPath + "\". " +
                                       testfiles::reason::noSuchFolder())});
    EXPECT_TRUE(view.texts("converted").empty());
    EXPECT_TRUE(view.texts("inform").empty());
    EXPECT_TRUE(testfiles::readFile(image) == original);
    EXPECT_FALSE(std::filesystem::exists(*view.copyPath));
    EXPECT_FALSE(stagingLeftover());
}

// A failure at each step of a conversion reaches the error box, with no
// "Success!!", and the image keeps its bytes.
TEST_F(WindowModelTest, AFailureInAnyStepOfTheConversionReachesTheErrorBox)
{
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string image = openRecognized(original);
    Bytes other = testfiles::recognizedImage(conversion::kFirmwareImageCapacity, 9);
    testfiles::put(other, 0x10010, "maincodeX");
    struct Case {
        const char *step;
        std::function<void()> arrange, undo;
        std::string error; // the whole text, full stop included
        std::optional<Bytes> imageAfter;
    };
    const std::string missingTmp = sandbox.path("no-such-folder");
    const Case cases[] = {
        {"the payload cannot be staged",
         [&] { testfiles::Sandbox::setTemporaryLocation(missingTmp); },
         [&] { testfiles::Sandbox::setTemporaryLocation(sandbox.tmp()); },
         window::errorBoxText("Cannot create file \"" + missingTmp + platform::PrivateFolder::kSeparator +
                              "vora_gui-XXXXXX\". " + testfiles::reason::noSuchFolder()),
         original},
        {"the image is gone",
         [&] { std::filesystem::remove(image); }, [&] { testfiles::writeFile(image, original); },
         window::errorBoxText("Cannot open file \"" + image + "\". " + testfiles::reason::noSuchFile()), std::nullopt},
        {"the image was replaced by a file that is not one",
         [&] { testfiles::writeFile(image, other); }, [&] { testfiles::writeFile(image, original); },
         "Cannot write to \"" + image + "\". It is no longer the firmware image that was opened: it was changed or "
         "replaced since. Nothing was written; open the image again.", other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        view.boxes.clear();
        c.arrange();
        change(Answer::Yes);
        const std::vector<std::string> errors = view.texts("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
        EXPECT_TRUE(view.texts("inform").empty());
        if (c.imageAfter)
            EXPECT_TRUE(testfiles::readFile(image) == *c.imageAfter);
        else
            EXPECT_FALSE(std::filesystem::exists(image)) << "no file is created in its place";
        c.undo();
        EXPECT_FALSE(stagingLeftover());
    }
    // The window keeps its state and converts once the cause is gone.
    EXPECT_EQ(model.state(), (WindowState{image, true, Brand::Starsat}));
    change(Answer::Yes);
    EXPECT_EQ(view.texts("inform").back(), kSuccess);
    EXPECT_TRUE(testfiles::readFile(image) == convertedImage(original, Brand::Starsat));
}

TEST(ErrorBoxText, AFullStopFollowsALastCharacterThatSortsAfterThePoint)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Stream read error", "Stream read error."},
        {"Success", "Success."},
        {"code 2", "code 2."},
        {"already a sentence.", "already a sentence."},
        {"(in brackets)", "(in brackets)"},
        {"a dash -", "a dash -"},
        {"a slash /", "a slash /."},
        {"Cannot open file \"x\"", "Cannot open file \"x\""},
        {"fichier trouv\xC3\xA9", "fichier trouv\xC3\xA9."}, // a UTF-8 letter sorts after '.'
        {"", ""},
    };
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(window::errorBoxText(message), shown) << message;
}

// Every other test takes the window's texts from their one home; this one
// holds them to the words the user reads, to the character.
TEST(WindowTexts, AreTheWordsTheUserReads)
{
    const std::pair<std::string_view, std::string_view> texts[] = {
        {window::kApplicationTitle, "Vora_gui v2"},
        {window::text(Text::WindowCaption), "Vora_gui v2  By Kemrin7"},
        {window::text(Text::OpenCaption), "Open"},
        {window::text(Text::InformationCaption), "Information"},
        {window::text(Text::ConfirmCaption), "Confirm"},
        {window::text(Text::RecognizedMessage), "Firmware vora (ali_3329E)"},
        {window::text(Text::ConfirmQuestion), "Do You Want To Change?"},
        {window::text(Text::SuccessMessage), "Success!!"},
        {window::text(Text::FirmwareFilterName), "VORA Firmware"},
        {window::kFirmwareFilterPattern, "*.bin"},
    };
    for (const auto &[text, words] : texts)
        EXPECT_EQ(text, words);
}

// ---- The window in other languages.

namespace {

const window::Language &french() { return *window::languageOf("fr"); }
const window::Language &arabic() { return *window::languageOf("ar"); }

// The blanks a text has ({path}, {reason}...), in order.
std::vector<std::string> blanksOf(std::string_view words)
{
    std::vector<std::string> blanks;
    for (std::size_t open = words.find('{'); open != std::string_view::npos; open = words.find('{', open + 1)) {
        const std::size_t close = words.find('}', open);
        if (close == std::string_view::npos)
            break;
        blanks.emplace_back(words.substr(open, close - open + 1));
    }
    std::sort(blanks.begin(), blanks.end());
    return blanks;
}

// A catalogue's words with its blanks filled, done here the plain way.
std::string filled(window::Text which, const window::Language &language,
                   const std::vector<std::pair<std::string, std::string>> &blanks)
{
    std::string text(window::text(which, language));
    for (const auto &[name, value] : blanks) {
        const std::string blank = "{" + name + "}";
        const std::size_t at = text.find(blank);
        if (at == std::string::npos)
            return "<no " + blank + " in " + std::string(window::kEnglishTexts[window::indexOf(which)].name) + ">";
        text.replace(at, blank.size(), value);
    }
    return text;
}

// A path as the language shows it in a message: embedded left to right
// (U+202A ... U+202C) in Arabic.
std::string shown(const std::string &path, const window::Language &language)
{
    return language.rightToLeft ? "\xE2\x80\xAA" + path + "\xE2\x80\xAC" : path;
}

} // namespace

// Every catalogue gives every text, none empty, with the same blanks as the
// English words; names (the title, the brands) stay as they are.
TEST(WindowCatalogues, AreCompleteWithTheirBlanksAndLeaveNamesAlone)
{
    ASSERT_EQ(window::languages().front().code, "en");
    std::vector<std::string_view> codes;
    for (const window::Language &language : window::languages())
        codes.push_back(language.code);
    EXPECT_EQ(codes, (std::vector<std::string_view>{"en", "fr", "ar"}));
    const Text names[] = {Text::WindowCaption,       Text::SamsatCaption,          Text::FTECaption,
                          Text::StarsatCaption,      Text::DigiClassCaption,       Text::StarnetCaption,
                          Text::SamsatActionCaption, Text::FTEActionCaption,       Text::StarsatActionCaption,
                          Text::DigiClassActionCaption, Text::StarnetActionCaption};
    for (const window::Language &language : window::languages().subspan(1)) {
        SCOPED_TRACE(language.code);
        ASSERT_EQ(language.words.size(), window::kTextCount);
        for (const window::TextEntry &entry : window::kEnglishTexts) {
            if (entry.text == Text::None)
                continue;
            const std::string_view words = language.words[window::indexOf(entry.text)];
            EXPECT_FALSE(words.empty()) << entry.name << " has no translation";
            EXPECT_EQ(blanksOf(words), blanksOf(entry.words)) << entry.name << ": " << words;
        }
        for (const Text name : names)
            EXPECT_EQ(window::text(name, language), window::text(name));
    }
    EXPECT_TRUE(arabic().rightToLeft);
    EXPECT_FALSE(french().rightToLeft);
    EXPECT_FALSE(window::english().rightToLeft);
    EXPECT_NE(window::text(Text::OpenCaption, french()), window::text(Text::OpenCaption));
    EXPECT_NE(window::text(Text::OpenCaption, arabic()), window::text(Text::OpenCaption));
}

// The words a user must understand to be safe are those that readers of
// each language wrote in ReaderWords.h: a catalogue entry changed, emptied or
// left in English fails here, not only where the catalogue is its own check.
TEST(WindowCatalogues, SayWhatTheirReadersWrote)
{
    for (const testfiles::ReaderWords &written : testfiles::kReaderWords) {
        const std::string_view name = window::kEnglishTexts[window::indexOf(written.text)].name;
        EXPECT_EQ(window::text(written.text, french()), written.french) << name;
        EXPECT_EQ(window::text(written.text, arabic()), written.arabic) << name;
    }
}

// What the platform and the engine throw, the window has in its texts, so
// that it words them in every language.
TEST(WindowCatalogues, HoldEveryFailureThePlatformAndTheEngineTell)
{
    std::vector<std::string_view> failures(std::begin(platform::kStreamErrorWords), std::end(platform::kStreamErrorWords));
    failures.insert(failures.end(), std::begin(conversion::kConversionErrorWords), std::end(conversion::kConversionErrorWords));
    for (const std::string_view words : failures) {
        const bool held = std::any_of(window::kEnglishTexts.begin(), window::kEnglishTexts.end(),
                                      [&](const window::TextEntry &entry) { return entry.words == words; });
        EXPECT_TRUE(held) << words;
    }
}

TEST(WindowLanguage, TheFirstPreferredLanguageTheWindowSpeaksByItsCodeElseEnglish)
{
    const std::pair<std::vector<std::string>, std::string_view> cases[] = {
        {{"fr-FR"}, "fr"},        {{"fr"}, "fr"},          {{"fr_CA.UTF-8"}, "fr"},   {{"FR-be"}, "fr"},
        {{"ar-DZ"}, "ar"},        {{"ar"}, "ar"},          {{"ar_MA.UTF-8@latin"}, "ar"},
        {{"de-DE", "fr-FR"}, "fr"}, {{"de", "ar-EG", "fr"}, "ar"}, {{"en-US", "fr-FR"}, "en"},
        {{"de-DE", "de"}, "en"},  {{"frr"}, "en"} /* North Frisian */, {{"arn"}, "en"} /* Mapudungun */,
        {{"C"}, "en"},            {{""}, "en"},            {{}, "en"},
    };
    for (const auto &[preferred, code] : cases) {
        std::string list;
        for (const std::string &tag : preferred)
            list += tag + " ";
        EXPECT_EQ(window::languageFor(preferred).code, code) << list;
    }
}

// The model's boxes in each language: the catalogue's words, paths isolated
// left to right in Arabic, the system's reasons as the system gives them.
class WindowInLanguage : public WindowModelTest, public ::testing::WithParamInterface<std::string_view> {
protected:
    WindowInLanguage() : WindowModelTest(*window::languageOf(GetParam())) {}

    const window::Language &language = model.language();
    std::string words(Text which) const { return std::string(window::text(which, language)); }
};

TEST_P(WindowInLanguage, RecognizesConvertsAndToldEveryFailureInIt)
{
    const Bytes original = testfiles::recognizedImage(conversion::kFirmwareImageCapacity);
    const std::string image = file("image.bin", original);
    const std::string missing = sandbox.path("missing.bin");
    const std::string folder = sandbox.path("folder.bin");
    std::filesystem::create_directory(folder);
    const std::string large = file("large.bin", starsatImage(conversion::kFirmwareImageCapacity + 1));

    open(missing);
    open(folder);
    open(large);
    open(image);
    model.selectorChecked(Brand::FTE);
    change(Answer::Yes);
    EXPECT_TRUE(testfiles::readFile(image) == convertedImage(original, Brand::FTE));

    // The image replaced by a file that is none, then the staging folder's place missing.
    Bytes other = original;
    testfiles::put(other, 0x10010, "maincodeX");
    testfiles::writeFile(image, other);
    change(Answer::Yes);
    testfiles::writeFile(image, original);
    const std::string missingTmp = sandbox.path("no-such-folder");
    testfiles::Sandbox::setTemporaryLocation(missingTmp);
    change(Answer::Yes);
    testfiles::Sandbox::setTemporaryLocation(sandbox.tmp());
    EXPECT_TRUE(testfiles::readFile(image) == original);

#ifdef _WIN32
    // Windows gives no reason of its own for a folder: the program's, in the window's words.
    const std::string folderReason = words(Text::IsAFolder);
#else
    const std::string folderReason = testfiles::reason::isAFolder();
#endif
    const std::vector<std::string> expectedErrors = {
        filled(Text::CannotOpenFile, language, {{"path", shown(missing, language)}, {"reason", testfiles::reason::noSuchFile()}}),
        filled(Text::CannotOpenFile, language, {{"path", shown(folder, language)}, {"reason", folderReason}}),
        filled(Text::CannotOpenFile, language,
               {{"path", shown(large, language)},
                {"reason", filled(Text::ImageTooLong, language,
                                  {{"length", "2097153"}, {"mebibytes", "2"}, {"capacity", "2097152"}})}}),
        filled(Text::NoLongerTheImage, language, {{"path", shown(image, language)}}),
        filled(Text::CannotCreateFile, language,
               {{"path", shown(missingTmp + platform::PrivateFolder::kSeparator + "vora_gui-XXXXXX", language)},
                {"reason", testfiles::reason::noSuchFolder()}}),
    };
    std::vector<std::string> errors = view.texts("error");
    ASSERT_EQ(errors.size(), expectedErrors.size());
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i], window::errorBoxText(expectedErrors[i])) << i;
    // Told, never passed over: no box is empty, and none of them succeeded.
    for (const std::string &error : errors)
        EXPECT_GT(error.size(), 20u);
    EXPECT_EQ(view.texts("inform"), (std::vector<std::string>{words(Text::RecognizedMessage), words(Text::SuccessMessage)}));
    EXPECT_EQ(view.texts("confirm"), std::vector<std::string>(3, words(Text::ConfirmQuestion)));
    EXPECT_EQ(model.state(), (WindowState{image, true, Brand::FTE}));
    EXPECT_FALSE(stagingLeftover());
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowInLanguage, ::testing::Values("en", "fr", "ar"),
                         [](const auto &info) { return std::string(info.param); });

// The failures' descriptions worded: in English exactly what() says, in
// the others the catalogue's words with each blank filled, an earlier
// failure ended as a sentence where it stands first.
TEST(FailureWords, AreWhatTheExceptionSaysInEnglishAndTheCataloguesElsewhere)
{
    using platform::Description;
    const std::string path = "/images/r\xC3\xA9" "cepteur.bin";
    const Description cases[] = {
        platform::cannotOpen(path, 2),
        platform::cannotCreate(path, platform::words(platform::kIsAFolderWords)),
        platform::streamWriteError(),
        platform::streamReadError(5),
        Description{std::string(conversion::kMayBeDamagedWords),
                    {platform::wordsBlank("failure", platform::streamWriteError(), true)}},
        Description{std::string(conversion::kStagedFileLeftWords),
                    {platform::pathBlank("path", path), platform::wordsBlank("failure", platform::cannotRemove(path, 13))}},
        Description{"Told in English alone", {}},
    };
    for (const Description &description : cases)
        EXPECT_EQ(window::worded(description, window::english()), platform::StreamError(description).what());

    const std::string reason = platform::systemReason(2);
    EXPECT_EQ(window::worded(cases[0], arabic()),
              filled(Text::CannotOpenFile, arabic(), {{"path", shown(path, arabic())}, {"reason", reason}}));
    EXPECT_EQ(window::worded(cases[1], french()),
              filled(Text::CannotCreateFile, french(), {{"path", path}, {"reason", std::string(window::text(Text::IsAFolder, french()))}}));
    EXPECT_EQ(window::worded(cases[4], french()),
              filled(Text::MayBeDamaged, french(),
                     {{"failure", platform::asSentence(window::text(Text::StreamWriteError, french()))}}));
    EXPECT_EQ(window::worded(cases[5], arabic()),
              filled(Text::StagedFileLeft, arabic(),
                     {{"path", shown(path, arabic())},
                      {"failure", filled(Text::CannotRemoveFile, arabic(),
                                         {{"path", shown(path, arabic())}, {"reason", platform::systemReason(13)}})}}));
    EXPECT_EQ(window::worded(cases[6], arabic()), "Told in English alone");
}
