// What a screen reader reads of a TEdit: its text with the boundaries a
// one-line box has (answered here, for every offset and text), the text's
// attributes as one run, the caret and selection, and editing as typing
// does it, answering whether it was done. It stands in the accessible tree where the form puts the box, and
// holds the notice of its changes (change_announcement.h).
#pragma once

#include <QAccessibleWidget>
#include <initializer_list>
#include <vector>

class QLineEdit;

namespace ui {

class ChangeNotice;

class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit);

    QAccessibleInterface* parent() const override;
    int childCount() const override;  // the notice of its changes, once there is one
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // What the box answers where Qt's bridge would not (atspi_gate.h):
    // the place of the characters [startOffset, endOffset), the range
    // clamped to the text and -1 standing for its end, in screen
    // coordinates, from one layout of the text;
    QRect RangeRect(int startOffset, int endOffset) const;
    // an edit as typing makes it, true only if all of it was made (a range
    // or offset outside the text, a read-only box, or a text cut to the
    // box's maximum length is not).
    bool Replace(int startOffset, int endOffset, const QString& text);

private:
    QLineEdit* Edit() const;
    QString Shown() const;         // the text as the box shows it (masked for passwords)
    ChangeNotice* Notice() const;  // once it has told a change
    // The box's x of each offset in `offsets`, from one layout of the text.
    std::vector<int> XOf(std::initializer_list<int> offsets) const;
};

}  // namespace ui
