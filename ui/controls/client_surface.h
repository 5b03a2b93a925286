// ClientSurface: the surface in a form's client area, filled with clBtnFace.
// The labels are drawn on it in their order, the windowed controls stand on
// it above them. Its size is the controls' extent, so the scroll bars of the
// client area follow the controls.
#pragma once

#include <QSize>
#include <QWidget>
#include <vector>

namespace ui {

class TLabel;

class ClientSurface : public QWidget {
public:
    explicit ClientSurface(QWidget* parent);

    // A label to draw, after those added before; it stays the surface's.
    void AddLabel(const TLabel* label);

    // Largest right and bottom edges of the visible controls, labels included.
    QSize Extent() const;
    void FitToControls();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<const TLabel*> labels_;
};

}  // namespace ui
