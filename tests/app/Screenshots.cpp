// Renders the window on every tab in every shipped language, for a visual check of
// clipped, overlapping or untranslated texts:
//   QT_QPA_PLATFORM=offscreen app_screenshots <output directory> [width height]
#include "AppInfo.h"
#include "AppTestSupport.h"
#include "TestSupport.h"
#include "VellinorApp.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <cstdio>

// Sets the offscreen platform only when neither a platform nor a display is given, so on a desktop
// the window renders on the real screen. Resources are registered before QApplication is built.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    register_app_resources();
    detect_optional_libraries();
    QApplication app(argc, argv);
    // Exit code 2 means a usage error; 1 means the form has no tab widget.
    if (argc < 2) {
        std::fputs("usage: app_screenshots <output directory> [width height]\n", stderr);
        return 2;
    }
    test_support::useBuildTreeResources();
    // Isolates the settings, because each change_language_code below stores the chosen code.
    app_test::IsolatedConfig config;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));

    VellinorApp window;
    // The size is applied only when both numbers are given; a non-numeric argument converts to 0.
    if (argc >= 4)
        window.resize(QString::fromLocal8Bit(argv[2]).toInt(),
                      QString::fromLocal8Bit(argv[3]).toInt());
    // The form is rebuilt on each switch. settle lets the old form be deleted, and tabWidget is
    // looked up again for each language.
    for (const char* lang : {"es", "en", "pt"}) {
        window.change_language_code(QString::fromLatin1(lang));
        app_test::settle();
        auto* tabs = window.widget<QTabWidget>(QStringLiteral("tabWidget"));
        if (!tabs) {
            std::fputs("the form has no tabWidget\n", stderr);
            return 1;
        }
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            app_test::settle();
            // For example, English on the fifth tab gives en_4_tab_tokens.png.
            const QString name = QStringLiteral("%1_%2_%3.png")
                                     .arg(QString::fromLatin1(lang))
                                     .arg(i)
                                     .arg(tabs->widget(i)->objectName());
            window.grab().save(out.filePath(name));
        }
    }
    // Reports the final size, which may differ from the size requested.
    std::printf("window %dx%d\n", window.width(), window.height());
    return 0;
}
