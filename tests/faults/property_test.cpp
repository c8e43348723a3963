// Nothing outside the brand slot ever changes: many generated images, each
// converted through the window to all five brands in a random order, with the
// whole file compared after every conversion.

#include "app/Unit1.h"
#include "PayloadResource.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "ScriptedDialogs.h"
#include "window/WindowTexts.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using conversion::kBrandSlotEnd;
using conversion::kBrandSlotOffset;
using testfiles::Bytes;

namespace {

// HOME and the XDG folders: a scratch folder of this program's own.
const testfiles::ScratchHome scratchHome;

// The shortest image that still holds "Script" at 0x130010, and the longest the tool takes.
constexpr std::size_t kShortest = 0x130010 + 6;
constexpr std::size_t kLongest = conversion::kFirmwareImageCapacity;
constexpr int kImages = 40;
constexpr std::uint32_t kSeed = 20'240'613;

// The first offset in [from, to) where the two differ, or `to`.
std::size_t firstDifference(const Bytes &a, const Bytes &b, std::size_t from, std::size_t to)
{
    return static_cast<std::size_t>(
        std::mismatch(a.begin() + static_cast<std::ptrdiff_t>(from), a.begin() + static_cast<std::ptrdiff_t>(to),
                      b.begin() + static_cast<std::ptrdiff_t>(from))
            .first -
        a.begin());
}

TEST(Property, NothingOutsideTheBlockEverChanges)
{
    static_assert(kShortest == 1'245'206);
    int argc = 1;
    char name[] = "property_tests";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    testfiles::Sandbox sandbox;
    testwindow::ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    const std::string path = sandbox.path("image.bin");
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<std::size_t> lengths(kShortest, kLongest);

    for (int round = 0; round < kImages; ++round) {
        const std::size_t length = round == 0 ? kShortest : round == 1 ? kLongest : lengths(random);
        const std::uint32_t imageSeed = random();
        SCOPED_TRACE("image " + std::to_string(round) + ": " + std::to_string(length) + " bytes, seed " +
                     std::to_string(imageSeed));
        const Bytes original = testfiles::recognizedImage(length, imageSeed);
        testfiles::writeFile(path, original);
        dialogs.openAnswers.push_back(QString::fromStdString(path));
        form.BitBtn5->click();
        ASSERT_EQ(dialogs.texts(QStringLiteral("information")).last(), qtwindow::qtText(window::text(window::Text::RecognizedMessage)));

        auto brands = conversion::kBrandCatalogue;
        std::shuffle(brands.begin(), brands.end(), random);
        for (const conversion::BrandEntry &entry : brands) {
            SCOPED_TRACE(entry.name);
            form.selectorOf(entry.brand)->click();
            dialogs.confirmAnswers.push_back(window::Answer::Yes);
            form.SpeedButton1->click();
            ASSERT_EQ(dialogs.texts(QStringLiteral("information")).last(), qtwindow::qtText(window::text(window::Text::SuccessMessage)));

            const Bytes after = testfiles::readFile(path);
            // An image that ends inside the slot grows to the slot's end, no further.
            ASSERT_EQ(after.size(), std::max<std::size_t>(length, kBrandSlotEnd));
            const Bytes block = testfiles::payloadBlock(entry.payloadOffset());
            EXPECT_TRUE(std::equal(block.begin(), block.end(), after.begin() + kBrandSlotOffset))
                << "the slot does not hold the brand's block";
            EXPECT_EQ(firstDifference(after, original, 0, kBrandSlotOffset), kBrandSlotOffset)
                << "a byte before the slot changed";
            if (length > kBrandSlotEnd) {
                EXPECT_EQ(firstDifference(after, original, kBrandSlotEnd, length), length)
                    << "a byte after the slot changed";
            }
        }
    }
    EXPECT_TRUE(dialogs.texts(QStringLiteral("error")).isEmpty()) << dialogs.texts(QStringLiteral("error")).join('\n').toStdString();
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.tmp()).empty());
    EXPECT_TRUE(testfiles::Sandbox::entries(sandbox.work()).empty());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
