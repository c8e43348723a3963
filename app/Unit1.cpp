#include "Unit1.h"

#include "Pictures.h"
#include "conversion/Identification.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/Paths.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

using conversion::Brand;
using conversion::BrandEntry;
using conversion::kBrandCatalogue;

namespace {

const QString kWindowCaption = QStringLiteral("Vora_gui v2  By Kemrin7");
const QString kRecognizedMessage = QStringLiteral("Firmware vora (ali_3329E)");
const QString kConfirmQuestion = QStringLiteral("Do You Want To Change?");
const QString kSuccessMessage = QStringLiteral("Success!!");

// Where the selectors stand in the panel, left to right (the catalogue's order).
struct Place {
    int left, top, width, height;
};
constexpr Place kSelectorPlaces[] = {{8, 11, 65, 17}, {80, 11, 49, 17}, {136, 11, 73, 17}, {216, 11, 73, 17}, {296, 11, 73, 17}};
static_assert(std::size(kSelectorPlaces) == kBrandCatalogue.size());
constexpr Place kPreviewPlace = {112, 88, 201, 121};

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont makeFont(const QStringList &families, int pixelHeight, bool bold)
{
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

// The first of `families` that is installed, alone; all of them when none
// is. A family asked for by its installed name is loaded at once, where a
// missing one, or any family named after it, sends the system through all
// its fonts for stand-ins.
QStringList installedFirst(const QStringList &families)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families)
        if (installed.contains(family, Qt::CaseInsensitive))
            return {family};
    return families;
}

// The window's two typefaces, chosen once: "MS Sans Serif" for the form and
// "Comic Sans MS" for the captions where they are installed. Elsewhere the
// form takes the system's default sans-serif face, the one the system gives
// for "MS Sans Serif" too, and the captions Comic Neue, the free look-alike.
struct Typefaces {
    QStringList form, captions;
};

Typefaces chooseTypefaces()
{
    const QString systemSans = QFontInfo(QGuiApplication::font()).family();
    return {installedFirst({QStringLiteral("MS Sans Serif"), systemSans}),
            installedFirst({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")})};
}

template <typename Widget> Widget *place(Widget *widget, const Place &at)
{
    widget->setGeometry(at.left, at.top, at.width, at.height);
    return widget;
}

} // namespace

TForm1::TForm1(platform::Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs), blockBuffer_(std::make_unique<conversion::BrandBlockBuffer>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kWindowCaption);
    const Typefaces typefaces = chooseTypefaces();
    setFont(makeFont(typefaces.form, 11, false));
    setBackgroundRole(QPalette::Button); // the button face
    setAutoFillBackground(true);
    setGeometry(268, 282, 452, 218);
    setFixedSize(452, 218);
    setAcceptDrops(true);

    buildControls(typefaces.captions);
    connectHandlers();
    showOnlyPreviewOf(conversion::kDefaultBrand);
    // The other previews are read when their brand is first chosen.
    for (const BrandEntry &entry : kBrandCatalogue)
        if (entry.brand != conversion::kDefaultBrand)
            setPictureAside(qs(entry.picture));
    banner_->start();
}

TForm1::~TForm1() = default;

void TForm1::buildControls(const QStringList &captionFamilies)
{
    Edit1 = place(new QLineEdit(this), {8, 8, 345, 21});
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);

    BitBtn5 = place(new QPushButton(QStringLiteral("Open"), this), {360, 8, 83, 25});
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setFont(makeFont(captionFamilies, 13, true));

    Panel1 = place(new QFrame(this), {8, 40, 441, 41});
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    // Disabled, the panel's controls ignore the mouse and the keyboard but are
    // drawn as usual: the disabled colours are the active ones.
    QPalette palette = Panel1->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    Panel1->setPalette(palette);

    // The named members, by the names the catalogue gives the brands' controls.
    const std::pair<std::string_view, QRadioButton *TForm1::*> selectorMembers[] = {
        {"RadioButton1", &TForm1::RadioButton1}, {"RadioButton2", &TForm1::RadioButton2},
        {"RadioButton3", &TForm1::RadioButton3}, {"RadioButton4", &TForm1::RadioButton4},
        {"RadioButton5", &TForm1::RadioButton5}};
    const std::pair<std::string_view, QLabel *TForm1::*> previewMembers[] = {
        {"Image1", &TForm1::Image1}, {"Image2", &TForm1::Image2}, {"Image3", &TForm1::Image3},
        {"Image4", &TForm1::Image4}, {"Image6", &TForm1::Image6}};
    const std::pair<std::string_view, QPushButton *TForm1::*> actionMembers[] = {
        {"BitBtn1", &TForm1::BitBtn1}, {"BitBtn2", &TForm1::BitBtn2}, {"BitBtn3", &TForm1::BitBtn3},
        {"BitBtn4", &TForm1::BitBtn4}, {"BitBtn6", &TForm1::BitBtn6}};
    const auto bind = [this](const auto &members, std::string_view name, auto *widget) {
        widget->setObjectName(qs(name));
        for (const auto &[memberName, member] : members)
            if (memberName == name) {
                this->*member = widget;
                return;
            }
        throw std::logic_error("no control named " + std::string(name));
    };

    QRadioButton *previous = nullptr;
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        const BrandEntry &entry = kBrandCatalogue[i];
        auto *selector = place(new QRadioButton(qs(entry.selectorCaption), Panel1), kSelectorPlaces[i]);
        bind(selectorMembers, entry.selector, selector);
        selector->setFont(makeFont(captionFamilies, 12, true));
        selector->setChecked(entry.brand == conversion::kDefaultBrand);
        if (previous)
            setTabOrder(previous, selector);
        previous = selector;

        auto *preview = place(new QLabel(this), kPreviewPlace);
        bind(previewMembers, entry.preview, preview);
        preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        preview->hide();

        // Never visible: raised by the change command only.
        auto *action = new QPushButton(qs(entry.actionCaption), this);
        bind(actionMembers, entry.action, action);
        action->setGeometry(-100, -100 - 30 * static_cast<int>(i), 75, 25);
        action->setFocusPolicy(Qt::NoFocus);
        action->hide();

        brands_[i] = {selector, preview, action};
    }
    setTabOrder(previous, BitBtn5);
    setTabOrder(BitBtn5, Edit1);

    SpeedButton1 = place(new QToolButton(Panel1), {376, 5, 33, 28});
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QPixmap glyph = loadPicture(QStringLiteral("floppy.pixels"));
    QIcon icon;
    icon.addPixmap(glyph, QIcon::Normal);
    icon.addPixmap(glyph, QIcon::Disabled);
    SpeedButton1->setIcon(icon);
    SpeedButton1->setIconSize(QSize(28, 24));

    Image5 = place(new QLabel(this), {352, 176, 81, 25});
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    banner_ = new QMovie(QStringLiteral(":/pictures/banner.gif"), QByteArray(), this);
    Image5->setMovie(banner_);

    Panel1->setEnabled(false);
    BitBtn5->setFocus();
}

