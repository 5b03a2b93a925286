#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Device pixels, as the program runs; the offscreen platform also when
    // ctest lists the tests without the test environment.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
