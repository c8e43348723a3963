// The window driven through its handlers, with scripted dialogs, offscreen.

#include "app/Unit1.h"
#include "FileSizeLimit.h"
#include "PayloadResource.h"
#include "ReaderWords.h"
#include "Sandbox.h"
#include "ScriptedDialogs.h"
#include "SystemTexts.h"
#include "window/ErrorWords.h"
#include "window/Language.h"
#include "window/WindowTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <sys/stat.h>

using conversion::Brand;
using window::Answer;
using testfiles::Bytes;

namespace {

// HOME and the XDG folders: a scratch folder of this program's own.
const testfiles::ScratchHome scratchHome;

using qtwindow::qtText;
const QString kRecognized = qtText(window::text(window::Text::RecognizedMessage));
const QString kSuccess = qtText(window::text(window::Text::SuccessMessage));
const QString kTitle = qtText(window::kApplicationTitle);

// The system's reason for `error`, in the language the window gives it in.
QString reason(int error)
{
    return QString::fromStdString(testfiles::reason::systemText(error));
}

struct Fixture {
    testfiles::Sandbox sandbox;
    testwindow::ScriptedDialogs dialogs;
    TForm1 form;

    explicit Fixture(const window::Language &language = window::english()) : form(dialogs, language) { form.show(); }

    QString file(const std::string &name, const Bytes &bytes) const
    {
        const std::string path = sandbox.path(name);
        testfiles::writeFile(path, bytes);
        return QString::fromStdString(path);
    }

    void open(const std::optional<QString> &answer)
    {
        dialogs.openAnswers.push_back(answer);
        QTest::mouseClick(form.BitBtn5, Qt::LeftButton);
    }

    void change(Answer answer)
    {
        dialogs.confirmAnswers.push_back(answer);
        QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    }

    // Drags `data` over the window to `at` and drops it there, through the
    // window's own drag-and-drop handling, as the system delivers a drop.
    // The drop is delivered even when the drag was refused, to show that a
    // refused drag does nothing either way. True when the drag was taken.
    bool drop(const QMimeData &data, QPoint at = {200, 150})
    {
        QWindow *window = form.windowHandle();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent dropped(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &dropped);
        // The drop's open runs once the drop is over.
        QCoreApplication::processEvents();
        const bool taken = enter.isAccepted() && move.isAccepted() && dropped.isAccepted();
        // The window's verdict is the same all along the drag.
        if (taken != (enter.isAccepted() || move.isAccepted() || dropped.isAccepted()))
            qFatal("the drag was taken only in part");
        return taken;
    }

    // The previews that are visible, by name.
    QStringList visiblePreviews() const
    {
        QStringList names;
        for (QLabel *preview : {form.Image1, form.Image2, form.Image3, form.Image4, form.Image6})
            if (preview->isVisible())
                names.append(preview->objectName());
        return names;
    }

