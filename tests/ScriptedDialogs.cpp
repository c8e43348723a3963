/*
 * Keeps a record, in `shown`, of every box the window would have opened, and hands each box to
 * `whileShown` as soon as it is recorded. confirm and openFile take their answers from the front
 * of their queues. When a queue is empty, the call adds one to `unexpected` and answers Cancel or
 * no file. The box is always recorded before its answer is taken, so a test can see a dialog that
 * it did not script. texts filters the record by kind.
 */
#include "ScriptedDialogs.h"

#include "window/WindowTexts.h"

namespace testwindow {

void ScriptedDialogs::record(const QString &kind, const QString &caption, const QString &text)
{
    shown.append({kind, caption, text});
    // The callback runs after the box is appended, so it can already find that box at the back of
    // `shown`.
    if (whileShown)
        whileShown(shown.back());
}

void ScriptedDialogs::information(QWidget *, const QString &caption, const QString &text)
{
    record(QStringLiteral("information"), caption, text);
}

window::Answer ScriptedDialogs::confirm(QWidget *, const QString &caption, const QString &text)
{
    record(QStringLiteral("confirm"), caption, text);
    if (confirmAnswers.empty()) {
        ++unexpected;
        return window::Answer::Cancel;
    }
    const window::Answer answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::error(QWidget *, const QString &text)
{
    // An error box is given no caption, so it is recorded under the application title, the caption
    // the real box carries.
    record(QStringLiteral("error"), qtwindow::qtText(window::kApplicationTitle), text);
}

std::optional<QString> ScriptedDialogs::openFile(QWidget *, const QString &filterName, const QString &pattern,
                                                 const QString &initialName)
{
    // An open dialog has no caption; its initial name stands as the recorded text.
    record(QStringLiteral("open"), QString(), initialName);
    lastFilterName = filterName;
    lastPattern = pattern;
    lastInitialName = initialName;
    if (openAnswers.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    // A queued nullopt stands for a dialog the user cancelled. It is used up like any other answer
    // and does not count as unexpected, unlike an empty queue.
    const bool accepted = openAnswers.front().has_value();
    const QString name = accepted ? *openAnswers.front() : QString();
    openAnswers.pop_front();
    if (!accepted)
        return std::nullopt;
    return name;
}

QStringList ScriptedDialogs::texts(const QString &kind) const
{
    QStringList result;
    for (const Shown &box : shown)
        if (box.kind == kind)
            result.append(box.text);
    return result;
}

} // namespace testwindow
