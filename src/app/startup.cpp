#include "app/startup.h"

#include "app/crash_report.h"
#include "app/app_services.h"
#include "app/message_boxes.h"
#include "app/ostrafen_app.h"
#include "app/qt_translation.h"
#include "app/window_fit.h"
#include "platform/elevation.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <exception>
#include <typeinfo>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#endif

namespace ostrafen {

namespace {

QString type_name(const std::type_info& t)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                  &std::free);
    if (status == 0 && d)
        return QString::fromUtf8(d.get());
#endif
    return QString::fromUtf8(t.name());
}

StartupFailure current_failure(const QStringList& trail)
{
    StartupFailure f;
    f.trace = trail;
    try {
        throw;
    } catch (const std::exception& e) {
        f.kind = type_name(typeid(e));
        f.message = QString::fromUtf8(e.what());
    } catch (...) {
        f.kind = QStringLiteral("unknown exception");
        f.message = QStringLiteral("bilinmeyen hata");
    }
    return f;
}

// A failure inside an event handler, timer or queued call ends only that
// handler; the window stays.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            qWarning("Olay işlenirken hata: %s", e.what());
        } catch (...) {
            qWarning("Olay işlenirken bilinmeyen hata");
        }
        return false;
    }
};

} // namespace

int gui_main(const RuntimePaths& paths, const QString& program_file, const StartupSeams& seams)
{
    QStringList trail;
    // Outlives the try block: the window is gone once the failure reaches
    // the handler below, but the box still needs the application.
    std::unique_ptr<QApplication> app;
    try {
        trail << QStringLiteral("main: yönetici hakları denetleniyor");
        if (!seams.is_admin()) {
            // The quoted path only mirrors how the program was started; the
            // elevated copy reads no command line.
            seams.relaunch_elevated(program_file, QLatin1Char('"') + program_file + QLatin1Char('"'));
            return 0;
        }
        trail << QStringLiteral("main: uygulama oluşturuluyor");
        if (seams.make_application)
            app = seams.make_application();
        return seams.run_gui(trail);
    } catch (...) {
        const StartupFailure failure = current_failure(trail);
        write_crash_report(paths.BUNDLE_DIR, failure);
        try {
            seams.show_error(KRITIK_HATA_BASLIK, crash_box_text(failure.message));
        } catch (...) {
        }
        return 1;
    }
}

std::unique_ptr<QApplication> make_application(int& argc, char** argv)
{
    auto app = std::make_unique<GuardedApplication>(argc, argv);
    // Before any window: Qt's own buttons and menus then read Turkish, the
    // start-up error box included.
    QtTranslation::install();
    return app;
}

int run_gui(QStringList& trail, const WindowBuilder& build)
{
    trail << QStringLiteral("main: kök pencere oluşturuluyor");
    QWidget root;
    // Sized to its screen now, and kept within it once framed.
    new WindowFitter(&root);
    // One pixel per point: every font of the panel is given as a pixel size
    // (ui/fonts.h), so no scaling factor needs setting here.

    trail << QStringLiteral("main: OstrafenApp oluşturuluyor");
    const std::unique_ptr<QObject> ostrafen = build(root);
    root.show();

    trail << QStringLiteral("main: olay döngüsü");
    return QApplication::exec();
}

StartupSeams real_startup_seams(int& argc, char** argv)
{
    StartupSeams seams;
    seams.is_admin = &is_admin;
    seams.relaunch_elevated = &yonetici_olarak_yeniden_baslat;
    seams.make_application = [&argc, argv] { return make_application(argc, argv); };
    seams.run_gui = [](QStringList& trail) {
        return run_gui(trail, [](QWidget& root) -> std::unique_ptr<QObject> {
            return std::make_unique<OstrafenApp>(&root, AppServices::real());
        });
    };
    seams.show_error = &show_critical_box;
    return seams;
}

void show_critical_box(const QString& title, const QString& text)
{
    if (!QApplication::instance())
        return;
    make_error_box(nullptr, title, text)->exec();
}

} // namespace ostrafen