    bool stagingLeftover() const { return !testfiles::Sandbox::entries(sandbox.tmp()).empty(); }
};

// What a file manager puts into a drag of these files.
std::unique_ptr<QMimeData> filesDrag(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

Bytes starsatImage(std::size_t length = 2'097'152)
{
    Bytes image = testfiles::recognizedImage(length);
    testfiles::put(image, 0x130223, "jzA");
    return image;
}

Bytes convertedImage(const Bytes &image, Brand brand)
{
    return testfiles::convertedImage(image, testfiles::payloadBlock(conversion::brandEntry(brand).payloadOffset()));
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void startState();
    void layout_data();
    void layout();
    void previewFollowsTheCheckedBrand();
    void picturesForTheScreensDensity();
    void fingerprintPreselectsStarsatWithoutRecognition();
    void openRecognizedImage();
    void unrecognizedAfterRecognizedKeepsTheTarget();
    void cancelledDialogChangesNothing();
    void realOpenDialogShowsTheFilterByName();
    void filesThatCannotBeOpened();
    void conversionRoad();
    void conversionToEveryBrand();
    void declinedConversionTouchesNothing_data();
    void declinedConversionTouchesNothing();
    void twoConversionsInARow();
    void convertsTheRecognizedImageNotTheLastOpened();
    void conversionFaults();
    void dropRecognizedImageThenConvert();
    void dropFilesThatAreNotRecognizedOrMissing();
    void dragsThatAreRefused_data();
    void dragsThatAreRefused();
    void everyVisibleControlHasAnAccessibleName();
    void inEachLanguage_data();
    void inEachLanguage();
};

void WindowTest::startState()
{
    Fixture f;
    QCOMPARE(f.form.windowTitle(), qtText(window::text(window::Text::WindowCaption)));
    QCOMPARE(f.form.geometry(), QRect(268, 282, 452, 218));
    QCOMPARE(f.form.minimumSize(), QSize(452, 218));
    QCOMPARE(f.form.maximumSize(), QSize(452, 218));
    const Qt::WindowFlags flags = f.form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QVERIFY(f.form.Edit1->text().isEmpty());
    QVERIFY(!f.form.Edit1->isEnabled());
    QVERIFY(f.form.BitBtn5->isEnabled());
    QVERIFY(!f.form.Panel1->isEnabled());
    QVERIFY(f.form.SpeedButton1->isEnabled() == false); // through the panel
    QVERIFY(f.form.RadioButton3->isChecked());
    QCOMPARE(f.visiblePreviews(), QStringList{QStringLiteral("Image4")});
    QVERIFY(f.form.Image5->isVisible());

    // The banner runs: 40 frames of 60 ms, forever. The delays are read from
    // the picture the movie plays; the running movie's own delay has the time
    // a frame took to decode taken off, which varies with the machine's load.
    QMovie *banner = f.form.Image5->movie();
    QVERIFY(banner);
    QCOMPARE(banner->state(), QMovie::Running);
    QCOMPARE(banner->frameCount(), 40);
    QCOMPARE(banner->loopCount(), -1);
    QCOMPARE(banner->currentPixmap().size(), QSize(79, 23));
    QImageReader frames(banner->fileName());
    QList<int> delays;
    while (frames.canRead() && !frames.read().isNull())
        delays.append(frames.nextImageDelay());
    QCOMPARE(delays, QList<int>(40, 60));

    // The panel's controls do not react while it is disabled.
    QTest::mouseClick(f.form.RadioButton1, Qt::LeftButton);
    QTest::mouseClick(f.form.SpeedButton1, Qt::LeftButton);
    QVERIFY(f.form.RadioButton3->isChecked());
    QVERIFY(f.dialogs.shown.isEmpty());

    // Only the Open button takes the focus; the chain runs panel, Open, path.
    QVERIFY(f.form.BitBtn5->focusPolicy() != Qt::NoFocus);
    QList<QWidget *> chain;
    for (QWidget *w = f.form.RadioButton1; chain.size() < 7; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w);
    const QList<QWidget *> expected = {f.form.RadioButton1, f.form.RadioButton2, f.form.RadioButton3, f.form.RadioButton4,
                                       f.form.RadioButton5, f.form.BitBtn5, f.form.Edit1};
    QCOMPARE(chain, expected);
    for (QPushButton *action : {f.form.BitBtn1, f.form.BitBtn2, f.form.BitBtn3, f.form.BitBtn4, f.form.BitBtn6})
        QVERIFY(!action->isVisible() && !f.form.rect().intersects(action->geometry()));
}

void WindowTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Edit1") << "Edit1" << QRect(8, 8, 345, 21) << "" << 11 << false;
    QTest::newRow("BitBtn5") << "BitBtn5" << QRect(360, 8, 83, 25) << "Open" << 13 << true;
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 40, 441, 41) << "" << 11 << false;
    QTest::newRow("RadioButton1") << "RadioButton1" << QRect(8, 11, 65, 17) << "Samsat" << 12 << true;
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(80, 11, 49, 17) << "FTE" << 12 << true;
    QTest::newRow("RadioButton3") << "RadioButton3" << QRect(136, 11, 73, 17) << "Starsat" << 12 << true;
    QTest::newRow("RadioButton4") << "RadioButton4" << QRect(216, 11, 73, 17) << "DigiClass" << 12 << true;
    QTest::newRow("RadioButton5") << "RadioButton5" << QRect(296, 11, 73, 17) << "Starnet" << 12 << true;
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(376, 5, 33, 28) << "" << 11 << false;
    for (const char *image : {"Image1", "Image2", "Image3", "Image4", "Image6"})
        QTest::newRow(image) << image << QRect(112, 88, 201, 121) << "" << 11 << false;
    QTest::newRow("Image5") << "Image5" << QRect(352, 176, 81, 25) << "" << 11 << false;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect() << "starsat" << 11 << false;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect() << "samsat" << 11 << false;
    QTest::newRow("BitBtn3") << "BitBtn3" << QRect() << "digiclass" << 11 << false;
    QTest::newRow("BitBtn4") << "BitBtn4" << QRect() << "FTE" << 11 << false;
    QTest::newRow("BitBtn6") << "BitBtn6" << QRect() << "starnet" << 11 << false;
}

void WindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    Fixture f;
    auto *control = f.form.findChild<QWidget *>(name);
    QVERIFY(control);
    if (!geometry.isNull())
        QCOMPARE(control->geometry(), geometry);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);
    // The face drawn is the named family where it is installed (then asked
    // for by that name). Elsewhere it is the stand-in: Comic Neue for the
    // captions' Comic Sans MS, the system's general font for the form's MS
    // Sans Serif.
    const QString named = bold ? QStringLiteral("Comic Sans MS") : QStringLiteral("MS Sans Serif");
    QString drawn = bold ? QStringLiteral("Comic Neue")
                         : QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    if (QFontDatabase::families().contains(named, Qt::CaseInsensitive)) {
        QCOMPARE(control->font().families().constFirst(), named);
        drawn = named;
    }
    QCOMPARE(QFontInfo(control->font()).family(), drawn);
    if (name == QLatin1String("SpeedButton1"))
        QCOMPARE(static_cast<QToolButton *>(control)->icon().pixmap(QSize(28, 24)).size(), QSize(28, 24));
}

// The pictures as the screen's density takes them, pixel for pixel as
// drawn in their files: at a device pixel ratio of 2 (window_tests.at_2x
// runs this with QT_SCALE_FACTOR=2) those drawn at 2x, not the 1x scaled up;
// at 1 the 1x.
void WindowTest::picturesForTheScreensDensity()
{
    bool scaled = false;
    const int factor = qEnvironmentVariableIntValue("QT_SCALE_FACTOR", &scaled);
    const int ratio = scaled ? factor : 1;
    Fixture f;
    QCOMPARE(f.form.devicePixelRatio(), qreal(ratio));
    const auto file = [ratio](window::Control control, const char *extension, QImage::Format format) {
        const QString name = qtText(window::controlEntry(control).picture) + (ratio == 2 ? "@2x" : "");
        QImage image(QStringLiteral(PICTURES_DIR "/%1.%2").arg(name, QLatin1String(extension)));
        image.setDevicePixelRatio(1);
        return image.convertToFormat(format);
    };
    const auto drawn = [](QImage image, QImage::Format format) {
        image.setDevicePixelRatio(1);
        return image.convertToFormat(format);
    };
    // The preview as the screen shows it, from its box's top left.
    const QImage preview = file(window::Control::Image4, "jpg", QImage::Format_RGB32);
    QVERIFY(!preview.isNull());
    const QImage shown = drawn(f.form.Image4->grab().toImage(), QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, preview.width(), preview.height()), preview);
    // The change button's glyph as its icon draws it on this screen.
    const QImage glyph = file(window::Control::SpeedButton1, "png", QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!glyph.isNull());
    QCOMPARE(drawn(f.form.SpeedButton1->icon().pixmap(QSize(window::kGlyphWidth, window::kGlyphHeight), ratio).toImage(),
                   QImage::Format_ARGB32_Premultiplied),
             glyph);
    // The banner's frames: as many pixels as the screen has under it.
    QCOMPARE(f.form.Image5->movie()->currentImage().size(), QSize(79, 23) * ratio);
}

void WindowTest::previewFollowsTheCheckedBrand()
{
    Fixture f;
    f.open(f.file("image.bin", testfiles::recognizedImage(2'097'152)));
    QVERIFY(f.form.Panel1->isEnabled());

    const std::pair<QRadioButton *, QString> clicks[] = {
        {f.form.RadioButton1, "Image3"}, {f.form.RadioButton2, "Image2"}, {f.form.RadioButton4, "Image1"},
        {f.form.RadioButton5, "Image6"}, {f.form.RadioButton3, "Image4"}, {f.form.RadioButton1, "Image3"}};
    for (const auto &[selector, preview] : clicks) {
        QTest::mouseClick(selector, Qt::LeftButton);
        QVERIFY(selector->isChecked());
        QCOMPARE(f.visiblePreviews(), QStringList{preview});
        QVERIFY(!f.form.findChild<QLabel *>(preview)->pixmap().isNull());
    }

    // Clicking the checked selector runs no handler: a preview hidden behind
    // its back stays hidden.
    f.form.Image3->hide();
    QTest::mouseClick(f.form.RadioButton1, Qt::LeftButton);
    QVERIFY(f.form.RadioButton1->isChecked());
    QVERIFY(f.visiblePreviews().isEmpty());
}

void WindowTest::fingerprintPreselectsStarsatWithoutRecognition()
{
    Fixture f;
    f.form.RadioButton1->setChecked(true); // from code, the panel being disabled
    QCOMPARE(f.visiblePreviews(), QStringList{QStringLiteral("Image3")});

    Bytes fingerprintOnly = starsatImage();
    testfiles::put(fingerprintOnly, 0x20, "XXXXX");
    f.open(f.file("fingerprint.bin", fingerprintOnly));
    QVERIFY(f.form.RadioButton3->isChecked());
    QCOMPARE(f.visiblePreviews(), QStringList{QStringLiteral("Image4")});
    QVERIFY(!f.form.Panel1->isEnabled());
    QVERIFY(f.form.Edit1->text().isEmpty());
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList());

    // Already checked: nothing runs again, the hidden preview stays hidden.
    f.form.Image4->hide();
    f.open(f.file("fingerprint.bin", fingerprintOnly));
    QVERIFY(f.visiblePreviews().isEmpty());
    QCOMPARE(f.dialogs.unexpected, 0);
}

