#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Device pixels, as the program runs.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
