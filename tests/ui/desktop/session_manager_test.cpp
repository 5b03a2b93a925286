// Which session managers answer, against listeners of the test's own on Unix
// sockets (a path, an abstract name) and a TCP port: ICE's greeting, silence,
// a wrong greeting, a stale socket, a refused port, and lists of them tried
// in order.
#include "ui/desktop/session_manager.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a session manager first says on a new connection: ICE's byte-order
// message, little-endian.
const std::string kGreeting("\0\1\0\0\0\0\0\0", 8);

// Where a listener of the test listens.
enum class Place { Path, Abstract, Tcp };

// A listener on a socket of its own that says `greeting` to each connection
// it takes (nothing, when empty) and holds it open until it ends.
class FakeManager {
public:
    FakeManager(Place place, std::string greeting, const std::string& folder, int number)
        : greeting_(std::move(greeting)) {
        if (place == Place::Tcp) {
            listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof address;
            if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
                getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
                ADD_FAILURE() << "no TCP port: " << std::strerror(errno);
            id_ = "tcp/127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        } else {
            std::string name = place == Place::Path ? folder + "/manager" + std::to_string(number)
                                                    : "@simplecalc-test-" + std::to_string(getpid()) + "-" +
                                                          std::to_string(number);
            listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, name.data(), name.size());
            if (name[0] == '@') address.sun_path[0] = '\0';
            const socklen_t size =
                socklen_t(offsetof(sockaddr_un, sun_path) + name.size() + (name[0] == '@' ? 0 : 1));
            if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0)
                ADD_FAILURE() << "cannot listen on " << name << ": " << std::strerror(errno);
            id_ = "local/testhost:" + name;
        }
        listen(listener_, 8);
        taker_ = std::thread([this] {
            for (;;) {
                const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0) return;  // shut down
                if (!greeting_.empty()) [[maybe_unused]]
                    ssize_t n = write(connection, greeting_.data(), greeting_.size());
                taken_.push_back(connection);
            }
        });
    }
    ~FakeManager() {
        shutdown(listener_, SHUT_RDWR);  // wakes the accept
        taker_.join();
        close(listener_);
        for (int connection : taken_) close(connection);
    }
    const std::string& NetworkId() const { return id_; }

private:
    std::string greeting_;
    int listener_ = -1;
    std::string id_;
    std::vector<int> taken_;
    std::thread taker_;
};

// One network id of a case: a listener of the test's, or a text as it is.
struct Entry {
    enum class Kind { Greeting, Silent, WrongGreeting, Stale, Text } kind;
    Place place = Place::Path;
    const char* text = "";
};

struct Case {
    const char* name;
    std::vector<Entry> entries;  // in SESSION_MANAGER's order
    bool answers;
};

// A case shown by its name: GoogleTest would otherwise print its bytes,
// padding included, which memcheck reports as uninitialised.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

using K = Entry::Kind;

// clang-format off
const Case kCases[] = {
    {"GreetingOnAPath",            {{K::Greeting, Place::Path}},                        true},
    {"GreetingOnAnAbstractName",   {{K::Greeting, Place::Abstract}},                    true},
    {"GreetingOnATcpPort",         {{K::Greeting, Place::Tcp}},                         true},
    {"Silent",                     {{K::Silent, Place::Path}},                          false},
    {"SilentOnATcpPort",           {{K::Silent, Place::Tcp}},                           false},
    {"WrongGreeting",              {{K::WrongGreeting, Place::Path}},                   false},
    {"StaleSocket",                {{K::Stale}},                                        false},
    {"RefusedPort",                {{K::Text, Place::Path, "tcp/127.0.0.1:1"}},         false},
    {"StaleThenGreeting",          {{K::Stale}, {K::Greeting, Place::Path}},            true},
    {"RefusedThenGreeting",        {{K::Text, Place::Path, "tcp/127.0.0.1:1"}, {K::Greeting, Place::Abstract}}, true},
    {"SilentThenGreeting",         {{K::Silent, Place::Path}, {K::Greeting, Place::Path}}, false},
    {"UnknownTransportThenGreeting", {{K::Text, Place::Path, "decnet/testhost:0"}, {K::Greeting, Place::Path}}, true},
    {"HostNameNotLookedUp",        {{K::Text, Place::Path, "tcp/manager.invalid:7000"}}, false},
    {"NoTransport",                {{K::Text, Place::Path, "testhost:/tmp/.ICE-unix/1"}}, false},
    {"Empty",                      {{K::Text, Place::Path, ""}},                        false},
};
// clang-format on

class SessionManagerTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "session-manager-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A socket file nobody listens on any more.
    std::string StaleId(int number) {
        const std::string path = folder_ + "/stale" + std::to_string(number);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        listen(fd, 1);
        close(fd);
        return "unix/testhost:" + path;
    }

    std::string folder_;
    std::vector<std::unique_ptr<FakeManager>> managers_;
};

TEST_P(SessionManagerTest, AnswersAsTheFirstConnectionDoes) {
    const Case& c = GetParam();
    std::string ids;
    int number = 0;
    for (const Entry& entry : c.entries) {
        ++number;
        std::string id;
        switch (entry.kind) {
            case K::Greeting:
            case K::Silent:
            case K::WrongGreeting: {
                const std::string greeting = entry.kind == K::Greeting ? kGreeting
                                             : entry.kind == K::Silent ? std::string()
                                                                       : std::string("ICE?\r\n\0\0", 8);
                managers_.push_back(std::make_unique<FakeManager>(entry.place, greeting, folder_, number));
                id = managers_.back()->NetworkId();
                break;
            }
            case K::Stale: id = StaleId(number); break;
            case K::Text: id = entry.text; break;
        }
        ids += (ids.empty() ? "" : ",") + id;
    }
    // An answer is waited for as long as a loaded machine may need; where
    // none should come, the wait is the time limit itself.
    const auto limit = c.answers ? std::chrono::seconds(20) : std::chrono::milliseconds(300);
    EXPECT_EQ(ui::SessionManagerAnswers(ids, Clock::now() + limit), c.answers) << ids;
}

INSTANTIATE_TEST_SUITE_P(Managers, SessionManagerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
