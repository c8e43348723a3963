#pragma once

#include "app/Dialogs.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace testwindow {

// Dialogs for tests: answers come from queues filled beforehand, and every
// box that would have been shown is recorded. Nothing modal ever runs.
class ScriptedDialogs final : public qtwindow::Dialogs {
public:
    struct Shown {
        QString kind;    // "information", "confirm", "error" or "open"
        QString caption; // the caption the real box would carry
        QString text;
    };

    // What the next confirmation and the next file dialogs answer. An empty
    // queue answers Cancel and counts as an unexpected dialog.
    std::deque<window::Answer> confirmAnswers;
    std::deque<std::optional<QString>> openAnswers;

    QList<Shown> shown;
    int unexpected = 0;

    // Called as each box is shown, while its handler waits on it.
    std::function<void(const Shown &)> whileShown;

    // The open dialog's last filter and initial name.
    QString lastFilterName, lastPattern, lastInitialName;

    void information(QWidget *parent, const QString &caption, const QString &text) override;
    window::Answer confirm(QWidget *parent, const QString &caption, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    std::optional<QString> openFile(QWidget *parent, const QString &filterName, const QString &pattern,
                                    const QString &initialName) override;

    // The texts shown of one kind, in order.
    QStringList texts(const QString &kind) const;

private:
    void record(const QString &kind, const QString &caption, const QString &text);
};

} // namespace testwindow
