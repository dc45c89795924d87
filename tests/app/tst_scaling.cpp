// The window at common scalings on common screens: nothing on top of
// anything else, no text cut, hidden content reachable through a scroll bar,
// the live log still a few lines tall, and the window, frame included,
// within the screen. QT_SCALE_FACTOR is read once per process, so every case
// runs this program again as a child with its own scale and an offscreen
// screen of the case's size.
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "app/window_fit.h"
#include "engine/collaborators.h"
#include "layout_check.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

using namespace ostrafen;

namespace {

AppServices quiet_services()
{
    AppServices s;
    s.paths = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86_64"));
    // No service installed: the start-up queries answer at once.
    s.runner = [](const QStringList&) { return CommandResult{1060, {}, QStringLiteral("FAILED 1060")}; };
    s.sleep = [](std::chrono::milliseconds) {};
    s.open_url = [](const QUrl&) {};
    s.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
    s.screen_area = &available_area;
    return s;
}

void settle(OstrafenApp& app)
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        app.log->_flush();
    }
    QApplication::processEvents();
}

// The child: builds the window as the program does, checks both tabs and
// prints each finding. Usage: --case [MAIN.png [INFO.png]]
int run_case(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QWidget root;
    new WindowFitter(&root);
    OstrafenApp app(&root, quiet_services());
    app.log->log(QStringLiteral("Servis durumu: not_installed"));
    app.log->log(QStringLiteral("Uzun bir satır: ") + QStringLiteral("kelime ").repeated(40), LogLevel::UYARI);
    root.show();
    settle(app);

    QStringList problems;
    const QRect area = root.screen()->availableGeometry();
    if (!area.contains(root.frameGeometry()))
        problems << QStringLiteral("window %1,%2 %3x%4 (frame included) outside the screen's %5x%6")
                        .arg(root.frameGeometry().x())
                        .arg(root.frameGeometry().y())
                        .arg(root.frameGeometry().width())
                        .arg(root.frameGeometry().height())
                        .arg(area.width())
                        .arg(area.height());
    for (const QString& tab : {texts::TAB_ANA_PANEL, texts::TAB_BILGI}) {
        app._switch_tab(tab);
        settle(app);
        // Pictures of the main tab and of the information tab, if asked for.
        const int shot = tab == texts::TAB_ANA_PANEL ? 2 : 3;
        if (argc > shot)
            root.grab().save(QString::fromLocal8Bit(argv[shot]));
        for (const QString& p : layoutcheck::layout_problems(&root))
            problems << tab + QStringLiteral(": ") + p;
    }
    // The live log keeps a few lines in sight however short the screen: the
    // platform list scrolls first.
    app._switch_tab(texts::TAB_ANA_PANEL);
    settle(app);
    const LogView* view = app.log->text_view();
    const int lines = view->viewport()->height() / (QFontMetrics(view->font()).height() + 2 * LogView::LINE_PAD);
    if (lines < LogView::MIN_VISIBLE_LINES)
        problems << QStringLiteral("the live log shows %1 lines").arg(lines);
    for (const QString& p : problems)
        std::printf("%s\n", qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

class TestScaling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_fits_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("scale");
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            for (const char* scale : {"1", "1.25", "1.5", "2"})
                QTest::addRow("%dx%d at %s", screen.width(), screen.height(), scale) << screen << QString::fromLatin1(scale);
        }
    }
    void window_fits()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QJsonObject one{{QStringLiteral("name"), QStringLiteral("case")},
                              {QStringLiteral("x"), 0},
                              {QStringLiteral("y"), 0},
                              {QStringLiteral("width"), screen.width()},
                              {QStringLiteral("height"), screen.height()},
                              {QStringLiteral("logicalDpi"), 96},
                              {QStringLiteral("logicalBaseDpi"), 96},
                              {QStringLiteral("dpr"), 1}};
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{one}}}).toJson());
        file.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case")});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(120000));
        const QByteArray out = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--case") == 0)
        return run_case(argc, argv);
    QApplication app(argc, argv);
    TestScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