void WindowTest::openRecognizedImage()
{
    Fixture f;
    const QString path = f.file("firmware.bin", starsatImage());
    f.form.RadioButton5->setChecked(true);
    f.open(path);
    QCOMPARE(f.dialogs.lastFilterName, qtText(window::text(window::Text::FirmwareFilterName)));
    QCOMPARE(f.dialogs.lastPattern, qtText(window::kFirmwareFilterPattern));
    QCOMPARE(f.dialogs.lastInitialName, QString());
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList{kRecognized});
    QVERIFY(f.form.Panel1->isEnabled());
    QVERIFY(f.form.SpeedButton1->isEnabled());
    QCOMPARE(f.form.Edit1->text(), path);
    QCOMPARE(f.form.RecognizedFirmwarePath(), path.toStdString());
    QVERIFY(f.form.RadioButton3->isChecked());
    QCOMPARE(f.visiblePreviews(), QStringList{QStringLiteral("Image4")});

    // Again: the message again, the previous name offered, nothing else new.
    f.open(path);
    QCOMPARE(f.dialogs.lastInitialName, path);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), (QStringList{kRecognized, kRecognized}));
    QCOMPARE(f.form.Edit1->text(), path);
    QCOMPARE(f.dialogs.unexpected, 0);
}

void WindowTest::unrecognizedAfterRecognizedKeepsTheTarget()
{
    Fixture f;
    const QString a = f.file("a.bin", testfiles::recognizedImage(2'097'152));
    f.open(a);
    Bytes other = testfiles::recognizedImage(2'097'152);
    testfiles::put(other, 0x10010, "maincodeX");
    f.open(f.file("b.bin", other));
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList{kRecognized});
    QCOMPARE(f.form.Edit1->text(), a);
    QCOMPARE(f.form.RecognizedFirmwarePath(), a.toStdString());
    QVERIFY(f.form.Panel1->isEnabled());
}

void WindowTest::cancelledDialogChangesNothing()
{
    Fixture f;
    f.open(std::nullopt);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
    QVERIFY(!f.form.Panel1->isEnabled());
    QCOMPARE(f.form.FirmwareImage().length(), std::size_t{0});
    QCOMPARE(f.dialogs.unexpected, 0);
}

// The real file dialog, looked at while it is up: its one filter reads
// "VORA Firmware" and still selects *.bin files, and it starts with the name
// it is given.
void WindowTest::realOpenDialogShowsTheFilterByName()
{
    const QString kFilterName = qtText(window::text(window::Text::FirmwareFilterName)), kPattern = qtText(window::kFirmwareFilterPattern);
    QStringList filterShown, filters;
    QString nameShown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count(); ++i)
                filterShown.append(combo->itemText(i));
        filters = dialog->nameFilters();
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameShown = name->text();
        dialog->reject();
    });
    qtwindow::QtDialogs dialogs;
    const std::optional<QString> chosen =
        dialogs.openFile(nullptr, kFilterName, kPattern, QStringLiteral("last.bin"));
    QVERIFY(!chosen);
    QCOMPARE(filterShown, QStringList{kFilterName});
    QCOMPARE(filters, QStringList{kFilterName + " (" + kPattern + ")"});
    QCOMPARE(nameShown, QStringLiteral("last.bin"));
}