template <typename Handler> void TForm1::guarded(Handler &&handler)
{
    platform::runGuarded(dialogs_, this, std::forward<Handler>(handler));
}

void TForm1::connectHandlers()
{
    using Handler = void (TForm1::*)();
    // A selector's handler runs when it goes from unchecked to checked, by a
    // click or from code; clicking the checked one changes nothing.
    const auto onChecked = [this](QRadioButton *selector, Handler handler) {
        connect(selector, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                guarded([this, handler] { (this->*handler)(); });
        });
    };
    const auto onClick = [this](QAbstractButton *button, Handler handler) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onChecked(RadioButton1, &TForm1::RadioButton1Click);
    onChecked(RadioButton2, &TForm1::RadioButton2Click);
    onChecked(RadioButton3, &TForm1::RadioButton3Click);
    onChecked(RadioButton4, &TForm1::RadioButton4Click);
    onChecked(RadioButton5, &TForm1::RadioButton5Click);
    onClick(BitBtn5, &TForm1::BitBtn5Click);
    onClick(SpeedButton1, &TForm1::SpeedButton1Click);
    onClick(BitBtn1, &TForm1::BitBtn1Click);
    onClick(BitBtn2, &TForm1::BitBtn2Click);
    onClick(BitBtn3, &TForm1::BitBtn3Click);
    onClick(BitBtn4, &TForm1::BitBtn4Click);
    onClick(BitBtn6, &TForm1::BitBtn6Click);
}

const TForm1::BrandControls &TForm1::controlsOf(Brand brand) const
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        if (kBrandCatalogue[i].brand == brand)
            return brands_[i];
    throw std::logic_error("unknown brand");
}

Brand TForm1::brandOfSelector(const QRadioButton *selector) const
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        if (brands_[i].selector == selector)
            return kBrandCatalogue[i].brand;
    throw std::logic_error("no brand for this selector");
}

