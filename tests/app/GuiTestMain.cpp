// GoogleTest entry for the window's tests: a widget application on the offscreen
// platform, resources from the build tree and the application's resource bundle.
#include "AppInfo.h"
#include "TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    detect_optional_libraries();
    register_app_resources();
    QApplication app(argc, argv);
    test_support::useBuildTreeResources();
    return RUN_ALL_TESTS();
}
