#include "ui/system_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {

// The one place that says which palette role stands for which system colour.
constexpr QPalette::ColorRole RoleOf(TColor color) {
    switch (color) {
        case TColor::clBtnFace: return QPalette::Button;
        case TColor::clWindow: return QPalette::Base;
        case TColor::clWindowText: return QPalette::WindowText;
        case TColor::clBtnHighlight: return QPalette::Light;
        case TColor::clBtnShadow: return QPalette::Dark;
        case TColor::clRed: break;
    }
    return QPalette::NoRole;
}

}  // namespace

QColor ColorToRGB(TColor color) {
    if (color == TColor::clRed) return QColor(255, 0, 0);
    return QGuiApplication::palette().color(QPalette::Active, RoleOf(color));
}

}  // namespace ui
