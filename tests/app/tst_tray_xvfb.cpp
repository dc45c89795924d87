// The tray against a real tray host: a private Xvfb display with `trayer`
// (a small standalone system tray), the window on the xcb platform, and real
// clicks through xdotool. Shows that the lamp really appears in the host,
// that a left click brings a minimized window back and that a right click
// opens the menu. Skips when Xvfb, trayer or xdotool is missing. With
// OSTRAFEN_TRAY_SHOT=path.png it saves a picture of the tray and its menu.
#include "cards_fixture.h"

#include "app/tray_controller.h"
#include "app/tray_surface.h"
#include "engine/engine_script.h"
#include "ui/kit/palette.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QAction>

#include <cstdio>
#include <cstdlib>

// Sanitizer builds skip (see private_display.h): the tray's logic runs under
// the sanitizers in the offscreen tests; this test runs in the plain suite.
#include "private_display.h"

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

// The display and its tray host, started before the application so that
// it can open on them; ended by the destructor.
struct TrayHost {
    xdisplay::PrivateDisplay x{"1024x768x24", {"trayer", "xdotool"}};
    QString why_not = x.why_not; // empty when everything runs
    pid_t trayer = -1;

    TrayHost()
    {
        if (!why_not.isEmpty())
            return;
        // No session bus: Qt takes the X11 tray protocol that trayer speaks.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        trayer = xdisplay::spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32", "--margin", "60",
                                  "--tint", "0x0F1520", "--transparent", "true", "--alpha", "0", "--SetDockType", "false"});
        if (trayer < 0)
            why_not = QStringLiteral("trayer did not start");
    }

    ~TrayHost() { xdisplay::end(trayer); }
};

TrayHost* host = nullptr;

// The tray icon's own window, drawn by Qt inside the host.
QWidget* tray_icon_widget()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("QSystemTrayIconSys") && w->isVisible())
            return w;
    }
    return nullptr;
}

QPoint icon_centre()
{
    QWidget* w = tray_icon_widget();
    return w ? w->mapToGlobal(w->rect().center()) : QPoint();
}

QColor screen_pixel(const QPoint& at)
{
    return QApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

bool click(const QPoint& at, int button)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QString::number(button)});
}

// The service is running from the first query on.
struct Window : CardsFixture {
    Window()
        : CardsFixture(false, [this](AppServices& s) {
            s.tray = &system_tray_surface;
            sim.install(QStringLiteral("Ostrafen"), QStringLiteral("RUNNING"));
        })
    {
        wait_startup();
        QTRY_COMPARE(app->_service_status, QStringLiteral("running"));
    }
};

} // namespace

class TestTrayXvfb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!host || !host->why_not.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no real tray here: ") + (host ? host->why_not : QString())));
        // The host takes a moment to claim the tray.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);
    }

    void lamp_appears_and_a_click_restores_the_window()
    {
        Window f;
        QVERIFY(f.app->_tray);
        QTRY_VERIFY_WITH_TIMEOUT(tray_icon_widget() != nullptr, 20000);

        f.root.showMinimized();
        QTRY_VERIFY(!f.root.isVisible());
        // What is on the screen at the icon's middle: the lamp, green for a
        // running service.
        QTRY_COMPARE_WITH_TIMEOUT(screen_pixel(icon_centre()), C::green, 10000);

        QVERIFY(click(icon_centre(), 1));
        QTRY_VERIFY_WITH_TIMEOUT(f.root.isVisible(), 10000);
        QVERIFY(!f.root.isMinimized());
    }

    void right_click_opens_the_menu()
    {
        Window f;
        QTRY_VERIFY_WITH_TIMEOUT(tray_icon_widget() != nullptr, 20000);
        // A one-shot session adds its mark to the lamp. It cannot start
        // beside a running service, so it starts while the panel last saw
        // the service stopped, and the service runs again afterwards.
        enginetest::write_engine(f.base(), QStringLiteral("x86_64"), {});
        f.app->_apply_status(QStringLiteral("stopped"));
        f.app->_tek_baslat();
        QTRY_VERIFY(f.app->_tek_running());
        f.app->_apply_status(QStringLiteral("running"));
        f.root.hide();
        QMenu* menu = f.app->_tray->menu();
        // At the icon's lower edge: the menu opens where the pointer is and
        // so leaves the whole lamp in view.
        QVERIFY(click(icon_centre() + QPoint(0, tray_icon_widget()->height() / 2 - 1), 3));
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Paneli Göster"));
        QCOMPARE(menu->actions().at(2)->text(), QStringLiteral("Servisi Durdur"));
        QCOMPARE(menu->actions().at(3)->text(), QStringLiteral("Tek Seferlik: Çalışıyor — Durdur"));

        const QByteArray shot = qgetenv("OSTRAFEN_TRAY_SHOT");
        if (!shot.isEmpty()) {
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QRect icon(icon_centre() - QPoint(16, 16), QSize(32, 32));
            const QRect area = menu->geometry().united(icon).adjusted(-40, -8, 24, 24).intersected(
                QApplication::primaryScreen()->geometry());
            QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .save(QString::fromLocal8Bit(shot));
        }
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(!menu->isVisible());
    }

    // The quit entry of a window hidden to the tray ends the event loop, as
    // closing the window does.
    void quit_from_the_tray_ends_the_event_loop()
    {
        Window f;
        f.root.showMinimized();
        QTRY_VERIFY(!f.root.isVisible());
        bool timed_out = false;
        QTimer::singleShot(0, f.app.get(), [&f] { f.app->_tray->action(TrayController::Entry::Cikis)->trigger(); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [&timed_out] {
            timed_out = true;
            QApplication::quit();
        });
        guard.start(20000);
        QApplication::exec();
        QVERIFY(!timed_out);
    }
};

int main(int argc, char** argv)
{
    TrayHost tray_host;
    host = &tray_host;
    if (tray_host.why_not.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestTrayXvfb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray_xvfb.moc"
