// monitor-sim: a bedside monitor for trying the central station by hand and for tests.
//
//   monitor-sim (--tcp HOST:PORT [--local ADDRESS] | --serial DEVICE | --pty) [--monitor N]
//               [--display-mode N] [--patient ID,LAST,FIRST] [--seconds N] [--ctg FILE | --fhr BPM]
//               [--wave-burst] [--answer-limit SECONDS] [--fault KIND@SECOND]...
//
// It announces itself (with its patient: --patient, else SIM-0001 Jane Doe), then sends one
// parameter packet every second and the monitor's 25 wave packets a second, 40 ms apart as a
// monitor streams them (--wave-burst: each second's 25 at once, then the parameter packet),
// prints what the station answers and acknowledges the settings the station sends; the alarm
// settings it takes are what it judges its heart rate by, and a patient the station sends (an
// admission) becomes its patient, printed as "patient: ID LAST FIRST". --fhr plays a steady FHR1 instead of
// the trace. Faults: garbage, wrong-key, wrong-size, silence (stops sending, keeps the link),
// jump-back (the sequence number goes back 60 s), disconnect (the monitor's disconnect notice),
// drop (the link closes without a word), fhr-high and fhr-low (FHR1 goes to 175 or 90 bpm,
// outside the default limits, so the monitor raises its alarm) and fhr-back (the trace, or the
// steady FHR1, again).
//
// It repeats its connect notice every second until the station answers it. A serial line does
// not end when the station goes: on --serial and --pty the monitor announces itself again (its
// connect frame, every second until answered) after the station's disconnect frame, or after
// 5 s without any answer of the station while it sends (--answer-limit: that many seconds), and
// runs on. --pty makes a pseudo-terminal and prints the device the station is to open ("serial
// device: /dev/pts/N").
// It writes only to its standard output and error; it keeps no log files.
//
// Exit status: 0 when it ran its seconds or left the link itself (disconnect, drop); 1 when the link cannot be opened;
// 2 for a wrong command line; 3 when the station refused the monitor or closed the link (TCP).
#include "tools/monitor-sim/MonitorSim.h"

#include "nrdata/packet/PKControl.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

using monitorsim::MonitorSim;