void WindowTest::filesThatCannotBeOpened()
{
    Fixture f;
    const QString good = f.file("good.bin", testfiles::recognizedImage(2'097'152));
    f.open(good);

    const QString missing = QString::fromStdString(f.sandbox.path("missing.bin"));
    const QString folder = QString::fromStdString(f.sandbox.path("folder.bin"));
    QVERIFY(QDir().mkpath(folder));
    const QString large = f.file("large.bin", starsatImage(2'097'153));
    // The engine's texts are UTF-8: a name beyond ASCII reads right in the box.
    const QString accented = QString::fromStdString(f.sandbox.path("r\xC3\xA9" "cepteur \xE2\x80\x94" " copie.bin"));
    f.form.RadioButton1->setChecked(true);

    const QStringList expected = {
        "Cannot open file \"" + missing + "\". " + reason(ENOENT) + ".",
        "Cannot open file \"" + folder + "\". " + reason(EISDIR) + ".",
        "Cannot open file \"" + large + "\". It is 2097153 bytes long, more than the 2 MiB (2097152 bytes) of a firmware image.",
        "Cannot open file \"" + accented + "\". " + reason(ENOENT) + ".",
    };
    QVERIFY(accented.contains(QStringLiteral("r\u00E9cepteur \u2014 copie.bin")));
    for (const QString &path : {missing, folder, large, accented})
        f.open(path);
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), expected);
    for (const auto &box : f.dialogs.shown)
        if (box.kind == QLatin1String("error"))
            QCOMPARE(box.caption, kTitle);
    // Nothing changed: the over-large file's fingerprint did not preselect.
    QVERIFY(f.form.RadioButton1->isChecked());
    QCOMPARE(f.form.Edit1->text(), good);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")).size(), 1);
    // The window still works afterwards.
    f.open(good);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")).size(), 2);
}

void WindowTest::conversionRoad()
{
    Fixture f;
    const Bytes original = testfiles::recognizedImage(2'097'152);
    const QString path = f.file("image.bin", original);
    f.open(path);
    QTest::mouseClick(f.form.RadioButton4, Qt::LeftButton);
    // While "Success!!" is up, the block is in the file and nothing is staged any more.
    bool reportedWhenDone = false;
    f.dialogs.whileShown = [&](const testwindow::ScriptedDialogs::Shown &box) {
        if (box.text == kSuccess)
            reportedWhenDone = !f.stagingLeftover() &&
                               testfiles::readFile(path.toStdString()) == convertedImage(original, Brand::DigiClass);
    };
    f.change(Answer::Yes);
    f.dialogs.whileShown = nullptr;
    QVERIFY(reportedWhenDone);
    QCOMPARE(f.dialogs.texts(QStringLiteral("confirm")), QStringList{qtText(window::text(window::Text::ConfirmQuestion))});
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), (QStringList{kRecognized, kSuccess}));
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
    QVERIFY(testfiles::readFile(path.toStdString()) == convertedImage(original, Brand::DigiClass));
    QVERIFY(!f.stagingLeftover());
    QVERIFY(testfiles::Sandbox::entries(f.sandbox.work()).empty());
    // The window is as before.
    QVERIFY(f.form.Panel1->isEnabled());
    QVERIFY(f.form.RadioButton4->isChecked());
    QCOMPARE(f.form.Edit1->text(), path);

    // The converted image is recognized again; it now carries DigiClass.
    f.open(path);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")).last(), kRecognized);
}

void WindowTest::conversionToEveryBrand()
{
    Fixture f;
    const Bytes original = testfiles::recognizedImage(2'097'152);
    const QString path = f.file("image.bin", original);
    f.open(path);
    for (const conversion::BrandEntry &entry : conversion::kBrandCatalogue) {
        testfiles::writeFile(path.toStdString(), original);
        QTest::mouseClick(f.form.selectorOf(entry.brand), Qt::LeftButton);
        f.change(Answer::Yes);
        QCOMPARE(f.dialogs.texts(QStringLiteral("information")).last(), kSuccess);
        QVERIFY2(testfiles::readFile(path.toStdString()) == convertedImage(original, entry.brand),
                 entry.name.data());
    }
    // Converting to the brand already in the slot writes the same bytes again.
    f.change(Answer::Yes);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")).last(), kSuccess);
    QVERIFY(testfiles::readFile(path.toStdString()) == convertedImage(original, Brand::Starnet));
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void WindowTest::declinedConversionTouchesNothing_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("No") << Answer::No;
    QTest::newRow("Cancel, Esc or the close box") << Answer::Cancel;
}

void WindowTest::declinedConversionTouchesNothing()
{
    QFETCH(Answer, answer);
    Fixture f;
    const Bytes original = testfiles::recognizedImage(2'097'152);
    const QString path = f.file("image.bin", original);
    f.open(path);
    QFileInfo before(path);
    f.change(answer);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList{kRecognized});
    QVERIFY(testfiles::readFile(path.toStdString()) == original);
    QCOMPARE(QFileInfo(path).lastModified(), before.lastModified());
    QVERIFY(!f.stagingLeftover());
    QVERIFY(testfiles::Sandbox::entries(f.sandbox.work()).empty());
}

void WindowTest::twoConversionsInARow()
{
    Fixture f;
    const Bytes original = testfiles::recognizedImage(2'097'152);
    const QString path = f.file("image.bin", original);
    f.open(path);
    QTest::mouseClick(f.form.RadioButton2, Qt::LeftButton);
    f.change(Answer::Yes);
    QTest::mouseClick(f.form.RadioButton4, Qt::LeftButton);
    f.change(Answer::Yes);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")).count(kSuccess), 2);
    QVERIFY(testfiles::readFile(path.toStdString()) == convertedImage(original, Brand::DigiClass));
}

