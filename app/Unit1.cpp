#include "Unit1.h"

#include "Dialogs.h"
#include "Pictures.h"
#include "window/WindowLayout.h"
#include "window/WindowTexts.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>
#include <vector>

using conversion::Brand;
using conversion::BrandEntry;
using conversion::kBrandCatalogue;
using qtwindow::qtText;

namespace {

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

// The families that draw a typeface: its own where it is installed. Elsewhere
// "MS Sans Serif" is the system's default sans-serif face, the one the
// system gives for it too, and "Comic Sans MS" is Comic Neue, the free
// look-alike.
QStringList familiesOf(const window::Typeface &typeface)
{
    const QString named = qtText(typeface.family);
    const QString standIn = typeface.bold ? QStringLiteral("Comic Neue") : QFontInfo(QGuiApplication::font()).family();
    return installedFirst({named, standIn});
}

QFont fontOf(const window::Typeface &typeface, const QStringList &families)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(typeface.pixelHeight);
    font.setBold(typeface.bold);
    return font;
}

template <typename Widget> Widget *place(Widget *widget, const window::Place &at)
{
    widget->setGeometry(at.left, at.top, at.width, at.height);
    return widget;
}

// A file name as the engine takes it: UTF-8, with the system's separators.
std::string enginePath(const QString &name)
{
    return QDir::toNativeSeparators(name).toStdString();
}

// What a drag carries, as the model's drop rule reads it: each address a
// file of this computer or something else; nothing when it carries no address.
std::vector<window::DraggedItem> draggedItems(const QMimeData *data)
{
    std::vector<window::DraggedItem> items;
    if (!data || !data->hasUrls())
        return items;
    for (const QUrl &url : data->urls())
        items.push_back({url.isLocalFile() ? std::optional(enginePath(url.toLocalFile())) : std::nullopt});
    return items;
}

} // namespace

TForm1::TForm1(qtwindow::Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs), model_(*this), shown_(model_.state())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qtText(window::kWindowCaption));
    setFont(fontOf(window::kFormTypeface, familiesOf(window::kFormTypeface)));
    setBackgroundRole(QPalette::Button); // the button face
    setAutoFillBackground(true);
    const window::Place &form = window::kFormPlace;
    setGeometry(form.left, form.top, form.width, form.height);
    setFixedSize(form.width, form.height);
    setAcceptDrops(true);

    buildControls();
    connectHandlers();
    showPreviewOf(shown_.preview);
    // The other previews are read when their brand is first chosen.
    for (const BrandEntry &entry : kBrandCatalogue)
        if (entry.brand != shown_.preview)
            setPictureAside(qtText(entry.picture));
    banner_->start();
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    const QStringList captionFamilies = familiesOf(window::kSelectorTypeface);

    Edit1 = place(new QLineEdit(this), window::kPathBoxPlace);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(qtText(window::kPathBoxName));
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false); // a display only: never focused or edited

    BitBtn5 = place(new QPushButton(qtText(window::kOpenCaption), this), window::kOpenButtonPlace);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setFont(fontOf(window::kOpenButtonTypeface, captionFamilies));

    Panel1 = place(new QFrame(this), window::kPanelPlace);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(qtText(window::kBrandPanelName));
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

    // The hidden actions live in a window of their own that is never shown,
    // so that no screen reader finds them among the form's controls.
    auto *actions = new QWidget(this, Qt::Window);
    actions->setObjectName(QStringLiteral("hiddenActions"));
    actions->setFont(font()); // a window inherits no font of its parent's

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
        widget->setObjectName(qtText(name));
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
        auto *selector = place(new QRadioButton(qtText(entry.selectorCaption), Panel1), window::kSelectorPlaces[i]);
        bind(selectorMembers, entry.selector, selector);
        selector->setFont(fontOf(window::kSelectorTypeface, captionFamilies));
        selector->setChecked(entry.brand == shown_.checked);
        if (previous)
            setTabOrder(previous, selector);
        previous = selector;

        auto *preview = place(new QLabel(this), window::kPreviewPlace);
        bind(previewMembers, entry.preview, preview);
        preview->setAccessibleName(qtText(window::previewName(entry)));
        preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        preview->hide();

        // Never visible: raised by the change command only.
        auto *action = new QPushButton(qtText(entry.actionCaption), actions);
        bind(actionMembers, entry.action, action);
        action->setGeometry(-100, -100 - 30 * static_cast<int>(i), 75, 25);
        action->setFocusPolicy(Qt::NoFocus);
        action->hide();

        brands_[i] = {selector, preview, action};
    }
    setTabOrder(previous, BitBtn5);
    setTabOrder(BitBtn5, Edit1);

    SpeedButton1 = place(new QToolButton(Panel1), window::kChangeButtonPlace);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAccessibleName(qtText(window::kChangeButtonName));
    SpeedButton1->setToolTip(qtText(window::kChangeButtonTip));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QPixmap glyph = loadPicture(QStringLiteral("floppy"));
    QIcon icon;
    icon.addPixmap(glyph, QIcon::Normal);
    icon.addPixmap(glyph, QIcon::Disabled);
    SpeedButton1->setIcon(icon);
    SpeedButton1->setIconSize(QSize(window::kGlyphWidth, window::kGlyphHeight));

    Image5 = place(new QLabel(this), window::kBannerPlace);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setAccessibleName(qtText(window::kBannerName));
    Image5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    banner_ = new QMovie(QStringLiteral(":/pictures/banner.gif"), QByteArray(), this);
    Image5->setMovie(banner_);

    Panel1->setEnabled(shown_.panelEnabled);
    BitBtn5->setFocus();
}

