// The platform the program asks Qt for, from the environment and the command
// line: X wherever an X server answers, Wayland only where none does, and the
// user's own choice always.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "ui/desktop/platform_choice.h"

namespace {

// One row of the table: the environment and the two probe results go in as ui::Displays, the
// arguments as a whole command line with the program's name first, and ChoosePlatform must return
// exactly `chosen`.
struct ChoiceCase {
    const char* what;
    // nullopt is a variable that is not set, "" one that is set but empty; both leave the choice
    // to the program.
    std::optional<std::string> qt_qpa_platform;
    bool x_answers, wayland_answers;
    std::vector<const char*> arguments;
    std::optional<std::string> chosen;  // nothing: Qt's own choice
};

const ChoiceCase kCases[] = {
    {"X alone", std::nullopt, true, false, {"simplecalc"}, "xcb"},
    {"Wayland alone", std::nullopt, false, true, {"simplecalc"}, "wayland"},
    {"a Wayland session with XWayland", std::nullopt, true, true, {"simplecalc"}, "xcb"},
    {"no display: Qt fails and says so", std::nullopt, false, false, {"simplecalc"}, std::nullopt},
    {"QT_QPA_PLATFORM=wayland under X", "wayland", true, true, {"simplecalc"}, std::nullopt},
    {"QT_QPA_PLATFORM=xcb under Wayland", "xcb", false, true, {"simplecalc"}, std::nullopt},
    {"QT_QPA_PLATFORM=offscreen, no display", "offscreen", false, false, {"simplecalc"}, std::nullopt},
    {"an empty QT_QPA_PLATFORM is no choice", "", true, true, {"simplecalc"}, "xcb"},
    {"-platform wayland", std::nullopt, true, true, {"simplecalc", "-platform", "wayland"}, std::nullopt},
    {"--platform xcb", std::nullopt, false, true, {"simplecalc", "--platform", "xcb"}, std::nullopt},
    {"other options leave the choice", std::nullopt, true, true, {"simplecalc", "--version"}, "xcb"},
    {"the program's own name is no option", std::nullopt, true, false, {"-platform"}, "xcb"},
};

TEST(PlatformChoiceTest, Table) {
    for (const ChoiceCase& c : kCases) {
        const ui::Displays displays{c.qt_qpa_platform, c.x_answers, c.wayland_answers};
        EXPECT_EQ(ui::ChoosePlatform(displays, c.arguments), c.chosen) << c.what;
    }
}

// A listening Unix socket for as long as the object lives.
class Listener {
public:
    // A constructor cannot return a failure, so the result is kept for Listening(), which a test
    // asserts before it relies on the socket.
    explicit Listener(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy() writes no terminator; the zeroed address and the one byte held back supply it.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // bind() creates the socket's file and fails if the path exists already; listen() runs
        // only after it succeeds.
        listening_ =
            bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 1) == 0;
    }
    // Closing ends the listening but leaves the socket's file in its folder.
    ~Listener() { close(fd_); }
    bool Listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

TEST(PlatformChoiceTest, ADisplayAnswersOnlyWhereSomethingListens) {
    QTemporaryDir runtime;
    const std::string dir = runtime.path().toStdString();
    // Has to come before the listener below, while the folder is still empty.
    EXPECT_FALSE(ui::WaylandCompositorAnswers("wayland-7", dir.c_str()));
    // Declared after `runtime`, so it is closed before the folder is removed.
    Listener compositor(dir + "/wayland-7");
    ASSERT_TRUE(compositor.Listening());
    EXPECT_TRUE(ui::WaylandCompositorAnswers("wayland-7", dir.c_str()));
    // A full path needs no runtime folder, while the bare name in the next check cannot be found
    // without one.
    EXPECT_TRUE(ui::WaylandCompositorAnswers((dir + "/wayland-7").c_str(), nullptr));
    EXPECT_FALSE(ui::WaylandCompositorAnswers("wayland-7", nullptr));
    EXPECT_FALSE(ui::WaylandCompositorAnswers(nullptr, dir.c_str()));  // wayland-0

    EXPECT_FALSE(ui::XServerAnswers(nullptr));
    EXPECT_FALSE(ui::XServerAnswers(""));
    EXPECT_FALSE(ui::XServerAnswers(":nonsense"));
    EXPECT_FALSE(ui::XServerAnswers(":987.0"));  // no server on display 987
    // Nothing here listens for this name, yet true is expected: a display on a named host counts
    // as answering.
    EXPECT_TRUE(ui::XServerAnswers("otherhost:0"));
}

}  // namespace
