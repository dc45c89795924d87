#include "ui/kit/fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace ostrafen {

namespace {
const QStringList SYMBOL_FACES = {
    QStringLiteral("Symbola"),
    QStringLiteral("Noto Sans Symbols2"),
    QStringLiteral("Noto Sans Symbols"),
};
} // namespace

QStringList font_fallbacks(const QString& family)
{
    QStringList faces;
    if (family == FONT_MONO) {
        // Monospace first so log columns stay aligned on machines without
        // Cascadia Code.
        faces << QStringLiteral("Consolas") << QStringLiteral("DejaVu Sans Mono")
              << QStringLiteral("Noto Sans Mono");
    } else {
        faces << QStringLiteral("DejaVu Sans") << QStringLiteral("Noto Sans");
    }
    faces << SYMBOL_FACES;
    return faces;
}

QStringList installed_faces(const QStringList& wanted, const QStringList& installed)
{
    QStringList faces;
    for (const QString& face : wanted)
        if (installed.contains(face, Qt::CaseInsensitive))
            faces << face;
    if (faces.isEmpty() && !wanted.isEmpty())
        faces << wanted.first();
    return faces;
}

QFont make_font(const QString& family, int px, bool bold)
{
    // A face the machine lacks is not merely skipped: for every size and
    // weight Qt asks the system for a whole list of stand-ins, a large part
    // of the window's start-up. So only the faces that are here are named.
    // Fonts are made on the UI thread only.
    static QHash<QString, QStringList> faces_of;
    auto it = faces_of.constFind(family);
    if (it == faces_of.cend())
        it = faces_of.insert(family, installed_faces(QStringList{family} + font_fallbacks(family),
                                                     QFontDatabase::families()));
    QFont f(it->first());
    f.setFamilies(*it);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleHint(family == FONT_MONO ? QFont::Monospace : QFont::SansSerif);
    return f;
}

QFont ui_font(int px, bool bold)
{
    return make_font(FONT, px, bold);
}

QFont mono_font(int px, bool bold)
{
    return make_font(FONT_MONO, px, bold);
}

} // namespace ostrafen
