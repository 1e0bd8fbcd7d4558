// Start-up time of the window, from process start to the first paint of the shown
// window. Each iteration starts this program again in its "--start-once" mode, which
// runs the same steps as the application's entry (optional libraries, resource bundle,
// logging, QApplication, VellinorApp) and ends at the window's first paint; a second
// benchmark times the window alone inside a running application.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench/app_startup_bench
#include "AppInfo.h"
#include "VellinorApp.h"
#include "common/Logging.h"
#include "common/ResourcePath.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Ends the event loop right after the first paint event reaches the window.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : m_window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            m_seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_seen = false;
};

int startOnce(int argc, char** argv) {
    detect_optional_libraries();
    register_app_resources();
    Logging::install();
    QApplication app(argc, argv);
    set_resource_base_dir_for_testing(QStringLiteral(VELLINOR_BUILD_DIR));
    VellinorApp window;
    if (!window.ui)
        return 1;
    FirstPaint watcher(&window);
    app.installEventFilter(&watcher);
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}

QString g_self;
QTemporaryDir* g_config = nullptr;

void BM_ProcessStartToFirstPaint(benchmark::State& state) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), g_config->path());
    if (!env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        p.start(g_self, {QStringLiteral("--start-once")});
        if (!p.waitForFinished(20000) || p.exitCode() != 0) {
            state.SkipWithError("the start-up run failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ProcessStartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_WindowConstructShowAndPaint(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<VellinorApp>();
        FirstPaint watcher(window.get());
        qApp->installEventFilter(&watcher);
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(2); });
        QCoreApplication::exec();
        qApp->removeEventFilter(&watcher);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_WindowConstructShowAndPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--start-once") == 0)
        return startOnce(argc, argv);

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    g_config = &config;
    detect_optional_libraries();
    register_app_resources();
    QApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    set_resource_base_dir_for_testing(QStringLiteral(VELLINOR_BUILD_DIR));
    // The window's own log lines would drown the report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
