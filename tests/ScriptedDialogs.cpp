#include "ScriptedDialogs.h"

namespace testwindow {

void ScriptedDialogs::record(const QString &kind, const QString &caption, const QString &text)
{
    shown.append({kind, caption, text});
    if (whileShown)
        whileShown(shown.back());
}

void ScriptedDialogs::information(QWidget *, const QString &text)
{
    record(QStringLiteral("information"), QStringLiteral("Information"), text);
}

platform::Answer ScriptedDialogs::confirm(QWidget *, const QString &text)
{
    record(QStringLiteral("confirm"), QStringLiteral("Confirm"), text);
    if (confirmAnswers.empty()) {
        ++unexpected;
        return platform::Answer::Cancel;
    }
    const platform::Answer answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::error(QWidget *, const QString &text)
{
    record(QStringLiteral("error"), QString::fromLatin1(platform::kApplicationTitle), text);
}

std::optional<QString> ScriptedDialogs::openFile(QWidget *, const QString &filterName, const QString &pattern,
                                                 const QString &initialName)
{
    record(QStringLiteral("open"), QString(), initialName);
    lastFilterName = filterName;
    lastPattern = pattern;
    lastInitialName = initialName;
    if (openAnswers.empty()) {
        ++unexpected;
        return std::nullopt;
    }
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
