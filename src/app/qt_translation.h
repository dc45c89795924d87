#pragma once
// Qt's own texts in Turkish: the standard buttons of message boxes ("Evet",
// "Hayır", "Tamam") and the context menus of line edits and spin boxes.
// The catalogue is Qt's qtbase_tr.qm, built into the program as a resource,
// so the Windows package needs no translations folder beside it.

#include <QString>
#include <QTranslator>

namespace ostrafen {

inline const QString QT_CEVIRI_KAYNAGI = QStringLiteral(":/translations/qtbase_tr.qm");

class QtTranslation : public QTranslator {
    Q_OBJECT
public:
    // Reads the built-in catalogue; `loaded()` says whether it could.
    explicit QtTranslation(QObject* parent = nullptr);

    bool loaded() const { return _loaded; }

    // Installs Qt's Turkish texts into the running application, which owns
    // the translator from then on; returns null when the catalogue is missing.
    static QtTranslation* install();

private:
    bool _loaded = false;
};

} // namespace ostrafen
