// GoogleTest entry for the window's tab tests: a widget application under the offscreen
// platform, resources from the build tree, and a configuration directory of its own so
// that the stored language and the local key of other test programs are left alone.
#include "AppInfo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    detect_optional_libraries();
    register_app_resources();
    QApplication app(argc, argv);
    test_support::useBuildTreeResources();
    return RUN_ALL_TESTS();
}