namespace {

void Usage()
{
    std::fprintf(stderr,
                 "usage: monitor-sim (--tcp HOST:PORT [--local ADDRESS] | --serial DEVICE | --pty) [--monitor N]\n"
                 "                   [--display-mode N] [--patient ID,LAST,FIRST] [--seconds N]\n"
                 "                   [--ctg FILE | --fhr BPM] [--wave-burst] [--answer-limit SECONDS]\n"
                 "                   [--fault KIND@SECOND]...\n"
                 "faults: garbage wrong-key wrong-size silence jump-back disconnect drop fhr-high fhr-low fhr-back\n");
}

void Print(const std::vector<monitorsim::Reply>& replies)
{
    for (const auto& reply : replies) {
        std::printf("station:");
        for (std::size_t i = 0; i < reply.packet.size() && i < 4; ++i)
            std::printf(" %02X", reply.packet[i]);
        std::printf(reply.packet.size() > 4 ? " ... (%zu bytes)\n" : "\n", reply.packet.size());
        PKPatient_v110 patient;
        if (!reply.packet.empty() && reply.packet[0] == PK_TYPE_PATIENT
            && patient.SetPacket(reply.packet.data(), int(reply.packet.size()), FALSE) != 0)
            std::printf("patient: %s %s %s\n", patient.GetPatientId().GetString(), patient.GetLastName().GetString(),
                        patient.GetFirstName().GetString());
    }
    std::fflush(stdout);
}

// A monitor on a serial line takes the station for gone after this long without any answer
// while it sends (the station answers every parameter packet). A test that plays the station
// answers as fast as its machine lets it: it gives a limit no shorter than it waits itself.
constexpr long kSerialAnswerLimitSeconds = 5;

constexpr int kExitLinkFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStationClosed = 3;

// "ID,LAST,FIRST" into its three parts; false unless there are exactly three and an id.
bool SplitPatient(const std::string& value, std::string parts[3])
{
    const auto first = value.find(',');
    const auto second = first == std::string::npos ? first : value.find(',', first + 1);
    if (second == std::string::npos || value.find(',', second + 1) != std::string::npos || first == 0)
        return false;
    parts[0] = value.substr(0, first);
    parts[1] = value.substr(first + 1, second - first - 1);
    parts[2] = value.substr(second + 1);
    return true;
}

// The station closed the link: says when, and the status to end with.
int StationClosed(const char* when)
{
    std::fprintf(stderr, "monitor-sim: the station closed the link %s\n", when);
    std::fflush(stdout);
    return kExitStationClosed;
}

// Says when the far end of a serial line is closed (the station's port) and when it is open
// again; a cable does not tell a monitor this, a pseudo-terminal does.
void TellLine(const MonitorSim& sim)
{
    static bool s_closed = false;
    if (!sim.IsSerial() || sim.LineClosed() == s_closed)
        return;
    s_closed = sim.LineClosed();
    std::fprintf(stderr, s_closed ? "monitor-sim: the far end of the line is closed\n"
                                  : "monitor-sim: the far end of the line is open again\n");
}

// Sends the connect notice, again every second until the station answers it, as a monitor
// does: a busy station may take a while, and packets without the key it gives are refused.
// False when the link closed first.
bool AwaitConnectAnswer(MonitorSim& sim)
{
    using Clock = std::chrono::steady_clock;
    for (int sent = 0;; ++sent) {
        // Said once: a station that is away may stay so for a while.
        if (sent == 1)
            std::fprintf(stderr, "monitor-sim: no answer to the connect notice yet; sending it again every second\n");
        if (!sim.Send(sim.ConnectPacket()))
            return false;
        const auto repeat = Clock::now() + std::chrono::seconds(1);
        for (auto now = Clock::now(); now < repeat; now = Clock::now()) {
            const auto replies =
                sim.Poll(int(std::chrono::duration_cast<std::chrono::milliseconds>(repeat - now).count()) + 1);
            TellLine(sim);
            Print(replies);
            for (const auto& reply : replies)
                if (reply.IsAck(PK_CONTROL_CONNECT))
                    return true;
            if (sim.PeerClosed() || !sim.IsOpen())
                return false;
        }
    }
}

// What follows the answered connect notice: protocol version, settings, patient and alarm
// limits, and the station's answers to them. False when the link is gone.
bool AnnounceSettings(MonitorSim& sim)
{
    if (!sim.Send(sim.VersionPacket()) || !sim.Send(sim.MonitorPacket()) || !sim.Send(sim.PatientPacket())
        || !sim.Send(sim.AlarmPacket()))
        return false;
    Print(sim.WaitReplies(4, 3000));
    return true;
}

// One second of data from `start` on: the parameter packet and the second's wave packets, the
// waves one every 40 ms as a monitor streams them, or all at once (`burst`). False when the link
// is gone.
bool SendSecond(MonitorSim& sim, std::chrono::steady_clock::time_point start, bool burst)
{
    if (burst)
        return sim.SendSecond();
    constexpr auto kWavePeriod = std::chrono::milliseconds(1000 / MonitorSim::kWavesPerSecond);
    for (int i = 0; i < MonitorSim::kWavesPerSecond; ++i) {
        std::this_thread::sleep_until(start + i * kWavePeriod);
        if (!sim.Send(sim.WavePacket()) || (i == 0 && !sim.Send(sim.ParamPacket())))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string tcp, serial, local, ctg = monitorsim::SampleTracePath();
    std::string patient[3] = { "SIM-0001", "Doe", "Jane" };
    int monitor = 1, displayMode = 2, steadyFhr = 0;
    long seconds = 0, answerLimit = kSerialAnswerLimitSeconds;
    bool waveBurst = false, pty = false;
    std::multimap<long, std::string> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wave-burst" || arg == "--pty") {
            (arg == "--pty" ? pty : waveBurst) = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr) {
            Usage();
            return kExitUsage;
        }
        ++i;
        if (arg == "--tcp")
            tcp = value;
        else if (arg == "--local")
            local = value;
        else if (arg == "--serial")
            serial = value;
        else if (arg == "--monitor")
            monitor = std::atoi(value);
        else if (arg == "--display-mode")
            displayMode = std::atoi(value);
        else if (arg == "--patient") {
            if (!SplitPatient(value, patient)) {
                Usage();
                return kExitUsage;
            }
        } else if (arg == "--seconds")
            seconds = std::atol(value);
        else if (arg == "--answer-limit") {
            answerLimit = std::atol(value);
            if (answerLimit < 1) {
                Usage();
                return kExitUsage;
            }
        }
        else if (arg == "--ctg")
            ctg = value;
        else if (arg == "--fhr")
            steadyFhr = std::atoi(value);
        else if (arg == "--fault") {
            const char* at = std::strchr(value, '@');
            if (at == nullptr) {
                Usage();
                return kExitUsage;
            }
            faults.emplace(std::atol(at + 1), std::string(value, at));
        } else {
            Usage();
            return kExitUsage;
        }
    }

