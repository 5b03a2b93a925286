/*
 * Turns a caught exception into a Failure and shows it to the user in one of two ways. A failure
 * the program survives goes to a modal box, after which window and focus are restored. A fatal one
 * becomes a length-limited text with a code address, written to standard error and optionally
 * shown in the same kind of box. Ending the program is left to the caller.
 */
#include "ui/shell/failure_report.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "calc/calc.h"
#include "ui/shell/title.h"

namespace ui {
namespace {

[[gnu::cold]] std::string TypeName(const std::type_info* type) {
    if (!type) return "unknown";
    int status = 0;
    // The demangled name is a malloc buffer, hence std::free; if demangling fails, the mangled
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

// Shows a modal box with the stop icon and one OK button; the text is plain
// text, never markup: it may quote what the user typed.
[[gnu::cold]] void ShowStopBox(const QString& caption, const QString& text, QWidget* parent) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // The stop icon says what the box is: a screen reader names it so.
    if (auto* icon = box.findChild<QWidget*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setAccessibleName(QStringLiteral("Error"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

Failure DescribeCurrentException() {
    // A bare throw with no exception in flight would call std::terminate. The empty class name
    // lets the terminate handler substitute its own wording.
    if (!std::current_exception()) return {"", ""};
    try {
        throw;
    } catch (const calc::Exception& e) {
        return {e.ClassName(), e.Message()};
    } catch (const std::exception& e) {
        return {TypeName(&typeid(e)), e.what()};
    } catch (...) {
        return {TypeName(abi::__cxa_current_exception_type()), ""};
    }
}

std::string FailureBoxText(std::string message) {
    // "Failed" gains a full stop and "Failed!" (0x21) does not. Without the cast, a UTF-8 tail
    // byte could compare as negative.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) message += '.';
    return message;
}

void ReportFailure(const Failure& failure, const QString& caption) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

    // The box runs a nested event loop in which either widget may be destroyed; QPointer then
    // reads null.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = active ? active->focusWidget() : nullptr;
    ShowStopBox(caption, QString::fromUtf8(FailureBoxText(failure.message)), active);
    if (!active) return;
    active->activateWindow();
    if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
}

std::uintptr_t CodeAddress() { return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)); }

std::string FatalFailureText(const Failure& failure, std::string_view module, std::uint32_t address) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(address));
    std::string text = "Exception " + failure.class_name + " in module " + std::string(module) + " at " +
                       hex + ".\n" + failure.message;
    if (!failure.message.empty() && failure.message.back() != '.') text += '.';
    text += '\n';
    if (text.size() > kMaxFatalTextLength) {
        // text[end] is the first byte dropped. If a three-byte character starts at 1022, end steps
        // back from 1024 to 1022 and the whole character goes.
        std::size_t end = kMaxFatalTextLength;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    return text;
}

std::uint32_t OffsetInExecutable(std::uintptr_t address) {
    Dl_info info{};
    std::uintptr_t base = 0;
    // With base 0x555555554000, address 0x555555556A10 gives 0x2A10. If the lookup fails, base
    // stays 0 and the address's low 32 bits are returned.
    if (dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_fbase)
        base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return static_cast<std::uint32_t>(address - base);
}

void ShowFatalFailure(const Failure& failure, std::uintptr_t address, bool show_box) {
    std::string path = ExecutablePath();
    std::string text = FatalFailureText(failure, FileNameOf(path), OffsetInExecutable(address));
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    if (show_box) {
        QString box_text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // A text cut at the limit may have lost its newline already.
        if (box_text.endsWith(QLatin1Char('\n'))) box_text.chop(1);  // no empty last line
        ShowStopBox(QStringLiteral("Application Error"), box_text, nullptr);
    }
}

}  // namespace ui