void WindowTest::convertsTheRecognizedImageNotTheLastOpened()
{
    Fixture f;
    const Bytes a = testfiles::recognizedImage(2'097'152, 1), b = testfiles::recognizedImage(1'500'000, 2);
    const QString pathA = f.file("a.bin", a);
    f.open(pathA);
    Bytes unrecognized = b;
    testfiles::put(unrecognized, 0x20, "smt05");
    const QString pathB = f.file("b.bin", unrecognized);
    f.open(pathB);
    QTest::mouseClick(f.form.RadioButton5, Qt::LeftButton);
    f.change(Answer::Yes);
    QVERIFY(testfiles::readFile(pathA.toStdString()) == convertedImage(a, Brand::Starnet));
    QVERIFY(testfiles::readFile(pathB.toStdString()) == unrecognized);
}

void WindowTest::conversionFaults()
{
    Fixture f;
    const Bytes original = testfiles::recognizedImage(2'097'152);
    const QString path = f.file("image.bin", original);
    f.open(path);
    const std::string image = path.toStdString();

    // Deleted after recognition: the open error, and no file is created.
    QVERIFY(QFile::remove(path));
    f.change(Answer::Yes);
    QVERIFY(!QFileInfo::exists(path));
    // A folder put in its place.
    QVERIFY(QDir().mkpath(path));
    f.change(Answer::Yes);
    QVERIFY(QDir().rmdir(path));
    // A write that stops part-way: the slot is put back.
    testfiles::writeFile(image, original);
    {
        testfiles::FileSizeLimit limit(conversion::kBrandSlotOffset + 1000);
        f.change(Answer::Yes);
    }
    QVERIFY(testfiles::readFile(image) == original);

    const QStringList expected = {
        "Cannot open file \"" + path + "\". " + reason(ENOENT) + ".",
        "Cannot open file \"" + path + "\". " + reason(EISDIR) + ".",
        "Stream write error. " + reason(EFBIG) + ".",
    };
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), expected);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList{kRecognized});
    QVERIFY(!f.stagingLeftover());

    // A staging location that cannot be used: nothing is written.
    testfiles::Sandbox::setTemporaryLocation(f.sandbox.path("missing"));
    f.change(Answer::Yes);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).last().startsWith(QStringLiteral("Cannot create file \"")));
    QVERIFY(testfiles::readFile(image) == original);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList{kRecognized});
}

void WindowTest::dropRecognizedImageThenConvert()
{
    Fixture f;
    const Bytes original = starsatImage();
    const QString path = f.file("dropped.bin", original);
    f.form.RadioButton5->setChecked(true);

    QVERIFY(f.drop(*filesDrag({path})));
    QCOMPARE(f.dialogs.texts(QStringLiteral("open")), QStringList()); // no dialog
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList{kRecognized});
    QVERIFY(f.form.Panel1->isEnabled());
    QCOMPARE(f.form.Edit1->text(), path);
    QCOMPARE(f.form.RecognizedFirmwarePath(), path.toStdString());
    QVERIFY(f.form.RadioButton3->isChecked()); // the fingerprint preselects Starsat
    QCOMPARE(f.visiblePreviews(), QStringList{QStringLiteral("Image4")});

    // The next Open starts with the dropped file's name.
    f.open(std::nullopt);
    QCOMPARE(f.dialogs.lastInitialName, path);

    // Dropped again, now on the enabled path box: the same again.
    QVERIFY(f.drop(*filesDrag({path}), f.form.Edit1->geometry().center()));
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), (QStringList{kRecognized, kRecognized}));

    QTest::mouseClick(f.form.RadioButton4, Qt::LeftButton);
    f.change(Answer::Yes);
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")).last(), kSuccess);
    QVERIFY(testfiles::readFile(path.toStdString()) == convertedImage(original, Brand::DigiClass));
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
    QCOMPARE(f.dialogs.unexpected, 0);
}

