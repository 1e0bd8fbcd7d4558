// GoogleTest entry for tests of the widget-free libraries: a core application object
// (translations, QSettings, event loops) and resources from the build tree.
#include "TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    test_support::useBuildTreeResources();
    return RUN_ALL_TESTS();
}
