// Every box of a window has one change notice once a screen reader may be
// listening: also a box shown before the screen reader came (Qt 6.11 asks
// for no interface while accessibility is off), and only one however often
// the screen reader comes and the box's interface is asked for (two would
// tell each result twice).
#include <QAccessible>
#include <string>

#include "tests/support/window_fixture.h"
#include "ui/reader/change_announcement.h"

namespace {

class NoticeAttachmentTest : public WindowTest {
protected:
    void TearDown() override {
        QAccessible::setActive(false);
        WindowTest::TearDown();
    }
    // The boxes of the window with other than one notice, by name.
    std::string BoxesWithoutOneNotice() {
        QStringList wrong;
        for (ui::TEdit* box : Form().findChildren<ui::TEdit*>()) {
            if (box->findChildren<ui::ChangeNotice*>(QString(), Qt::FindDirectChildrenOnly).size() != 1)
                wrong << box->objectName();
        }
        return wrong.join(QStringLiteral(", ")).toStdString();
    }
};

TEST_F(NoticeAttachmentTest, EveryBoxHasOneNoticeOnceAScreenReaderComes) {
    ASSERT_EQ(Form().findChildren<ui::TEdit*>().size(), 3);
    const struct {
        const char* step;
        void (*take)(TForm1& form);
    } steps[] = {
        {"a screen reader comes", [](TForm1&) { QAccessible::setActive(true); }},
        {"it goes and comes again",
         [](TForm1&) {
             QAccessible::setActive(false);
             QAccessible::setActive(true);
         }},
        {"every box's interface asked for",
         [](TForm1& form) {
             for (ui::TEdit* box : form.findChildren<ui::TEdit*>())
                 QAccessible::queryAccessibleInterface(box);
         }},
    };
    for (const auto& s : steps) {
        s.take(Form());
        EXPECT_EQ(BoxesWithoutOneNotice(), "") << "after " << s.step;
    }
}

}  // namespace
