/*
 * Makes the panel's fonts from a family, a pixel size and a weight, each with a list of fallback
 * faces for machines that lack the family or some of its glyphs.
 */
#include "ui/fonts.h"

namespace ostrafen {

namespace {
const QStringList SYMBOL_FACES = {
    QStringLiteral("Symbola"),
    QStringLiteral("Noto Sans Symbols2"),
    QStringLiteral("Noto Sans Symbols"),
};
} // namespace

// Text faces come before the symbol faces, so a symbol font is reached only for glyphs the text
// faces lack. Any family other than FONT_MONO gets the sans-serif list.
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

QFont make_font(const QString& family, int px, bool bold)
{
    QFont f(family);
    f.setFamilies(QStringList{family} + font_fallbacks(family));
    f.setPixelSize(px);
    f.setBold(bold);
    // The hint steers Qt's choice when none of the listed families is installed.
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