Brand TForm1::brandOfAction(const QPushButton *action) const
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i)
        if (brands_[i].action == action)
            return kBrandCatalogue[i].brand;
    throw std::logic_error("no brand for this action");
}

void TForm1::showOnlyPreviewOf(Brand brand)
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        QLabel *preview = brands_[i].preview;
        if (kBrandCatalogue[i].brand != brand) {
            preview->hide();
            continue;
        }
        // Pictures are decoded when first shown, not at start-up.
        if (preview->pixmap().isNull())
            preview->setPixmap(loadPicture(qs(kBrandCatalogue[i].picture)));
        preview->show();
    }
}

// The Open command: choose a file, read it, preselect Starsat on its
// fingerprint, and on recognition make it the conversion's target.
void TForm1::BitBtn5Click()
{
    const std::optional<QString> chosen =
        dialogs_.openFile(this, QStringLiteral("VORA Firmware"), QStringLiteral("*.bin"), lastChosenName_);
    if (chosen)
        openChosenFile(*chosen);
}

void TForm1::openChosenFile(const QString &name)
{
    lastChosenName_ = name;
    firmwareImage_.load(platform::nativePath(name));
    if (conversion::StarsatFingerprint(firmwareImage_))
        selectorOf(Brand::Starsat)->setChecked(true);
    if (!conversion::IdentifyFirmware(firmwareImage_))
        return;

    dialogs_.information(this, kRecognizedMessage);
    Panel1->setEnabled(true);
    Edit1->setText(name);
    recognizedFirmwarePath_ = platform::nativePath(name);
}

// The change command: confirm, stage the payload, and raise the hidden action
// of the first checked brand in screen order.
void TForm1::SpeedButton1Click()
{
    if (dialogs_.confirm(this, kConfirmQuestion) != platform::Answer::Yes)
        return;
    stagedPayload_ = conversion::StagePayload();
    // The staging folder goes with whatever is in it, however the action ends.
    const auto release = qScopeGuard([this] { stagedPayload_.reset(); });
    for (const BrandControls &controls : brands_) {
        if (controls.selector->isChecked()) {
            controls.action->click();
            return;
        }
    }
}

void TForm1::writeBrandBlockOf(Brand brand)
{
    if (!stagedPayload_)
        throw std::logic_error("The brand payload has not been staged");
    conversion::WriteBrandBlock(*stagedPayload_, conversion::brandEntry(brand).payloadOffset(),
                                recognizedFirmwarePath_, *blockBuffer_);
    // The staging folder goes before the report, so nothing is left behind
    // even if the program is ended while the box is up.
    stagedPayload_.reset();
    dialogs_.information(this, kSuccessMessage);
}

void TForm1::RadioButton1Click() { showOnlyPreviewOf(brandOfSelector(RadioButton1)); }
void TForm1::RadioButton2Click() { showOnlyPreviewOf(brandOfSelector(RadioButton2)); }
void TForm1::RadioButton3Click() { showOnlyPreviewOf(brandOfSelector(RadioButton3)); }
void TForm1::RadioButton4Click() { showOnlyPreviewOf(brandOfSelector(RadioButton4)); }
void TForm1::RadioButton5Click() { showOnlyPreviewOf(brandOfSelector(RadioButton5)); }

void TForm1::BitBtn1Click() { writeBrandBlockOf(brandOfAction(BitBtn1)); }
void TForm1::BitBtn2Click() { writeBrandBlockOf(brandOfAction(BitBtn2)); }
void TForm1::BitBtn3Click() { writeBrandBlockOf(brandOfAction(BitBtn3)); }
void TForm1::BitBtn4Click() { writeBrandBlockOf(brandOfAction(BitBtn4)); }
void TForm1::BitBtn6Click() { writeBrandBlockOf(brandOfAction(BitBtn6)); }

namespace {

// The one local file a drag carries, if that is all it carries and the file
// is not a folder; empty otherwise (several files, text, a remote address).
QString droppableFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const QString name = urls.constFirst().toLocalFile();
    if (name.isEmpty() || QFileInfo(name).isDir())
        return {};
    return name;
}

} // namespace

// Refusing the drag is what makes the system show the no-drop cursor.
void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppableFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString name = droppableFile(event->mimeData());
    if (name.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop is over, so that the program the file came from
    // is not kept waiting while a message box is up.
    QMetaObject::invokeMethod(
        this, [this, name] { guarded([this, &name] { openChosenFile(name); }); }, Qt::QueuedConnection);
}
