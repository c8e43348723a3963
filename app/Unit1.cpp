#include "Unit1.h"

#include "Pictures.h"
#include "conversion/Identification.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/Paths.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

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

// "Comic Sans MS" where it is installed; Comic Neue, its free look-alike, elsewhere.
QFont comicSans(int pixelHeight)
{
    return makeFont({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")}, pixelHeight, true);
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
    setFont(makeFont({QStringLiteral("MS Sans Serif")}, 11, false));
    setBackgroundRole(QPalette::Button); // the button face
    setAutoFillBackground(true);
    setGeometry(268, 282, 452, 218);
    setFixedSize(452, 218);

    buildControls();
    connectHandlers();
    showOnlyPreviewOf(conversion::kDefaultBrand);
    banner_->start();
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    Edit1 = place(new QLineEdit(this), {8, 8, 345, 21});
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);

    BitBtn5 = place(new QPushButton(QStringLiteral("Open"), this), {360, 8, 83, 25});
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setFont(comicSans(13));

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

    QRadioButton *previous = nullptr;
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        const BrandEntry &entry = kBrandCatalogue[i];
        auto *selector = place(new QRadioButton(qs(entry.selectorCaption), Panel1), kSelectorPlaces[i]);
        selector->setObjectName(qs(entry.selector));
        selector->setFont(comicSans(12));
        selector->setChecked(entry.brand == conversion::kDefaultBrand);
        if (previous)
            setTabOrder(previous, selector);
        previous = selector;

        auto *preview = place(new QLabel(this), kPreviewPlace);
        preview->setObjectName(qs(entry.preview));
        preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        preview->hide();

        // Never visible: raised by the change command only.
        auto *action = new QPushButton(qs(entry.actionCaption), this);
        action->setObjectName(qs(entry.action));
        action->setGeometry(-100, -100 - 30 * static_cast<int>(i), 75, 25);
        action->setFocusPolicy(Qt::NoFocus);
        action->hide();
    }
    setTabOrder(previous, BitBtn5);
    setTabOrder(BitBtn5, Edit1);

    SpeedButton1 = place(new QToolButton(Panel1), {376, 5, 33, 28});
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QPixmap glyph = loadPicture(QStringLiteral(":/pictures/floppy.png"));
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

    const auto child = [this](auto *&member, const char *name) {
        member = findChild<std::remove_reference_t<decltype(*member)> *>(QLatin1String(name));
        if (!member)
            throw std::logic_error(std::string("no control named ") + name);
    };
    child(RadioButton1, "RadioButton1");
    child(RadioButton2, "RadioButton2");
    child(RadioButton3, "RadioButton3");
    child(RadioButton4, "RadioButton4");
    child(RadioButton5, "RadioButton5");
    child(Image1, "Image1");
    child(Image2, "Image2");
    child(Image3, "Image3");
    child(Image4, "Image4");
    child(Image6, "Image6");
    child(BitBtn1, "BitBtn1");
    child(BitBtn2, "BitBtn2");
    child(BitBtn3, "BitBtn3");
    child(BitBtn4, "BitBtn4");
    child(BitBtn6, "BitBtn6");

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

QRadioButton *TForm1::selectorOf(Brand brand) const
{
    return findChild<QRadioButton *>(qs(conversion::brandEntry(brand).selector));
}

QLabel *TForm1::previewOf(Brand brand) const
{
    return findChild<QLabel *>(qs(conversion::brandEntry(brand).preview));
}

QPushButton *TForm1::actionOf(Brand brand) const
{
    return findChild<QPushButton *>(qs(conversion::brandEntry(brand).action));
}

void TForm1::showOnlyPreviewOf(Brand brand)
{
    for (const BrandEntry &entry : kBrandCatalogue) {
        QLabel *preview = previewOf(entry.brand);
        if (entry.brand != brand) {
            preview->hide();
            continue;
        }
        // Pictures are decoded when first shown, not at start-up.
        if (preview->pixmap().isNull())
            preview->setPixmap(loadPicture(QStringLiteral(":/pictures/") + qs(entry.picture)));
        preview->show();
    }
}

// The Open command: choose a file, read it, preselect Starsat on its
// fingerprint, and on recognition make it the conversion's target.
void TForm1::BitBtn5Click()
{
    const std::optional<QString> chosen =
        dialogs_.openFile(this, QStringLiteral("VORA Firmware"), QStringLiteral("*.bin"), lastChosenName_);
    if (!chosen)
        return;
    lastChosenName_ = *chosen;

    firmwareImage_.load(platform::nativePath(*chosen));
    if (conversion::StarsatFingerprint(firmwareImage_))
        selectorOf(Brand::Starsat)->setChecked(true);
    if (!conversion::IdentifyFirmware(firmwareImage_))
        return;

    dialogs_.information(this, kRecognizedMessage);
    Panel1->setEnabled(true);
    Edit1->setText(*chosen);
    recognizedFirmwarePath_ = platform::nativePath(*chosen);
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
    for (const BrandEntry &entry : kBrandCatalogue) {
        if (selectorOf(entry.brand)->isChecked()) {
            actionOf(entry.brand)->click();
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

namespace {
Brand brandOfControl(const QObject *control, const BrandEntry *(*lookup)(std::string_view))
{
    const QByteArray name = control->objectName().toUtf8();
    const BrandEntry *entry = lookup(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    if (!entry)
        throw std::logic_error("no brand for control " + name.toStdString());
    return entry->brand;
}
} // namespace

void TForm1::RadioButton1Click() { showOnlyPreviewOf(brandOfControl(RadioButton1, conversion::brandBySelector)); }
void TForm1::RadioButton2Click() { showOnlyPreviewOf(brandOfControl(RadioButton2, conversion::brandBySelector)); }
void TForm1::RadioButton3Click() { showOnlyPreviewOf(brandOfControl(RadioButton3, conversion::brandBySelector)); }
void TForm1::RadioButton4Click() { showOnlyPreviewOf(brandOfControl(RadioButton4, conversion::brandBySelector)); }
void TForm1::RadioButton5Click() { showOnlyPreviewOf(brandOfControl(RadioButton5, conversion::brandBySelector)); }

void TForm1::BitBtn1Click() { writeBrandBlockOf(brandOfControl(BitBtn1, conversion::brandByAction)); }
void TForm1::BitBtn2Click() { writeBrandBlockOf(brandOfControl(BitBtn2, conversion::brandByAction)); }
void TForm1::BitBtn3Click() { writeBrandBlockOf(brandOfControl(BitBtn3, conversion::brandByAction)); }
void TForm1::BitBtn4Click() { writeBrandBlockOf(brandOfControl(BitBtn4, conversion::brandByAction)); }
void TForm1::BitBtn6Click() { writeBrandBlockOf(brandOfControl(BitBtn6, conversion::brandByAction)); }
