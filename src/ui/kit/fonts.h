#pragma once
// The two font families of the panel. Sizes are pixel sizes: the panel runs
// at one pixel per point whatever the screen's resolution, so a size of 10
// is a 10 px font everywhere.

#include <QFont>
#include <QString>
#include <QStringList>

namespace ostrafen {

inline const QString FONT = QStringLiteral("Segoe UI");
inline const QString FONT_MONO = QStringLiteral("Cascadia Code");

// Faces tried after the family itself, in order: a look-alike of the same
// kind first, then faces that carry the symbols the panel draws (arrows,
// geometric shapes, dingbats, the shield).
QStringList font_fallbacks(const QString& family);

// The faces of `wanted` found in `installed` (case aside), in order; the
// first of `wanted` alone when none is, so that Qt picks its own stand-in.
QStringList installed_faces(const QStringList& wanted, const QStringList& installed);

// `family` at `px` pixels, bold or regular, with its fallbacks: those of
// them that this machine has.
QFont make_font(const QString& family, int px, bool bold = false);

// Shorthands for FONT and FONT_MONO.
QFont ui_font(int px, bool bold = false);
QFont mono_font(int px, bool bold = false);

} // namespace ostrafen