    MonitorSim sim;
    sim.SetMonitorNumber(monitor);
    sim.SetDisplayMode(displayMode);
    sim.SetPatient(patient[0], patient[2], patient[1]);
    sim.LoadTrace(ctg);
    sim.SetSteadyFhr(steadyFhr);
    // A link the station closes is told by a failed send, never by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    bool open = false;
    if (!tcp.empty()) {
        const auto colon = tcp.rfind(':');
        open = colon != std::string::npos
               && sim.ConnectTcp(tcp.substr(0, colon), std::atoi(tcp.c_str() + colon + 1), local);
    } else if (!serial.empty()) {
        open = sim.OpenSerial(serial);
    } else if (pty) {
        std::string device;
        open = sim.OpenPty(device);
        if (open) {
            std::printf("serial device: %s\n", device.c_str());
            std::fflush(stdout);
        }
    }
    if (!open) {
        std::fprintf(stderr, "monitor-sim: cannot open the link\n");
        Usage();
        return kExitLinkFailed;
    }

    // The connect notice first; its ACK gives the key the other packets carry. A station that
    // refuses the monitor (it has no free bed) closes the link instead.
    if (!AwaitConnectAnswer(sim))
        return StationClosed("before taking the monitor: it refused it (no free bed?)");
    if (!AnnounceSettings(sim))
        return StationClosed("while the monitor announced itself");

    bool silent = false;
    auto next = std::chrono::steady_clock::now();
    auto answered = next;
    for (long second = 0; seconds == 0 || second < seconds; ++second) {
        auto [first, last] = faults.equal_range(second);
        for (auto it = first; it != last; ++it) {
            const std::string& fault = it->second;
            std::printf("fault: %s\n", fault.c_str());
            if (fault == "garbage")
                sim.InjectGarbage(37);
            else if (fault == "wrong-key")
                sim.Send(MonitorSim::WithWrongKey(sim.ParamPacket()));
            else if (fault == "wrong-size")
                sim.Send(MonitorSim::WithWrongSize(sim.ParamPacket()));
            else if (fault == "silence")
                silent = true;
            else if (fault == "jump-back")
                sim.JumpSequenceBack(60);
            else if (fault == "disconnect") {
                // The monitor says goodbye and leaves.
                sim.Send(sim.DisconnectPacket());
                Print(sim.Poll(500));
                sim.Drop();
            }
            else if (fault == "drop")
                sim.Drop();
            else if (fault == "fhr-high")
                sim.SetSteadyFhr(MonitorSim::kHighFhr);
            else if (fault == "fhr-low")
                sim.SetSteadyFhr(MonitorSim::kLowFhr);
            else if (fault == "fhr-back")
                sim.SetSteadyFhr(steadyFhr);
        }
        if (!sim.IsOpen())
            break; // the monitor left the link itself
        if (sim.PeerClosed() || (!silent && !SendSecond(sim, next, waveBurst)))
            return StationClosed("while the monitor was sending");
        next += std::chrono::seconds(1);
        std::this_thread::sleep_until(next);
        const auto replies = sim.Poll(0);
        TellLine(sim);
        Print(replies);
        const auto now = std::chrono::steady_clock::now();
        if (!replies.empty())
            answered = now;
        if (!sim.IsSerial())
            continue;
        // A serial line never tells the monitor that the station went: its disconnect frame, or
        // its silence, does. The monitor announces itself again, and whichever station listens
        // then takes it.
        const bool closed = std::any_of(replies.begin(), replies.end(), [](const monitorsim::Reply& reply) {
            return reply.IsControl(PK_CONTROL_DISCONNECT, 0);
        });
        const bool unanswered = !silent && now - answered > std::chrono::seconds(answerLimit);
        if (!closed && !unanswered)
            continue;
        if (closed)
            std::fprintf(stderr, "monitor-sim: the station closed the link; announcing the monitor again\n");
        else
            std::fprintf(stderr, "monitor-sim: no answer from the station for %ld s; announcing the monitor again\n",
                         answerLimit);
        if (!AwaitConnectAnswer(sim) || !AnnounceSettings(sim))
            return StationClosed("while the monitor announced itself again");
        next = answered = std::chrono::steady_clock::now();
    }
    Print(sim.Poll(100));
    return 0;
}
