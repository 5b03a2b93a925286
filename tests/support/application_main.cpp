// The main of the GUI tests that run inside the program's own application
// object (device pixels, the event processing guarded, the failure box), on
// Qt's offscreen platform unless a test's registration names another.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "ui/shell/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    ui::TApplication application;
    return RUN_ALL_TESTS();
}
