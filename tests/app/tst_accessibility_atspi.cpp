// The accessibility of the real window end to end, as a screen reader gets
// it: a private Xvfb display and D-Bus session with the AT-SPI bus, the
// window on the xcb platform, and pyatspi (a real AT-SPI client) listing
// the application's tree. Every control must be there with its role and its
// Turkish name, buttons with their press action. Skips where Xvfb,
// dbus-daemon, the AT-SPI bus launcher or pyatspi is missing.
#include "cards_fixture.h"

#include "ui/platform_card.h"
#include "ui/platform_list.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Sanitizer builds skip, as the tray test does: the display and bus stack
// loaded here is not instrumented.
#include "sanitized.h"

using namespace ostrafen;
using cardtest::CardsFixture;

namespace {

// A display and a session bus of the test's own, each in a process group of
// its own, so that ending the group ends what the bus started (the AT-SPI
// bus and its registry).
struct Session {
    QString why_not; // empty when everything runs
    std::string python; // one that has pyatspi
    pid_t xvfb = -1;
    pid_t bus = -1;

    static pid_t spawn(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        pid_t pid = -1;
        const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        return rc == 0 ? pid : -1;
    }

    // Starts `args` with a pipe to write one line to (its number replaces
    // an argument "FD" or the "FD" of one ending in "=FD") and returns that line.
    static std::string start_and_read(const std::vector<std::string>& args, pid_t* pid)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> a;
        const std::string fd = std::to_string(fds[1]);
        for (const std::string& s : args) {
            const bool tail = s.size() > 3 && s.compare(s.size() - 3, 3, "=FD") == 0;
            a.push_back(s == "FD" ? fd : tail ? s.substr(0, s.size() - 2) + fd : s);
        }
        *pid = spawn(a);
        close(fds[1]);
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (*pid > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(fds[0]);
        return line;
    }

