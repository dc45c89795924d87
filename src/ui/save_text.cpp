/*
 * Offers a dated name and a folder for a text, and writes the text through QSaveFile. The name
 * goes into suggested_save_path(), its result into the dialog, and the dialog's answer into
 * save_text_file(), which does not itself check for a cancelled, empty path.
 */
#include "ui/save_text.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

namespace ostrafen {

QString dated_file_name(const QString& stem, const QDateTime& when)
{
    return stem + when.toString(QStringLiteral("-yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".txt");
}

QString suggested_save_path(const QString& file_name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    return QDir::toNativeSeparators(QDir(dir).filePath(file_name));
}

bool save_text_file(const QString& path, const std::function<void(QIODevice&)>& write, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The callback returns nothing: a failed write is remembered by the QSaveFile and comes out as
    // a failed commit() below.
    write(file);
    // A write that failed on the way leaves the old file untouched.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString ask_save_path_dialog(QWidget* parent, const QString& title, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, METIN_DOSYASI_FILTRESI);
}

} // namespace ostrafen
