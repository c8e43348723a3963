#pragma once

#include "Dialogs.h"

#include "window/FormHandlers.h"
#include "window/WindowControls.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QToolButton;

// The one window, drawn with Qt: the path box, the Open button, the brand
// panel with its five selectors and the change button, the stacked previews
// and the banner, built from the window's control table
// (window/WindowControls.h). A view of the window model: its event handlers
// (window/FormHandlers.h) hand each event to the model, which decides, and
// the window draws the state the model gives it.
// The Qt class that draws each kind of control.
template <window::ControlKind> struct QtWidgetOf;
template <> struct QtWidgetOf<window::ControlKind::Panel> { using type = QFrame; };
template <> struct QtWidgetOf<window::ControlKind::Selector> { using type = QRadioButton; };
template <> struct QtWidgetOf<window::ControlKind::ToolButton> { using type = QToolButton; };
template <> struct QtWidgetOf<window::ControlKind::PushButton> { using type = QPushButton; };
template <> struct QtWidgetOf<window::ControlKind::PathBox> { using type = QLineEdit; };
template <> struct QtWidgetOf<window::ControlKind::Preview> { using type = QLabel; };
template <> struct QtWidgetOf<window::ControlKind::Banner> { using type = QLabel; };
template <> struct QtWidgetOf<window::ControlKind::Action> { using type = QPushButton; };

class TForm1 : public QWidget, private window::WindowView, public window::FormHandlers {
    Q_OBJECT

public:
    // The window in `language`: its texts, and mirrored for a language
    // written right to left.
    explicit TForm1(qtwindow::Dialogs &dialogs, const window::Language &language = window::english(),
                    QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls, by their names (Panel1, RadioButton1, BitBtn5...), each
    // of its kind's class.
#define VORA_QT_CONTROL(name, kind, ...) QtWidgetOf<window::ControlKind::kind>::type *name = nullptr;
    VORA_WINDOW_CONTROLS(VORA_QT_CONTROL)
#undef VORA_QT_CONTROL

    // The selector that stands for a brand.
    QRadioButton *selectorOf(conversion::Brand brand) const;

    // The names the program was given (a file manager's "Open with"): handed
    // to the window model once the event loop runs, after show(), so that a
    // box has its owner on the screen.
    void openNamedFiles(const QStringList &names);

protected:
    // A drag is taken or refused as the model's drop rule says.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    QWidget *control(window::Control control) const { return controls_[window::indexOf(control)]; }
    QString words(window::Text text) const { return qtwindow::qtText(text, language_); }
    void showPreviewOf(conversion::Brand brand);

    // window::WindowView
    void showState(const window::WindowState &state) override;
    std::optional<std::string> chooseFile(const std::string &initialName) override;
    void inform(const std::string &text) override;
    window::Answer confirm(const std::string &text) override;
    void showError(const std::string &text) override;

    // Every control, by its index in the control table.
    std::array<QWidget *, window::kControlCount> controls_{};
    qtwindow::Dialogs &dialogs_;
    const window::Language &language_;
    // What the controls show now: a new state redraws only what differs.
    window::WindowState shown_;
};
