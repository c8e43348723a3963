#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform {

// The application's title: the error box's caption.
inline constexpr const char kApplicationTitle[] = "Vora_gui v2";

enum class Answer { Yes, No, Cancel };

// The modal windows a handler may show. The window talks to them only through
// this interface, so tests can script the answers instead of waiting on a
// modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Information box: caption "Information", one OK button.
    virtual void information(QWidget *parent, const QString &text) = 0;

    // Confirmation box: caption "Confirm", Yes, No and Cancel. Enter answers
    // Yes; Esc and closing the box answer Cancel.
    virtual Answer confirm(QWidget *parent, const QString &text) = 0;

    // The standard error box: caption kApplicationTitle, an error icon, and
    // the text as errorBoxText() shapes it.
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
    Answer confirm(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    std::optional<QString> openFile(QWidget *parent, const QString &filterName, const QString &pattern,
                                    const QString &initialName) override;
};

} // namespace platform
