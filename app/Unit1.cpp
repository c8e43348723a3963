#include "Unit1.h"

#include "Pictures.h"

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

#include <type_traits>
#include <utility>
#include <vector>

using conversion::Brand;
using qtwindow::qtText;
using window::Control;
using window::ControlEntry;
using window::ControlKind;

namespace {

// The first of `families` that is installed, alone; all of them when none
// is. A family asked for by its installed name is loaded at once, where a
// missing one, or any family named after it, sends the system through all
// its fonts for stand-ins.
QStringList installedFirst(const QStringList &families, const QStringList &installed)
{
    for (const QString &family : families)
        if (installed.contains(family, Qt::CaseInsensitive))
            return {family};
    return families;
}

// The font that draws a typeface: its own family where it is installed.
// Elsewhere "MS Sans Serif" is the system's default sans-serif face, the
// one the system gives for it too, and "Comic Sans MS" is Comic Neue, the
// free look-alike.
QFont fontOf(const window::Typeface &typeface, const QStringList &installed)
{
    const QString named = qtText(typeface.family);
    const QString standIn = typeface.bold ? QStringLiteral("Comic Neue") : QFontInfo(QGuiApplication::font()).family();
    QFont font;
    font.setFamilies(installedFirst({named, standIn}, installed));
    font.setPixelSize(typeface.pixelHeight);
    font.setBold(typeface.bold);
    return font;
}

// The fonts of the window's typefaces, by window::Face.
std::array<QFont, window::kTypefaces.size()> windowFonts()
{
    const QStringList installed = QFontDatabase::families();
    std::array<QFont, window::kTypefaces.size()> fonts;
    for (std::size_t face = 0; face < fonts.size(); ++face)
        fonts[face] = fontOf(window::kTypefaces[face], installed);
    return fonts;
}

QFont fontOf(window::Face face, const std::array<QFont, window::kTypefaces.size()> &fonts)
{
    return fonts[static_cast<std::size_t>(face)];
}

// Each kind of control, set up as its kind is drawn and behaves.
void setUp(QFrame *panel, const ControlEntry &)
{
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    // Disabled, the panel's controls ignore the mouse and the keyboard but are
    // drawn as usual: the disabled colours are the active ones.
    QPalette palette = panel->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    panel->setPalette(palette);
}

void setUp(QLineEdit *pathBox, const ControlEntry &)
{
    pathBox->setReadOnly(true);
    pathBox->setEnabled(false); // a display only: never focused or edited
    // A path reads left to right, in a mirrored window too.
    pathBox->setLayoutDirection(Qt::LeftToRight);
}

void setUp(QRadioButton *, const ControlEntry &) {}

void setUp(QToolButton *button, const ControlEntry &entry)
{
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Both densities: the icon draws the one the screen under it takes.
    QIcon icon;
    for (qreal ratio : {1, 2}) {
        const QPixmap glyph = loadPicture(qtText(entry.picture), ratio);
        icon.addPixmap(glyph, QIcon::Normal);
        icon.addPixmap(glyph, QIcon::Disabled);
    }
    button->setIcon(icon);
    button->setIconSize(QSize(window::kGlyphWidth, window::kGlyphHeight));
}

void setUp(QPushButton *button, const ControlEntry &entry)
{
    if (entry.kind == ControlKind::Action) {
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
    }
}

// A preview is shown, and its picture read, when its brand is checked
// (TForm1::showPreviewOf); the banner plays from the start.
void setUp(QLabel *box, const ControlEntry &entry)
{
    // At the top left in a mirrored window too: the pictures are not mirrored.
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute);
    // The frames of an "@2x" animation are read with a device pixel ratio of 2.
    if (entry.kind == ControlKind::Banner)
        box->setMovie(new QMovie(animationResource(pictureFor(qtText(entry.picture), box->devicePixelRatio())),
                                 QByteArray(), box));
    else
        box->hide();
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

TForm1::TForm1(qtwindow::Dialogs &dialogs, const window::Language &language, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FormHandlers(static_cast<window::WindowView &>(*this), language), dialogs_(dialogs), language_(language),
      shown_(model_.state())
{
    setObjectName(QStringLiteral("Form1"));
    // Mirrored for a language written right to left: the controls' own
    // drawing (a selector's caption left of its button) follows this; their
    // places are mirrored by the table (window::placeOf).
    setLayoutDirection(language.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(words(window::Text::WindowCaption));
    setBackgroundRole(QPalette::Button); // the button face
    setAutoFillBackground(true);
    const window::Place &form = window::kFormPlace;
    setGeometry(form.left, form.top, form.width, form.height);
    setFixedSize(form.width, form.height);
    setAcceptDrops(true);

    buildControls();
    connectHandlers();
    showPreviewOf(shown_.checked);
    // The other previews are read when their brand is first chosen.
    for (const window::BrandControls &brand : window::kBrandControls)
        if (brand.brand != shown_.checked)
            setPictureAside(pictureFor(qtText(window::controlEntry(brand.preview).picture), devicePixelRatio()));
    Image5->movie()->start();
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    const auto fonts = windowFonts();
    setFont(fontOf(window::Face::Form, fonts));
    // The hidden actions live in a window of their own that is never shown,
    // so that no screen reader finds them among the form's controls.
    auto *actions = new QWidget(this, Qt::Window);
    actions->setObjectName(QStringLiteral("hiddenActions"));
    actions->setFont(font()); // a window inherits no font of its parent's

    // Each control of the table, by index, of the class of the member that
    // bears its name.
    window::forEachControl(*this, [&](Control id, auto *&member) {
        using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        const ControlEntry &entry = window::controlEntry(id);
        QWidget *parent = entry.kind == ControlKind::Action ? actions
                          : entry.inPanel                   ? static_cast<QWidget *>(Panel1)
                                                            : this;
        auto *widget = new Widget(parent);
        member = widget;
        controls_[window::indexOf(id)] = widget;
        widget->setObjectName(qtText(entry.name));
        const window::Place place = window::placeOf(entry, language_.rightToLeft);
        widget->setGeometry(place.left, place.top, place.width, place.height);
        if (entry.accessibleName != window::Text::None)
            widget->setAccessibleName(words(entry.accessibleName));
        if constexpr (std::is_base_of_v<QAbstractButton, Widget>)
            widget->setText(words(entry.caption));
        if (entry.face)
            widget->setFont(fontOf(*entry.face, fonts));
        if (entry.tip != window::Text::None)
            widget->setToolTip(words(entry.tip));
        setUp(widget, entry);
    });
    selectorOf(shown_.checked)->setChecked(true);

    // The tab order is the table's: the selectors, the Open button, the path box.
    QWidget *previous = nullptr;
    for (const ControlEntry &entry : window::kControls) {
        if (!window::inTabOrder(entry.kind))
            continue;
        if (previous)
            setTabOrder(previous, control(entry.control));
        previous = control(entry.control);
    }

    Panel1->setEnabled(shown_.panelEnabled);
    control(window::kStartFocus)->setFocus();
}

// Each control's signal runs its handler, by the control's place in the table.
void TForm1::connectHandlers()
{
    for (const ControlEntry &entry : window::kControls) {
        const Control id = entry.control;
        auto *button = qobject_cast<QAbstractButton *>(control(id));
        if (!button)
            continue;
        if (entry.kind == ControlKind::Selector)
            // A selector's handler runs when it goes from unchecked to checked,
            // by a click or from code; clicking the checked one changes nothing.
            connect(button, &QAbstractButton::toggled, this, [this, id](bool checked) {
                if (checked)
                    click(id);
            });
        else
            connect(button, &QAbstractButton::clicked, this, [this, id] { click(id); });
    }
}

QRadioButton *TForm1::selectorOf(Brand brand) const
{
    return static_cast<QRadioButton *>(control(window::brandControls(brand).selector));
}

// ---- Drawing what the model says.

void TForm1::showPreviewOf(Brand brand)
{
    for (const window::BrandControls &controls : window::kBrandControls) {
        auto *preview = static_cast<QLabel *>(control(controls.preview));
        if (controls.brand != brand) {
            preview->hide();
            continue;
        }
        // Pictures are decoded when first shown, not at start-up.
        if (preview->pixmap().isNull())
            preview->setPixmap(loadPicture(qtText(window::controlEntry(controls.preview).picture), devicePixelRatio()));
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
        showPreviewOf(state.checked);
    }
    shown_ = state;
}

std::optional<std::string> TForm1::chooseFile(const std::string &initialName)
{
    const std::optional<QString> chosen =
        dialogs_.openFile(this, words(window::Text::FirmwareFilterName), qtText(window::kFirmwareFilterPattern),
                          QString::fromStdString(initialName));
    if (!chosen)
        return std::nullopt;
    return enginePath(*chosen);
}

void TForm1::inform(const std::string &text)
{
    dialogs_.information(this, words(window::Text::InformationCaption), QString::fromStdString(text));
}

window::Answer TForm1::confirm(const std::string &text)
{
    return dialogs_.confirm(this, words(window::Text::ConfirmCaption), QString::fromStdString(text));
}

void TForm1::showError(const std::string &text) { dialogs_.error(this, QString::fromStdString(text)); }

void TForm1::openNamedFiles(const QStringList &names)
{
    std::vector<std::string> files;
    for (const QString &name : names)
        files.push_back(enginePath(name));
    QMetaObject::invokeMethod(
        this, [this, files = std::move(files)] { model_.openNamedFiles(files); }, Qt::QueuedConnection);
}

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
