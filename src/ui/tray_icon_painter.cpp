/*
 * Draws the status lamp as a tray icon and styles the tray menu. All measures are fractions of the
 * picture size, so the icon gets a freshly drawn lamp for each listed size instead of one scaled
 * picture.
 */
#include "ui/tray_icon_painter.h"

#include "ui/kit/palette.h"
#include "ui/kit/status_led.h"

#include <QPainter>
#include <QPixmap>

namespace ostrafen {

QColor tray_lamp_color(const TrayLamp& lamp)
{
    if (!lamp.answered)
        return C::txt_lo;
    const auto it = StatusLED::STATUS_COLORS.find(lamp.durum);
    return it != StatusLED::STATUS_COLORS.end() ? it->second : C::txt_lo;
}

QPointF tray_mark_centre(int size)
{
    // 0.78 plus the dark ring's radius of 0.22 makes 1.00, so the ring just touches the right and
    // lower edges without being cut.
    return QPointF(size * 0.78, size * 0.78);
}

QImage paint_tray_lamp(const TrayLamp& lamp, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor color = tray_lamp_color(lamp);
    const QPointF centre(size / 2.0, size / 2.0);

    // As on the card: a glow around the lamp once a state is known.
    if (lamp.answered) {
        QColor glow = color;
        glow.setAlpha(90);
        p.setBrush(glow);
        p.drawEllipse(centre, size * 0.48, size * 0.48);
    }
    p.setBrush(color);
    p.drawEllipse(centre, size * 0.34, size * 0.34);

    if (lamp.tek_mark) {
        // A dark ring keeps the mark apart from an amber lamp.
        const QPointF at = tray_mark_centre(size);
        p.setBrush(C::bg0);
        // The ring ends about 0.18 of the size away from the picture's centre, which therefore
        // keeps the lamp colour.
        p.drawEllipse(at, size * 0.22, size * 0.22);
        p.setBrush(C::amber);
        p.drawEllipse(at, size * 0.15, size * 0.15);
    }
    return img;
}

QIcon tray_lamp_icon(const TrayLamp& lamp)
{
    QIcon icon;
    for (int size : TRAY_ICON_SIZES)
        icon.addPixmap(QPixmap::fromImage(paint_tray_lamp(lamp, size)));
    return icon;
}

QString tray_menu_style_sheet()
{
    using C::css;
    // %3 stands twice, so the border and the separator share one colour.
    return QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 4px 0; }"
                          "QMenu::item { padding: 5px 22px 5px 26px; }"
                          "QMenu::item:selected { background: %4; color: %5; }"
                          "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }")
        .arg(css(C::bg2), css(C::txt_hi), css(C::border2), css(C::cyan_dark), css(C::cyan));
}

} // namespace ostrafen
