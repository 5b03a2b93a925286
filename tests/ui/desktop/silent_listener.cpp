// A socket that takes every connection and never says a word: a session bus
// that is hung, or something else listening where the bus should be.
//   silent_listener PATH
// Prints "ready" once it listens on the Unix socket PATH; runs until a
// signal ends it.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path)) {
        std::fprintf(stderr, "usage: silent_listener PATH (shorter than %zu bytes)\n",
                     sizeof(sockaddr_un::sun_path));
        return 2;
    }
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, argv[1]);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 64) != 0) {
        std::perror("silent_listener");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    std::vector<int> taken;  // held open, never read
    for (;;) {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            taken.push_back(connection);
        else
            sleep(1);  // out of descriptors: the ones taken stay silent
    }
}