void WindowTest::dropFilesThatAreNotRecognizedOrMissing()
{
    Fixture f;
    const QString good = f.file("good.bin", testfiles::recognizedImage(2'097'152));
    QVERIFY(f.drop(*filesDrag({good})));

    // Not recognized: taken, and passed over in silence as after Open.
    Bytes other = testfiles::recognizedImage(2'097'152);
    testfiles::put(other, 0x20, "smt05");
    const QString unrecognized = f.file("other.bin", other);
    QVERIFY(f.drop(*filesDrag({unrecognized})));
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")), QStringList{kRecognized});
    QCOMPARE(f.form.Edit1->text(), good);
    QCOMPARE(f.form.RecognizedFirmwarePath(), good.toStdString());

    // Missing: the same error box as Open gives.
    const QString missing = QString::fromStdString(f.sandbox.path("missing.bin"));
    QVERIFY(f.drop(*filesDrag({missing})));
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")),
             QStringList{"Cannot open file \"" + missing + "\". " + reason(ENOENT) + "."});
    QCOMPARE(f.dialogs.shown.last().caption, kTitle);
    QCOMPARE(f.form.Edit1->text(), good);

    // Each dropped name is the next Open's starting name, as a chosen one is.
    f.open(std::nullopt);
    QCOMPARE(f.dialogs.lastInitialName, missing);
    QCOMPARE(f.dialogs.unexpected, 0);
}

void WindowTest::dragsThatAreRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("two files") << "two files";
    QTest::newRow("text") << "text";
    QTest::newRow("a remote address") << "remote";
    QTest::newRow("no address at all") << "empty";
}

void WindowTest::dragsThatAreRefused()
{
    QFETCH(QString, what);
    Fixture f;
    const QString a = f.file("a.bin", starsatImage()), b = f.file("b.bin", starsatImage());
    const QString folder = QString::fromStdString(f.sandbox.path("images.bin"));
    QVERIFY(QDir().mkpath(folder));
    f.form.RadioButton1->setChecked(true);

    std::unique_ptr<QMimeData> data;
    if (what == QLatin1String("folder"))
        data = filesDrag({folder});
    else if (what == QLatin1String("two files"))
        data = filesDrag({a, b});
    else {
        data = std::make_unique<QMimeData>();
        if (what == QLatin1String("text"))
            data->setText(a);
        else if (what == QLatin1String("remote"))
            data->setUrls({QUrl(QStringLiteral("https://example.org/firmware.bin"))});
    }
    QVERIFY(!f.drop(*data));
    // Nothing happened: no box, no load, no preselection, no name kept.
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.form.FirmwareImage().length(), std::size_t{0});
    QVERIFY(f.form.RadioButton1->isChecked());
    QVERIFY(!f.form.Panel1->isEnabled());
    f.open(std::nullopt);
    QCOMPARE(f.dialogs.lastInitialName, QString());
}

// What a screen reader finds, read through Qt's accessibility interface from
// the running window down: every visible control has a name that says what
// it is or does, and the hidden per-brand actions are not there at all.
void WindowTest::everyVisibleControlHasAnAccessibleName()
{
    Fixture f;
    f.open(f.file("image.bin", testfiles::recognizedImage(2'097'152)));
    QTest::mouseClick(f.form.RadioButton1, Qt::LeftButton);

    QMap<QString, QString> names; // object name -> accessible name, of every visible control
    QStringList reached;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY(child && child->object());
            reached.append(child->object()->objectName());
            if (!child->state().invisible)
                names.insert(child->object()->objectName(), child->text(QAccessible::Name));
            walk(child);
        }
    };
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&f.form);
    QVERIFY(root);
    QCOMPARE(root->text(QAccessible::Name), qtText(window::text(window::Text::WindowCaption)));
    walk(root);

    const QMap<QString, QString> expected = {
        {"Edit1", qtText(window::text(window::Text::PathBoxName))},
        {"BitBtn5", "Open"},
        {"Panel1", qtText(window::text(window::Text::BrandPanelName))},
        {"RadioButton1", "Samsat"},
        {"RadioButton2", "FTE"},
        {"RadioButton3", "Starsat"},
        {"RadioButton4", "DigiClass"},
        {"RadioButton5", "Starnet"},
        {"SpeedButton1", qtText(window::text(window::Text::ChangeButtonName))},
        {"Image3", "Samsat main menu"},
        {"Image5", qtText(window::text(window::Text::BannerName))},
    };
    QCOMPARE(names, expected);
    for (const QString &name : expected)
        QVERIFY(!name.trimmed().isEmpty());
    // The hidden previews are there, named after their brands, for when they are shown.
    QAccessibleInterface *starsat = QAccessible::queryAccessibleInterface(f.form.Image4);
    QCOMPARE(starsat->text(QAccessible::Name), QStringLiteral("Starsat main menu"));
    QVERIFY(!f.form.SpeedButton1->toolTip().isEmpty());
    for (const char *action : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn6"})
        QVERIFY2(!reached.contains(QLatin1String(action)), action);
}

void WindowTest::inEachLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("French") << "fr";
    QTest::newRow("Arabic") << "ar";
}

