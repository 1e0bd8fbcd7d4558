// The window's entry: logging, "-h"/"--help", the application object and the window.
#include "AppInfo.h"
#include "VellinorApp.h"
#include "common/Logging.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace {

bool is_help_option(const char* arg) {
    return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

// Qt aborts when it cannot reach a display; say so in one line instead. Platforms that
// need no display (offscreen, minimal, vnc...) and an explicit "-platform" pass.
bool display_reachable(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    const auto has = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (has("DISPLAY") || has("WAYLAND_DISPLAY"))
        return true;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        return false;
    for (const char* headless :
         {"offscreen", "minimal", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"}) {
        if (std::strncmp(platform, headless, std::strlen(headless)) == 0)
            return true;
    }
    // Any other explicit platform (xcb, wayland) without its display cannot start.
    return false;
}

} // namespace

int main(int argc, char** argv) {
    detect_optional_libraries();
    register_app_resources();
    Logging::install();

    if (argc > 1 && is_help_option(argv[1])) {
        std::fputs(help_text().toUtf8().constData(), stdout);
        return 0;
    }
    if (!display_reachable(argc, argv)) {
        std::fputs("Vellinor necesita una pantalla gráfica (DISPLAY o WAYLAND_DISPLAY no están "
                   "definidas); sin pantalla, inícialo con: xvfb-run -a vellinor\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    std::unique_ptr<VellinorApp> window;
    try {
        window = std::make_unique<VellinorApp>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    if (!window->ui) {
        // The form could not be loaded (already logged): there is no window to run.
        return 1;
    }
    return app.exec();
}
