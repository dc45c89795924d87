/*
 * Loads the embedded Turkish catalogue and installs it; install() needs an existing
 * QCoreApplication, and a translator that fails to load or install is deleted and null returned.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>

namespace ostrafen {

QtTranslation::QtTranslation(QObject* parent)
    : QTranslator(parent)
{
    _loaded = load(QT_CEVIRI_KAYNAGI);
}

QtTranslation* QtTranslation::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto* translation = new QtTranslation(app);
    if (!translation->loaded() || !QCoreApplication::installTranslator(translation)) {
        delete translation;
        return nullptr;
    }
    return translation;
}

} // namespace ostrafen
