#pragma once

#include "window/Language.h"
#include "window/WindowView.h"

#include <QString>

#include <optional>

class QWidget;

namespace qtwindow {

// The modal windows of the Qt window, each as window::WindowView's function
// of the same purpose says (window/WindowView.h). The window shows them
// only through this interface, so that tests can script the answers instead
// of waiting on a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Each box with the caption its WindowView function names, in the window's language.
    virtual void information(QWidget *parent, const QString &caption, const QString &text) = 0; // WindowView::inform
    virtual window::Answer confirm(QWidget *parent, const QString &caption, const QString &text) = 0; // WindowView::confirm
    virtual void error(QWidget *parent, const QString &text) = 0; // WindowView::showError
    virtual std::optional<QString> openFile(QWidget *parent, const QString &filterName, const QString &pattern,
                                            const QString &initialName) = 0; // WindowView::chooseFile
};

// The real ones, shown with Qt's message boxes and file dialog.
class QtDialogs final : public Dialogs {
public:
    void information(QWidget *parent, const QString &caption, const QString &text) override;
    window::Answer confirm(QWidget *parent, const QString &caption, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    std::optional<QString> openFile(QWidget *parent, const QString &filterName, const QString &pattern,
                                    const QString &initialName) override;
};

// A text of the window's (UTF-8) as Qt shows it.
inline QString qtText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString qtText(window::Text text, const window::Language &language)
{
    return qtText(window::text(text, language));
}

} // namespace qtwindow
