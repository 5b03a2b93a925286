// The shell's tests run with the program's own application object.
#include <gtest/gtest.h>

#include <QByteArray>

#include "ui/shell/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    ui::TApplication application;
    return RUN_ALL_TESTS();
}
