// Keeps the x87 control word across code that may change it behind our back:
// native window creation (Qt creates windows while showing a widget, and the
// windowing libraries it loads may load their own word) and event delivery.
#pragma once

#include <cstdint>

#include "calc/fpu.h"

namespace ui {

class ControlWordGuard {
public:
    ControlWordGuard() : saved_(calc::fpu::ControlWord()) {}
    ~ControlWordGuard() {
        if (calc::fpu::ControlWord() != saved_) calc::fpu::LoadControlWord(saved_);
    }
    ControlWordGuard(const ControlWordGuard&) = delete;
    ControlWordGuard& operator=(const ControlWordGuard&) = delete;

private:
    std::uint16_t saved_;
};

}  // namespace ui