    static bool runs(const std::vector<std::string>& args)
    {
        const pid_t pid = spawn(args);
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    Session()
    {
#ifdef OSTRAFEN_SANITIZED
        why_not = QStringLiteral("sanitizer build (the display and bus stack is not instrumented)");
        return;
#endif
        for (const char* tool : {"Xvfb", "dbus-daemon", "dbus-send"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                why_not = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return;
            }
        }
        if (!QFile::exists(QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service"))) {
            why_not = QStringLiteral("the AT-SPI bus launcher (at-spi2-core) is not installed");
            return;
        }
        // The system's Python has the distribution's pyatspi; one first on
        // PATH (a virtual environment) may not.
        for (const char* py : {"/usr/bin/python3", "python3"}) {
            if (python.empty() && runs({py, "-c", "import pyatspi"}))
                python = py;
        }
        if (python.empty()) {
            why_not = QStringLiteral("pyatspi is not installed");
            return;
        }
        const std::string display =
            start_and_read({"Xvfb", "-displayfd", "FD", "-screen", "0", "1366x768x24", "-nolisten", "tcp"}, &xvfb);
        if (display.empty()) {
            why_not = QStringLiteral("Xvfb did not start");
            return;
        }
        setenv("DISPLAY", (":" + display).c_str(), 1);
        const std::string address =
            start_and_read({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=FD"}, &bus);
        if (address.empty()) {
            why_not = QStringLiteral("dbus-daemon did not start");
            return;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // Qt joins the accessibility bus once it exists, but does not start
        // it: asking for its address starts it before the window is made.
        if (!runs({"dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                   "org.a11y.Bus.GetAddress"})) {
            why_not = QStringLiteral("the AT-SPI bus did not start");
            return;
        }
        unsetenv("AT_SPI_BUS_ADDRESS");
        unsetenv("WAYLAND_DISPLAY");
        // Qt serves the bus without waiting for a screen reader to ask.
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    }

    ~Session()
    {
        for (pid_t pid : {bus, xvfb}) {
            if (pid > 0) {
                kill(-pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
};

Session* session = nullptr;

struct Item {
    QString role;
    QString name;
    QStringList actions;
    QString text;
    bool focused = false;
};

// The application's tree as pyatspi lists it; the event loop runs meanwhile,
// since Qt answers the bus from it.
QList<Item> dump_tree(QString* error)
{
    QProcess py;
    py.start(QString::fromStdString(session->python), {QStringLiteral(OSTRAFEN_FIXTURES_DIR "/atspi_dump.py"),
                                          QCoreApplication::applicationName()});
    QSignalSpy done(&py, &QProcess::finished);
    if (!done.wait(60000)) {
        py.kill();
        py.waitForFinished();
        *error = QStringLiteral("pyatspi did not answer");
        return {};
    }
    if (py.exitCode() != 0) {
        *error = QString::fromUtf8(py.readAllStandardError());
        return {};
    }
    QList<Item> out;
    for (const QString& line : QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 5)
            out << Item{f[0], f[1], f[2].split(QLatin1Char(','), Qt::SkipEmptyParts), f[3],
                        f[4] == QLatin1String("focused")};
    }
    return out;
}

} // namespace

class TestAccessibilityAtspi : public QObject {
    Q_OBJECT
    // One window, listed once: the listing is what every case looks into.
    std::unique_ptr<CardsFixture> _window;
    QList<Item> _tree;
    QString _error;

private Q_SLOTS:
    void initTestCase()
    {
        if (!session || !session->why_not.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no AT-SPI bus here: ") + (session ? session->why_not : QString())));
        _window = std::make_unique<CardsFixture>();
        _window->app->_platform_card->set_custom_servers({QStringLiteral("ornek.test:8443")});
        QVERIFY(QTest::qWaitForWindowExposed(&_window->root));
        _tree = dump_tree(&_error);
    }

    void cleanupTestCase() { _window.reset(); }

    void every_control_is_listed_with_role_and_name_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pressable");
        const auto button = [](const char* name) {
            QTest::newRow(name) << "push button" << QString::fromUtf8(name) << true;
        };
        button("Servis durumunu yenile");
        button("Servisi ve Sürücüyü Kaldır");
        button("Servisi Yükle ve Başlat");
        button("Tek seferlik oturumu başlat");
        button("Anti-Failover'ı başlat");
        button("Anti-Failover'ı durdur");
        button("Platformları Test Et");
        button("Otomatik Mod Bul");
        button("Ekle");
        button("Kopyala");
        button("Kaydet…");
        button("Temizle");
        QTest::newRow("maker") << "link" << "vellumor" << true;
        QTest::newRow("github") << "link" << "GitHub" << true;
        QTest::newRow("tab list") << "page tab list" << "Sekmeler" << false;
        QTest::newRow("main tab") << "page tab" << "Ana Panel" << true;
        QTest::newRow("info tab") << "page tab" << "Bilgi" << true;
        QTest::newRow("lamp") << "" << "Servis durumu: Kurulu değil" << false;
        QTest::newRow("platform list") << "list" << "Platformlar" << false;
        QTest::newRow("platform row") << "list item" << "Discord: sonuç yok" << false;
        QTest::newRow("custom row") << "list item" << "ornek.test:8443: sonuç yok" << false;
        QTest::newRow("custom row's remove") << "push button" << "ornek.test:8443 sunucusunu kaldır" << true;
        QTest::newRow("interval") << "spin button" << "Kontrol aralığı (sn):" << false;
        QTest::newRow("server field") << "text" << "+ Özel Sunucu:" << false;
        QTest::newRow("log") << "text" << "Canlı log" << false;
    }
    void every_control_is_listed_with_role_and_name()
    {
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(bool, pressable);
        const QList<Item>& tree = _tree;
        QVERIFY2(!tree.isEmpty(), qPrintable(_error));

        bool found = false;
        for (const Item& item : tree) {
            if (item.name != name || (!role.isEmpty() && item.role != role))
                continue;
            found = true;
            if (pressable)
                QVERIFY2(item.actions.contains(QStringLiteral("Press"), Qt::CaseInsensitive), qPrintable(item.actions.join(',')));
            if (name == QLatin1String("Canlı log"))
                QVERIFY2(item.text.contains(QStringLiteral("Ostrafen GUI başlatıldı.")), qPrintable(item.text.left(200)));
        }
        if (!found) {
            QStringList all;
            for (const Item& item : tree)
                all << item.role + QLatin1Char('|') + item.name;
            QFAIL(qPrintable(QStringLiteral("%1 \"%2\" not among: %3").arg(role, name, all.join(QStringLiteral("; ")))));
        }
    }

    // A screen reader hears the row the arrow keys reached, with its verdict:
    // the bus lists it as the focused item.
    void the_focused_row_is_read_with_its_verdict()
    {
        QVERIFY2(!_tree.isEmpty(), qPrintable(_error));
        PlatformCard* card = _window->app->_platform_card;
        _window->root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_window->root));
        card->_platform_list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(card->_platform_list->hasFocus());
        QTest::keyClick(card->_platform_list, Qt::Key_Down);
        QCOMPARE(card->_platform_list->current(), 1);
        const QString expected = card->_rows.at(1).name->text() + QStringLiteral(": sonuç yok");

        QString error;
        const QList<Item> tree = dump_tree(&error);
        QVERIFY2(!tree.isEmpty(), qPrintable(error));
        QStringList focused;
        for (const Item& item : tree) {
            if (item.focused)
                focused << item.role + QLatin1Char('|') + item.name;
        }
        // The list holds the keyboard's focus, the row is its focused item.
        QCOMPARE(focused, (QStringList{QStringLiteral("list|Platformlar"), QStringLiteral("list item|") + expected}));
    }

    // No push button, link or tab is nameless, and no name is a bare glyph.
    void no_control_is_unnamed()
    {
        QVERIFY2(!_tree.isEmpty(), qPrintable(_error));
        for (const Item& item : _tree) {
            if (item.role == QLatin1String("push button") || item.role == QLatin1String("link")
                || item.role == QLatin1String("page tab")) {
                QVERIFY2(!item.name.isEmpty(), qPrintable(item.role));
                bool letters = false;
                for (const QChar c : item.name)
                    letters = letters || c.isLetter();
                QVERIFY2(letters, qPrintable(item.name));
            }
        }
    }
};

int main(int argc, char** argv)
{
    Session s;
    session = &s;
    if (s.why_not.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestAccessibilityAtspi test;
    const int rc = QTest::qExec(&test, argc, argv);
    return rc;
}

#include "tst_accessibility_atspi.moc"
