// Qt's own texts speak the locale's language: the edit box's context menu and
// the failure box's button. Registered once per locale (LANG), in Russian and
// in German; the window's captions stay as they are in both. In Pashto, for
// which Qt has no translation (as when qt6-translations-l10n is not
// installed), they are Qt's English ones.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "tests/support/box_watch.h"
#include "ui/controls/edit.h"
#include "ui/shell/application.h"
#include "ui/shell/failure_report.h"

namespace {

// The menu's entries as Qt's translations for each language give them
// ("&" marks the accelerator, a tab separates the shortcut).
// clang-format off
const std::map<QLocale::Language, std::vector<std::string>> kContextMenus = {
    {QLocale::Russian,
     {"&Отменить действие\tCtrl+Z", "&Повторить действие\tCtrl+Y", "&Вырезать\tCtrl+X",
      "&Копировать\tCtrl+C", "В&ставить\tCtrl+V", "Удалить", "Выделить всё\tCtrl+A"}},
    {QLocale::German,
     {"&Rückgängig\tStrg+Z", "Wieder&herstellen\tStrg+Y", "&Ausschneiden\tStrg+X",
      "&Kopieren\tStrg+C", "Einf&ügen\tStrg+V", "Löschen", "Alles auswählen\tStrg+A"}},
    {QLocale::Pashto,
     {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
      "Delete", "Select All\tCtrl+A"}},
};
// clang-format on

// Opens the box's context menu as a right click does and returns the texts
// of its entries (separators left out); the menu is closed again.
std::vector<std::string> ContextMenuTexts(QWidget* box) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(box, &event);
    std::vector<std::string> texts;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts.push_back(action->text().toStdString());
    menu->close();
    return texts;
}

class TranslationTest : public testing::Test {
protected:
    void SetUp() override {
        language_ = QLocale().language();
        ASSERT_TRUE(kContextMenus.count(language_))
            << "no expected texts for the locale " << QLocale().name().toStdString()
            << " (LANG=" << qgetenv("LANG").toStdString() << ")";
        form_ = std::make_unique<TForm1>();
        form_->show();
    }
    QLocale::Language language_ = QLocale::C;
    std::unique_ptr<TForm1> form_;
};

TEST_F(TranslationTest, TheEditBoxContextMenuSpeaksTheLocalesLanguage) {
    form_->Edit1->setText(QStringLiteral("12"));
    EXPECT_EQ(ContextMenuTexts(form_->Edit1), kContextMenus.at(language_));
    // The window's own texts are not Qt's: they stay as the layout has them.
    EXPECT_EQ(form_->windowTitle().toStdString(), "Калькулятор(Простой)");
}

TEST_F(TranslationTest, TheFailureBoxButtonIsQtsTranslatedTextAndTheMessageStays) {
    std::string button, text;
    BoxWatch watch([&](QMessageBox& box) {
        button = box.button(QMessageBox::Ok)->text().toStdString();
        text = box.text().toStdString();
    });
    ui::ReportFailure({"EZeroDivide", "Floating point division by zero"}, Application->Caption());
    ASSERT_TRUE(watch.Seen());
    // Both languages keep "OK" as it is; the text comes through the translation.
    EXPECT_EQ(button, QCoreApplication::translate("QPlatformTheme", "OK").toStdString());
    EXPECT_EQ(button, "OK");
    EXPECT_EQ(text, "Floating point division by zero.");
}

}  // namespace
