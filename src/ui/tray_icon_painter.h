#pragma once
// The tray's looks: the status lamp drawn in code, in the colour the status
// card's lamp has for the state, with a small mark while a one-shot session
// runs (no image files), and the dark style of its menu.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

namespace ostrafen {

struct TrayLamp {
    // False until the first service state has been applied: the lamp's
    // built look (its grey, without the glow).
    bool answered = false;
    QString durum;
    // A one-shot session is running.
    bool tek_mark = false;
};

// Sizes the icon carries; trays pick the nearest.
inline const QList<int> TRAY_ICON_SIZES = {16, 22, 24, 32, 48, 64};

// The lamp's colour: the status lamp's colour of the state, txt_lo before
// the first answer and for a state the lamp does not know.
QColor tray_lamp_color(const TrayLamp& lamp);

// One square picture of `size` px, transparent around the lamp. The centre
// is always the lamp colour; the mark sits in the lower right corner.
QImage paint_tray_lamp(const TrayLamp& lamp, int size);

// Where the mark's centre lies in a picture of `size` px.
QPointF tray_mark_centre(int size);

QIcon tray_lamp_icon(const TrayLamp& lamp);

// The tray menu in the panel's dark colours.
QString tray_menu_style_sheet();

} // namespace ostrafen
