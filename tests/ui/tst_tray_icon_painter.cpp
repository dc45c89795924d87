// The tray lamp drawn in code: the status lamp's colour for every state and
// before the first answer, the glow that tells the two greys apart, and the
// one-shot mark in its corner, at the sizes trays use.
#include "ui/kit/palette.h"
#include "ui/tray_icon_painter.h"

#include <QTest>

using namespace ostrafen;

Q_DECLARE_METATYPE(ostrafen::TrayLamp)

namespace {

QColor pixel(const QImage& img, QPointF at)
{
    return QColor::fromRgba(img.pixel(int(at.x()), int(at.y())));
}

QColor centre(const QImage& img)
{
    return pixel(img, QPointF(img.width() / 2, img.height() / 2));
}

// A point in the glow ring, between the lamp's edge and the picture's.
QPointF in_glow(int size)
{
    return QPointF(size / 2.0, size * 0.09);
}

} // namespace

class TestTrayIconPainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lamp_colour_data()
    {
        QTest::addColumn<TrayLamp>("lamp");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("glow");
        QTest::newRow("before the first answer") << TrayLamp{false, QString(), false} << C::txt_lo << false;
        // The state field is not looked at before the first answer.
        QTest::newRow("before the first answer, state set")
            << TrayLamp{false, QStringLiteral("running"), false} << C::txt_lo << false;
        QTest::newRow("running") << TrayLamp{true, QStringLiteral("running"), false} << C::green << true;
        QTest::newRow("stopped") << TrayLamp{true, QStringLiteral("stopped"), false} << C::red << true;
        QTest::newRow("starting") << TrayLamp{true, QStringLiteral("starting"), false} << C::amber << true;
        QTest::newRow("stopping") << TrayLamp{true, QStringLiteral("stopping"), false} << C::amber << true;
        QTest::newRow("not_installed") << TrayLamp{true, QStringLiteral("not_installed"), false} << C::txt_lo
                                       << true;
        QTest::newRow("unknown") << TrayLamp{true, QStringLiteral("unknown"), false} << C::txt_lo << true;
        QTest::newRow("outside the vocabulary") << TrayLamp{true, QStringLiteral("RUNNING"), false} << C::txt_lo
                                                << true;
        QTest::newRow("running, one-shot on") << TrayLamp{true, QStringLiteral("running"), true} << C::green
                                              << true;
        QTest::newRow("starting, one-shot on") << TrayLamp{true, QStringLiteral("starting"), true} << C::amber
                                               << true;
    }
    void lamp_colour()
    {
        QFETCH(TrayLamp, lamp);
        QFETCH(QColor, color);
        QFETCH(bool, glow);
        QCOMPARE(tray_lamp_color(lamp), color);
        for (int size : TRAY_ICON_SIZES) {
            const QImage img = paint_tray_lamp(lamp, size);
            QCOMPARE(img.size(), QSize(size, size));
            QCOMPARE(centre(img), color);
            // Corners stay transparent, so the tray's own background shows.
            QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
            const QColor ring = pixel(img, in_glow(size));
            if (glow) {
                QVERIFY2(ring.alpha() > 0 && ring.alpha() < 255, qPrintable(QString::number(ring.alpha())));
                QVERIFY(qAbs(QColor(ring.red(), ring.green(), ring.blue()).hue() - color.hue()) <= 4);
            } else {
                QCOMPARE(ring.alpha(), 0);
            }
        }
    }

    void one_shot_mark_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("running") << QStringLiteral("running");
        QTest::newRow("starting (amber lamp)") << QStringLiteral("starting");
        QTest::newRow("not_installed") << QStringLiteral("not_installed");
    }
    void one_shot_mark()
    {
        QFETCH(QString, state);
        for (int size : TRAY_ICON_SIZES) {
            const QPointF at = tray_mark_centre(size);
            const QImage with = paint_tray_lamp(TrayLamp{true, state, true}, size);
            const QImage without = paint_tray_lamp(TrayLamp{true, state, false}, size);
            QCOMPARE(pixel(with, at), C::amber);
            QVERIFY(pixel(without, at) != C::amber);
            // The dark ring around the mark sets it off even on an amber lamp
            // (at 16 px it is one pixel wide and blends a little).
            const QPointF ring(at.x() - size * 0.185, at.y());
            const QColor dark = pixel(with, ring);
            QVERIFY2(qGray(dark.rgb()) < 40, qPrintable(dark.name()));
        }
    }

    void icon_carries_every_size()
    {
        const QIcon icon = tray_lamp_icon(TrayLamp{true, QStringLiteral("running"), false});
        QList<QSize> want;
        for (int size : TRAY_ICON_SIZES)
            want << QSize(size, size);
        QCOMPARE(icon.availableSizes(), want);
        QCOMPARE(centre(icon.pixmap(QSize(22, 22)).toImage()), C::green);
    }
};

QTEST_MAIN(TestTrayIconPainter)
#include "tst_tray_icon_painter.moc"
