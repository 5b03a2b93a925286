// The desktop tests run inside the program's application object, on Qt's
// offscreen platform unless a test's registration names another.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "ui/shell/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::TApplication application;
    return RUN_ALL_TESTS();
}
