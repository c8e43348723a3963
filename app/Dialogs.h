#pragma once

#include "window/WindowView.h"

#include <QString>

#include <optional>

class QWidget;

namespace qtwindow {

// The modal windows of the Qt window. It shows them only through this
// interface, so that tests can script the answers instead of waiting on a
// modal loop. The captions are the window's texts (window/WindowTexts.h).
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Information box: caption "Information", one OK button.
    virtual void information(QWidget *parent, const QString &text) = 0;

    // Confirmation box: caption "Confirm", Yes, No and Cancel. Enter answers
    // Yes; Esc and closing the box answer Cancel.
    virtual window::Answer confirm(QWidget *parent, const QString &text) = 0;

    // The standard error box: caption the application's title, an error
    // icon, and the text as it stands.
    virtual void error(QWidget *parent, const QString &text) = 0;

    // The file-open dialog with one filter; a name that does not exist is
    // accepted. Empty when the user cancels.
    virtual std::optional<QString> openFile(QWidget *parent, const QString &filterName,
                                            const QString &pattern, const QString &initialName) = 0;
};

// The real ones, shown with Qt's message boxes and file dialog.
class QtDialogs final : public Dialogs {
public:
    void information(QWidget *parent, const QString &text) override;
    window::Answer confirm(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    std::optional<QString> openFile(QWidget *parent, const QString &filterName, const QString &pattern,
                                    const QString &initialName) override;
};

// A text of the window's (UTF-8) as Qt shows it.
inline QString qtText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace qtwindow
