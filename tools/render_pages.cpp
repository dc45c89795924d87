// Renders parts of the panel offscreen into PNGs: the platform card after a
// test in which some platforms are blocked (a stand-in connector answers,
// nothing goes on the network), or the whole information page at its full
// height. Usage: render-pages platform|info OUT.png [WIDTHxHEIGHT]
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/ostrafen_app.h"
#include "app/runtime_paths.h"
#include "probe/platform_texts.h"
#include "ui/info_tab.h"
#include "ui/log_panel.h"
#include "ui/modern_button.h"
#include "ui/platform_card.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace ostrafen;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc < 3 || (what != QLatin1String("platform") && what != QLatin1String("info"))) {
        std::fprintf(stderr, "usage: render-pages platform|info OUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    int w = 1340, h = 850;
    if (argc > 3)
        std::sscanf(argv[3], "%dx%d", &w, &h);

    // Discord, YouTube and the second custom server are blocked.
    const QSet<QString> blocked = {QStringLiteral("discord.com"), QStringLiteral("www.youtube.com"),
                                   QStringLiteral("oyun.example.net")};
    AppServices services;
    services.paths = runtime_paths_for(QStringLiteral("/opt/ostrafen/ostrafen-gui"), QStringLiteral("x86_64"));
    services.sleep = [](std::chrono::milliseconds) {};
    services.open_url = [](const QUrl&) {};
    services.ask_yes_no = [](QWidget*, const QString&, const QString&) { return false; };
    services.connect_platform = ostrafen::make_connector(
        [blocked](const ostrafen::ProbeTarget& t, std::chrono::milliseconds) {
            return ostrafen::ProbeOutcome{blocked.contains(t.host) ? ostrafen::ReachFailure::HandshakeCut
                                                                   : ostrafen::ReachFailure::None,
                                          false};
        });

    QWidget root;
    root.resize(w, h);
    OstrafenApp ostrafen(&root, services);
    root.show();
    QApplication::processEvents();

    QWidget* shot = nullptr;
    QRect area;
    if (what == QLatin1String("platform")) {
        PlatformCard* card = ostrafen._platform_card;
        // Typed as a user would: into the focused field, Return, and on to
        // the button, which brings the hint back.
        QLineEdit* field = card->_custom_url_var;
        for (const QString& typed : {QStringLiteral("https://ozel.example.com/"),
                                     QStringLiteral("oyun.example.net:27015")}) {
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(field, &in);
            field->setText(typed);
            card->_add_custom_platform();
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(field, &out);
        }
        card->_platform_test();
        QDeadlineTimer deadline(10000);
        while (card->_platform_test_btn->text().endsWith(PlatformText::TEST_BUTTON_RUNNING) && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        shot = card;
    } else {
        ostrafen._switch_tab(texts::TAB_BILGI);
        QApplication::processEvents();
        // The content frame holds the whole page, beyond the visible part;
        // when the page is shorter than the view, only the page is taken.
        shot = ostrafen._info_inner;
        const int page = shot->heightForWidth(shot->width());
        area = QRect(0, 0, shot->width(), page > 0 ? std::min(page, shot->height()) : shot->height());
    }
    QApplication::processEvents();
    if (area.isNull())
        area = shot->rect();

    if (!shot->grab(area).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "render-pages: could not save %s\n", argv[2]);
        return 1;
    }
    return 0;
}
