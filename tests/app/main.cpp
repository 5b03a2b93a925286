// Runs the window tests inside the program's application object, which also
// guards event processing and shows the failure box.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "ui/shell/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::TApplication application;  // device pixels: Qt's own high-DPI scaling off
    return RUN_ALL_TESTS();
}
