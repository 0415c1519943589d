// A station of a test's own on loopback for one monitor simulator program: it answers the
// monitor's connect notice and announcement as the station does and notes when each wave
// packet comes whole. For the tests and the benchmark of how the simulator paces its waves.
#pragma once

#include "support/MonitorSimProcess.h"

#include "nrdata/packet/PKBase.h"
#include "nrdata/packet/PKControl.h"
#include "nrdata/packet/PKLength.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace stationtest {

// A socket listening on loopback at a port the system chooses (kept open, so nobody else gets
// it), and that port; -1 when it could not listen.
inline int ListenOnLoopback(unsigned& port)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// Runs monitor-sim with `simulatorArguments` against the station on loopback until it has run
// its seconds and left: when each wave packet came whole. Empty when the monitor did not dial.
inline std::vector<std::chrono::steady_clock::time_point>
WaveArrivals(const std::vector<std::string>& simulatorArguments)
{
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    unsigned port = 0;
    const int listener = ListenOnLoopback(port);
    if (listener < 0)
        return arrivals;
    std::vector<std::string> arguments{"--tcp", "127.0.0.1:" + std::to_string(port)};
    arguments.insert(arguments.end(), simulatorArguments.begin(), simulatorArguments.end());
    MonitorSimProcess sim;
    pollfd waiting{listener, POLLIN, 0};
    const int link = sim.Start(arguments) && poll(&waiting, 1, 30000) == 1
                         ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)
                         : -1;
    close(listener);
    if (link < 0)
        return arrivals;
    // The connect notice's ACK gives the key; the announcement's ACKs spare the monitor its wait
    // for them before it streams.
    const auto answer = [&](BYTE code, BYTE data) {
        PKControl packet;
        packet.SetType(code);
        packet.SetData(data);
        packet.SetKey(0x2A);
        send(link, packet.GetPacket(), std::size_t(packet.GetPacketSize()), MSG_NOSIGNAL);
    };
    // Each packet kind's length; a byte that starts none is stepped over.
    const auto sizeOf = [](BYTE kind) { return std::size_t(std::max(PacketLength(kind), 1)); };
    std::vector<BYTE> stream;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{link, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0)
            continue;
        BYTE buffer[4096];
        const ssize_t got = recv(link, buffer, sizeof buffer, 0);
        if (got <= 0)
            break; // the monitor ran its seconds and left
        const auto now = std::chrono::steady_clock::now();
        stream.insert(stream.end(), buffer, buffer + got);
        std::size_t at = 0;
        while (at < stream.size() && at + sizeOf(stream[at]) <= stream.size()) {
            const BYTE kind = stream[at];
            if (kind == PK_TYPE_CONTROL && stream[at + 1] == PK_CONTROL_CONNECT)
                answer(PK_CONTROL_ACK, PK_CONTROL_CONNECT);
            else if (kind == PK_TYPE_PROTOCOL_VER || kind == PK_TYPE_MONITOR || kind == PK_TYPE_PATIENT ||
                     kind == PK_TYPE_ALARM)
                answer(PK_CONTROL_ACK, kind);
            else if (kind == PK_TYPE_WAVE)
                arrivals.push_back(now);
            at += sizeOf(kind);
        }
        stream.erase(stream.begin(), stream.begin() + long(at));
    }
    close(link);
    sim.WaitForEnd(std::chrono::seconds(30));
    return arrivals;
}

} // namespace stationtest