// The window in French and in Arabic: every text from the language's
// catalogue, for the eye and for a screen reader; in Arabic the window
// mirrored, each control at its mirrored place, the path left to right and
// the pictures not mirrored; a recognition, a conversion and an error in it.
void WindowTest::inEachLanguage()
{
    QFETCH(QString, code);
    const window::Language &language = *window::languageOf(code.toStdString());
    // The catalogue's words; for the texts a user must understand to be
    // safe, those that the language's readers wrote (ReaderWords.h).
    const auto words = [&](window::Text text) {
        for (const testfiles::ReaderWords &written : testfiles::kReaderWords)
            if (written.text == text)
                return qtText(code == QLatin1String("ar") ? written.arabic : written.french);
        return qtText(text, language);
    };
    Fixture f(language);

    QCOMPARE(f.form.layoutDirection(), language.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(f.form.Edit1->layoutDirection(), Qt::LeftToRight);
    for (const window::ControlEntry &entry : window::kControls) {
        if (entry.kind == window::ControlKind::Action)
            continue;
        const window::Place place = window::placeOf(entry, language.rightToLeft);
        QCOMPARE(f.form.findChild<QWidget *>(qtText(entry.name))->geometry(),
                 QRect(place.left, place.top, place.width, place.height));
    }
    if (language.rightToLeft) {
        // The Open button left of the path box, Samsat at the panel's right end.
        QVERIFY(f.form.BitBtn5->geometry().right() < f.form.Edit1->geometry().left());
        QVERIFY(f.form.RadioButton1->geometry().left() > f.form.RadioButton5->geometry().right());
    }
    // The preview as it was drawn, from its box's top left.
    const QImage picture = f.form.Image4->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = f.form.Image4->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.copy(0, 0, picture.width(), picture.height()), picture);

    QCOMPARE(f.form.BitBtn5->text(), words(window::Text::OpenCaption));
    QCOMPARE(f.form.RadioButton1->text(), QStringLiteral("Samsat"));
    QCOMPARE(f.form.SpeedButton1->toolTip(), words(window::Text::ChangeButtonTip));
    QMap<QString, QString> names;
    for (QObject *object : f.form.findChildren<QWidget *>()) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(object);
        if (node && !node->text(QAccessible::Name).isEmpty())
            names.insert(object->objectName(), node->text(QAccessible::Name));
    }
    QCOMPARE(names.value("Edit1"), words(window::Text::PathBoxName));
    QCOMPARE(names.value("Panel1"), words(window::Text::BrandPanelName));
    QCOMPARE(names.value("SpeedButton1"), words(window::Text::ChangeButtonName));
    QCOMPARE(names.value("BitBtn5"), words(window::Text::OpenCaption));
    QCOMPARE(names.value("Image3"), words(window::Text::SamsatPreviewName));
    QCOMPARE(names.value("Image5"), words(window::Text::BannerName));

    const Bytes original = testfiles::recognizedImage(2'097'152);
    const QString path = f.file("image.bin", original);
    const QString missing = QString::fromStdString(f.sandbox.path("missing.bin"));
    f.open(missing);
    f.open(path);
    QCOMPARE(f.dialogs.lastFilterName, words(window::Text::FirmwareFilterName));
    QTest::mouseClick(f.form.RadioButton2, Qt::LeftButton);
    f.change(Answer::Yes);
    QVERIFY(testfiles::readFile(path.toStdString()) == convertedImage(original, Brand::FTE));

    const std::string shownMissing = window::shownPath(missing.toStdString(), language);
    std::string error(window::text(window::Text::CannotOpenFile, language));
    error.replace(error.find("{path}"), 6, shownMissing);
    error.replace(error.find("{reason}"), 8, testfiles::reason::noSuchFile());
    const QStringList kinds = {"open", "error", "open", "information", "confirm", "information"};
    QCOMPARE(f.dialogs.shown.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(f.dialogs.shown[i].kind, kinds[i]);
    QCOMPARE(f.dialogs.shown[1].caption, kTitle);
    QCOMPARE(f.dialogs.shown[1].text, QString::fromStdString(window::errorBoxText(error)));
    QCOMPARE(f.dialogs.shown[3].caption, words(window::Text::InformationCaption));
    QCOMPARE(f.dialogs.shown[3].text, words(window::Text::RecognizedMessage));
    QCOMPARE(f.dialogs.shown[4].caption, words(window::Text::ConfirmCaption));
    QCOMPARE(f.dialogs.shown[4].text, words(window::Text::ConfirmQuestion));
    QCOMPARE(f.dialogs.texts(QStringLiteral("information")).last(), words(window::Text::SuccessMessage));
    QCOMPARE(f.dialogs.shown.last().caption, words(window::Text::InformationCaption));
    QCOMPARE(f.form.Edit1->text(), path);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