void TForm1::connectHandlers()
{
    using Handler = void (TForm1::*)();
    // A selector's handler runs when it goes from unchecked to checked, by a
    // click or from code; clicking the checked one changes nothing.
    const auto onChecked = [this](QRadioButton *selector, Handler handler) {
        connect(selector, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    const auto onClick = [this](QAbstractButton *button, Handler handler) {
        connect(button, &QAbstractButton::clicked, this, handler);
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

void TForm1::BitBtn5Click() { model_.open(); }
void TForm1::SpeedButton1Click() { model_.change(); }

void TForm1::RadioButton1Click() { model_.selectorChecked(brandOfSelector(RadioButton1)); }
void TForm1::RadioButton2Click() { model_.selectorChecked(brandOfSelector(RadioButton2)); }
void TForm1::RadioButton3Click() { model_.selectorChecked(brandOfSelector(RadioButton3)); }
void TForm1::RadioButton4Click() { model_.selectorChecked(brandOfSelector(RadioButton4)); }
void TForm1::RadioButton5Click() { model_.selectorChecked(brandOfSelector(RadioButton5)); }

void TForm1::BitBtn1Click() { model_.brandAction(brandOfAction(BitBtn1)); }
void TForm1::BitBtn2Click() { model_.brandAction(brandOfAction(BitBtn2)); }
void TForm1::BitBtn3Click() { model_.brandAction(brandOfAction(BitBtn3)); }
void TForm1::BitBtn4Click() { model_.brandAction(brandOfAction(BitBtn4)); }
void TForm1::BitBtn6Click() { model_.brandAction(brandOfAction(BitBtn6)); }

// ---- Drawing what the model says.

void TForm1::showPreviewOf(Brand brand)
{
    for (std::size_t i = 0; i < kBrandCatalogue.size(); ++i) {
        QLabel *preview = brands_[i].preview;
        if (kBrandCatalogue[i].brand != brand) {
            preview->hide();
            continue;
        }
        // Pictures are decoded when first shown, not at start-up.
        if (preview->pixmap().isNull())
            preview->setPixmap(loadPicture(qtText(kBrandCatalogue[i].picture)));
        preview->show();
    }
}

void TForm1::showState(const window::WindowState &state)
{
    if (state.path != shown_.path)
        Edit1->setText(QString::fromStdString(state.path));
    if (state.panelEnabled != shown_.panelEnabled)
        Panel1->setEnabled(state.panelEnabled);
    if (state.checked != shown_.checked) {
        // Checked from code: the model has already run what checking it does.
        const QSignalBlocker quiet(selectorOf(state.checked));
        selectorOf(state.checked)->setChecked(true);
    }
    if (state.preview != shown_.preview)
        showPreviewOf(state.preview);
    shown_ = state;
}

std::optional<std::string> TForm1::chooseFile(const std::string &initialName)
{
    const std::optional<QString> chosen =
        dialogs_.openFile(this, qtText(window::kFirmwareFilterName), qtText(window::kFirmwareFilterPattern),
                          QString::fromStdString(initialName));
    if (!chosen)
        return std::nullopt;
    return enginePath(*chosen);
}

void TForm1::inform(const std::string &text) { dialogs_.information(this, QString::fromStdString(text)); }
window::Answer TForm1::confirm(const std::string &text) { return dialogs_.confirm(this, QString::fromStdString(text)); }
void TForm1::showError(const std::string &text) { dialogs_.error(this, QString::fromStdString(text)); }

// ---- Drops. Refusing the drag is what makes the system show the no-drop cursor.

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (window::WindowModel::droppableFile(draggedItems(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent *event)
{
    std::vector<window::DraggedItem> items = draggedItems(event->mimeData());
    if (!window::WindowModel::droppableFile(items)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop is over, so that the program the file came from
    // is not kept waiting while a message box is up.
    QMetaObject::invokeMethod(
        this, [this, items = std::move(items)] { model_.drop(items); }, Qt::QueuedConnection);
}
