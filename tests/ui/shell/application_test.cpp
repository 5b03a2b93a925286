// What the application object sets up for the program's windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QSet>

#include "calc/calc.h"
#include "tests/support/separator_scope.h"
#include "ui/shell/application.h"
#include "ui/shell/main_icon.h"

namespace {

TEST(MainIconTest, IsA32By32ImageOf16ColoursAtMost) {
    QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    ASSERT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    QImage image = icon.pixmap(QSize(32, 32)).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 2);
    EXPECT_LE(colours.size(), 16);
}

TEST(MainIconTest, MissingResourceGivesTheGenericIcon) {
    QIcon icon = ui::LoadMainIcon(nullptr);
    QIcon generic = QIcon::fromTheme(QString::fromLatin1(ui::kGenericApplicationIcon));
    EXPECT_EQ(icon.isNull(), generic.isNull());
    EXPECT_EQ(icon.name(), generic.name());
}

// Notes what the decimal separator is when an event filter on the
// application, the first in line after notify(), sees the notice.
class SeparatorAtLocaleChange : public QObject {
public:
    char seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::LocaleChange) seen = calc::DecimalSeparator();
        return false;
    }
};

TEST(LocaleChangeTest, RefreshesTheDecimalSeparatorFirst) {
    const test_support::SeparatorScope restored;  // as it was before the test
    calc::RefreshDecimalSeparator();
    const char regional = calc::DecimalSeparator();
    const test_support::SeparatorScope stale(regional == '#' ? '~' : '#');

    SeparatorAtLocaleChange filter;
    qApp->installEventFilter(&filter);
    QEvent notice(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &notice);
    qApp->removeEventFilter(&filter);

    EXPECT_EQ(filter.seen, regional);
    EXPECT_EQ(calc::DecimalSeparator(), regional);
}

}  // namespace
