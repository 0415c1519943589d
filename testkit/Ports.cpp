#include "testkit/Ports.h"

#include "testkit/BuildFolders.h"
#include "testkit/RunProgram.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testkit {
namespace {

// The lowest port of the range the kernel hands out for the own ends of connections.
unsigned FirstEphemeralPort()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    unsigned first = 0;
    return range >> first && first > 0 ? first : 32768;
}

bool Bindable(unsigned port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

} // namespace

unsigned ReservedPort()
{
    // One folder of lock files for every test process of this user on the machine.
    const std::string folder = "/tmp/tarvic-test-ports-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    constexpr unsigned kLowest = 20000;
    const unsigned end = FirstEphemeralPort();
    if (end <= kLowest)
        return 0;
    const unsigned count = end - kLowest;
    std::random_device seed;
    const unsigned start = seed() % count;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned port = kLowest + (start + i) % count;
        const std::string lock = folder + "/" + std::to_string(port);
        const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // Held until the process ends: the lock goes with it, however it ends.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && Bindable(port))
            return port;
        close(fd);
    }
    return 0;
}

bool WaitForListener(unsigned port, std::chrono::seconds limit, pid_t pid)
{
    std::vector<std::string> argv = {SourcePath("scripts/wait-listener"), std::to_string(port),
                                     std::to_string(std::max<long long>(limit.count(), 1))};
    if (pid > 0)
        argv.push_back(std::to_string(pid));
    return RunProgram(argv).exitCode == 0;
}

} // namespace testkit
