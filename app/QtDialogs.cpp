#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qtwindow {

using window::Answer;

void QtDialogs::information(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

Answer QtDialogs::confirm(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Esc and the close box both land on Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QtDialogs::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, qtText(window::kApplicationTitle), text, QMessageBox::Ok);
}

std::optional<QString> QtDialogs::openFile(QWidget *parent, const QString &filterName, const QString &pattern,
                                           const QString &initialName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile: a typed name that does not exist is handed back, so that the
    // open that follows can say why it fails.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filterName + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    // The filter reads as its name alone; the pattern still selects the files.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace qtwindow
