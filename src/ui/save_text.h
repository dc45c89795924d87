#pragma once
// Saving a text the user asked for (the log, a problem report): the file
// name offered, the question where to save it, and the write itself, whole
// or not at all (QSaveFile), as UTF-8 with the platform's line ends.

#include <QDateTime>
#include <QString>

#include <functional>

class QIODevice;
class QWidget;

namespace ostrafen {

inline const QString METIN_DOSYASI_FILTRESI = QStringLiteral("Metin dosyası (*.txt)");

// Asks where to save: `suggested` is the path offered. Returns the chosen
// path, or an empty text when the user cancelled.
using AskSavePath = std::function<QString(QWidget* parent, const QString& title, const QString& suggested)>;

// "{stem}-2026-12-18_14-05-09.txt": sorts by time, and holds no character
// a Windows file name may not.
QString dated_file_name(const QString& stem, const QDateTime& when);

// `file_name` in the user's documents folder (the home folder without one).
QString suggested_save_path(const QString& file_name);

// Creates or replaces `path` with what `write` puts out, in text mode, so
// "\n" becomes the platform's line end. False, with the reason in `error`,
// when the file could not be written; an old file then stays as it was.
bool save_text_file(const QString& path, const std::function<void(QIODevice&)>& write, QString* error = nullptr);

// The dialog of the system (QFileDialog).
QString ask_save_path_dialog(QWidget* parent, const QString& title, const QString& suggested);

} // namespace ostrafen
