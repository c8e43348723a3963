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
class TForm1 : public QWidget, private window::WindowView, public window::FormHandlers {
    Q_OBJECT

public:
    // The window in `language`: its texts, and mirrored for a language
    // written right to left.
    explicit TForm1(qtwindow::Dialogs &dialogs, const window::Language &language = window::english(),
                    QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls, by their names.
    QFrame *Panel1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr, *RadioButton4 = nullptr,
                 *RadioButton5 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr, *Image6 = nullptr; // previews
    QLabel *Image5 = nullptr;                                                                             // banner
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr,
                *BitBtn6 = nullptr; // hidden per-brand actions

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
