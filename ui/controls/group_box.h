// TGroupBox: a captioned etched frame. A window of its own, drawn here rather
// than by a native control; no children, not a tab stop, no focus mark.
#pragma once

#include <QString>
#include <QWidget>

namespace ui {

class TGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace ui
