// Serial port on termios: exclusive open (TIOCEXCL for other openers, flock because
// TIOCEXCL does not stop a privileged opener), raw line, eventfd wake-up.
#include "platform/net/SerialPort.h"

#include "platform/net/SerialDevices.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

// How long a close waits for written bytes to leave (a frame takes a few milliseconds at the
// line's speed).
constexpr auto kCloseDrainLimit = std::chrono::milliseconds(500);

// Pairs a baud rate given as a plain number with the termios speed constant that cfsetispeed and
// cfsetospeed take.
struct BaudRate
{
    unsigned rate;
    speed_t code;
};

// Only these thirteen rates are accepted by SetLine; any other number, such as 14400, makes
// FindBaud fail and SetLine report ERROR_INVALID_PARAMETER.
constexpr BaudRate kBaudRates[] = {
    { 300, B300 },       { 600, B600 },       { 1200, B1200 },     { 2400, B2400 },
    { 4800, B4800 },     { 9600, B9600 },     { 19200, B19200 },   { 38400, B38400 },
    { 57600, B57600 },   { 115200, B115200 }, { 230400, B230400 }, { 460800, B460800 },
    { 921600, B921600 },
};

bool FindBaud(unsigned rate, speed_t& code)
{
    for (const auto& b : kBaudRates) {
        if (b.rate == rate) {
            code = b.code;
            return true;
        }
    }
    return false;
}

// Returns 0 for any count outside 5 to 8, which SetLine treats as a rejected argument.
tcflag_t DataBitsFlag(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return 0;
    }
}

// Errors of a modem-line request that only mean "this device has no such line".
bool IsUnsupportedLine(int err) { return err == EINVAL || err == ENOTTY || err == ENOTSUP || err == EIO; }

void FailWith(DWORD error) { SetLastError(error); }

// What an error of opening or setting up a device says about the port.
SerialPort::OpenFault FaultOf(int err)
{
    // Several errno values collapse into one fault, so GetOpenFailure can name the cause in terms
    // of the port rather than the exact system error.
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return SerialPort::OpenFault::NoDevice;
    case EACCES:
    case EPERM:
    case EROFS: return SerialPort::OpenFault::AccessDenied;
    case EBUSY: return SerialPort::OpenFault::InUse;
    case EISDIR:
    case ENOTTY: return SerialPort::OpenFault::NotSerial;
    default: return SerialPort::OpenFault::Other;
    }
}

std::string SystemText(int err)
{
    char buffer[256];
    // Whatever text strerror_r yields is copied into the returned string before the local buffer
    // goes out of scope.
    return strerror_r(err, buffer, sizeof buffer);
}

} // namespace

// If eventfd fails, m_wakeFd stays negative: WakeUp then does nothing, and poll skips the negative
// descriptor in WaitForData.
SerialPort::SerialPort() { m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

SerialPort::~SerialPort()
{
    // Closing the device first drains output and releases the flock and TIOCEXCL before the wake
    // descriptor goes away.
    Close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// m_port is set only after OpenDevice, because OpenDevice resets it to 0 on success.
bool SerialPort::Open(unsigned port)
{
    std::string path = SerialDevicePath(port);
    // An empty path means the port number has no device mapping; the last error becomes
    // ERROR_FILE_NOT_FOUND, which the header lists as 2.
    if (path.empty())
        return OpenFailed(path, OpenFault::NoDevice, ENOENT, ERROR_FILE_NOT_FOUND);
    if (!OpenDevice(path))
        return false;
    m_port = port;
    return true;
}

bool SerialPort::OpenFailed(const std::string& devicePath, OpenFault fault, int err, DWORD lastError)
{
    m_openFailure = { fault, devicePath, SystemText(err) };
    FailWith(lastError);
    return false;
}

bool SerialPort::OpenDevice(const std::string& devicePath)
{
    // A second open on the same object is refused rather than leaking the current descriptor.
    if (IsOpen())
        return OpenFailed(devicePath, OpenFault::InUse, EBUSY, ERROR_ACCESS_DENIED);
    // O_NOCTTY keeps the device from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps open, read and write from blocking.
    int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A device held with TIOCEXCL refuses with EBUSY: the classic answer for a port in
        // use is "access denied".
        const int err = errno;
        return OpenFailed(devicePath, FaultOf(err), err, err == EBUSY ? ERROR_ACCESS_DENIED : ErrorFromErrno(err));
    }
    // LOCK_NB makes a lock held by another opener fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        // Another opener's lock: the port is in use, whatever word flock has for it.
        return OpenFailed(devicePath, OpenFault::InUse, EBUSY, ERROR_ACCESS_DENIED);
    }
    termios tio {};
    // tcgetattr fails on anything that is not a terminal, so this step doubles as the
    // serial-device check; TIOCEXCL is set only after it succeeds.
    if (::tcgetattr(fd, &tio) != 0) {
        const int err = errno;
        ::close(fd); // not a terminal device
        return OpenFailed(devicePath, err == EINVAL ? OpenFault::NotSerial : FaultOf(err), err,
                          ERROR_INVALID_PARAMETER);
    }
    ::ioctl(fd, TIOCEXCL);

    // The line becomes raw 8N1 with no hardware or software flow control; CLOCAL ignores the modem
    // status lines and CREAD enables the receiver.
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN and VTIME at 0, a read returns at once with whatever bytes are waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    // On failure, exclusivity is dropped before the descriptor closes, so the device is not left
    // marked exclusive.
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        int err = errno;
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return OpenFailed(devicePath, FaultOf(err), err, ErrorFromErrno(err));
    }
    ::tcflush(fd, TCIOFLUSH);

    // Object state is committed only after every setup step has succeeded; a failed open leaves
    // the previous fields untouched.
    m_fd = fd;
    m_port = 0;
    m_devicePath = devicePath;
    m_broken = false;
    m_openFailure = {};
    return true;
}

void SerialPort::Close()
{
    if (m_fd < 0)
        return;
    // What was written goes out before the line closes (a station that ends writes its
    // disconnect frame and closes at once); output that does not move is waited for a moment
    // only, and then dropped, so that the close does not wait for it either.
    int unsent = 0;
    // Polls the output queue every millisecond until it is empty, the ioctl fails, or 500 ms pass;
    // if 40 bytes are still stuck after 500 ms, unsent stays 40 and both directions are flushed.
    for (const auto until = std::chrono::steady_clock::now() + kCloseDrainLimit;
         ::ioctl(m_fd, TIOCOUTQ, &unsent) == 0 && unsent > 0 && std::chrono::steady_clock::now() < until;)
        ::usleep(1000);
    SetDtr(false);
    SetRts(false);
    ::tcflush(m_fd, unsent > 0 ? TCIOFLUSH : TCIFLUSH);
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd); // also releases the flock
    // Resetting m_broken lets a later open start with a fresh hang-up state.
    m_fd = -1;
    m_port = 0;
    m_devicePath.clear();
    m_broken = false;
}

// All arguments are checked before the device is touched, so a rejected call leaves the current
// line settings unchanged.
bool SerialPort::SetLine(unsigned baud, int dataBits, int parity, int stopBits)
{
    if (!IsOpen()) {
        FailWith(ERROR_INVALID_HANDLE);
        return false;
    }
    speed_t speed;
    tcflag_t size = DataBitsFlag(dataBits);
    bool validParity = parity == NoParity || parity == OddParity || parity == EvenParity;
    // Stop bits use the classic numbers, OneStopBit is 0 and TwoStopBits is 2, so passing 1 is
    // rejected.
    bool validStop = stopBits == OneStopBit || stopBits == TwoStopBits;
    if (!FindBaud(baud, speed) || size == 0 || !validParity || !validStop) {
        FailWith(ERROR_INVALID_PARAMETER);
        return false;
    }
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0) {
        FailWith(ErrorFromErrno(errno));
        return false;
    }
    // PARODD is cleared along with the others so that a switch from odd to even parity does not
    // keep the odd bit; for example, (9600, 7, EvenParity, TwoStopBits) yields CS7|PARENB|CSTOPB
    // at B9600.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    tio.c_cflag |= size;
    if (parity != NoParity)
        tio.c_cflag |= PARENB | (parity == OddParity ? PARODD : 0);
    if (stopBits == TwoStopBits)
        tio.c_cflag |= CSTOPB;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        FailWith(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

void SerialPort::MarkBroken() { m_broken = true; }

SerialPort::WaitResult SerialPort::WaitForData(int timeoutMs)
{
    if (!IsOpen()) {
        FailWith(ERROR_INVALID_HANDLE);
        return WaitResult::Error;
    }
    pollfd fds[2] = { { m_fd, POLLIN, 0 }, { m_wakeFd, POLLIN, 0 } };
    for (;;) {
        // A broken device keeps reporting what is left to read, then its state, at once.
        if (m_broken.load()) {
            if (BytesQueued() > 0)
                return WaitResult::Data;
            return WaitResult::HangUp;
        }
        int n = ::poll(fds, 2, timeoutMs);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailWith(ErrorFromErrno(errno));
            return WaitResult::Error;
        }
        if (n == 0)
            return WaitResult::TimedOut;
        // The wake descriptor is checked before the device, so a pending WakeUp wins over arriving
        // data.
        if (fds[1].revents & POLLIN) {
            std::uint64_t count;
            // Reading the eventfd resets its counter to zero, so several WakeUp calls made before
            // the wait are reported as one WokenUp.
            [[maybe_unused]] ssize_t r = ::read(m_wakeFd, &count, sizeof count);
            return WaitResult::WokenUp;
        }
        short ev = fds[0].revents;
        // POLLIN is trusted only when FIONREAD confirms queued bytes; otherwise the error checks
        // below decide.
        if ((ev & POLLIN) && BytesQueued() > 0)
            return WaitResult::Data;
        if (ev & POLLNVAL) {
            MarkBroken();
            FailWith(ERROR_INVALID_HANDLE);
            return WaitResult::Error;
        }
        if (ev & (POLLHUP | POLLERR)) {
            MarkBroken();
            return WaitResult::HangUp;
        }
        if (ev & POLLIN) {
            // Readable with nothing queued: a read tells whether the line is gone.
            char probe;
            // A zero-length read returns an error on a line that is gone; EAGAIN or success means
            // the device is alive, and the loop polls again.
            ssize_t r = ::read(m_fd, &probe, 0);
            if (r < 0 && errno != EAGAIN && errno != EINTR) {
                MarkBroken();
                return WaitResult::HangUp;
            }
        }
    }
}

void SerialPort::WakeUp()
{
    if (m_wakeFd < 0)
        return;
    std::uint64_t one = 1;
    // Adds 1 to the eventfd counter; the count stays until a wait reads it, which is how a wake-up
    // with no waiter is kept.
    [[maybe_unused]] ssize_t r = ::write(m_wakeFd, &one, sizeof one);
}

int SerialPort::BytesQueued() const
{
    if (!IsOpen())
        return -1;
    int queued = 0;
    if (::ioctl(m_fd, FIONREAD, &queued) != 0)
        return -1;
    return queued;
}

int SerialPort::Read(void* buffer, int size)
{
    if (!IsOpen()) {
        FailWith(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (size <= 0)
        return 0;
    for (;;) {
        // On this non-blocking descriptor, EAGAIN means nothing is waiting and is reported as 0
        // bytes, not as an error.
        ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(size));
        if (n >= 0)
            return static_cast<int>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN)
            return 0;
        // EIO marks the port broken, so the reader's next WaitForData returns HangUp at once
        // instead of sleeping.
        if (errno == EIO)
            MarkBroken();
        FailWith(ErrorFromErrno(errno));
        return -1;
    }
}

int SerialPort::Write(const void* data, int size, int timeoutMs)
{
    if (!IsOpen()) {
        FailWith(ERROR_INVALID_HANDLE);
        return -1;
    }
    // A device time-out is real time, not the process clock that tests may stop.
    using Clock = std::chrono::steady_clock;
    // A negative time-out makes this deadline unused, because waitMs then stays -1 and poll waits
    // without a limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    const auto* bytes = static_cast<const unsigned char*>(data);
    int written = 0;
    while (written < size) {
        ssize_t n = ::write(m_fd, bytes + written, static_cast<size_t>(size - written));
        // Partial writes are common on a full queue; the loop resumes from the first unsent byte.
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            if (errno == EIO)
                MarkBroken();
            FailWith(ErrorFromErrno(errno));
            // Once some bytes have gone out, the count is returned instead of -1, so the caller
            // knows how much left.
            return written > 0 ? written : -1;
        }
        int waitMs = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // For example, with timeoutMs 100, 30 bytes written and the deadline passed, the call
            // returns 30 with ERROR_TIMEOUT set.
            if (left <= 0) {
                FailWith(ERROR_TIMEOUT);
                return written;
            }
            waitMs = static_cast<int>(left);
        }
        pollfd pfd { m_fd, POLLOUT, 0 };
        int r = ::poll(&pfd, 1, waitMs);
        if (r < 0 && errno != EINTR) {
            FailWith(ErrorFromErrno(errno));
            return written > 0 ? written : -1;
        }
        // Hang-up or error is treated as fatal only when the device is not also writable, so a
        // final POLLOUT still lets the loop try again.
        if (r > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(pfd.revents & POLLOUT)) {
            MarkBroken();
            FailWith(ERROR_INVALID_HANDLE);
            return written > 0 ? written : -1;
        }
    }
    return written;
}

bool SerialPort::Purge(bool received, bool transmit)
{
    if (!IsOpen()) {
        FailWith(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!received && !transmit)
        return true;
    // Maps the two flags to one tcflush selector; if neither is set, the call returned true above
    // without touching the device.
    int which = received && transmit ? TCIOFLUSH : (received ? TCIFLUSH : TCOFLUSH);
    if (::tcflush(m_fd, which) != 0) {
        FailWith(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool SerialPort::SetModemLine(int line, bool on)
{
    if (!IsOpen()) {
        FailWith(ERROR_INVALID_HANDLE);
        return false;
    }
    // TIOCMBIS sets and TIOCMBIC clears the bits in line; errors that only mean the line does not
    // exist are swallowed, so pseudo-terminals succeed.
    if (::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) != 0 && !IsUnsupportedLine(errno)) {
        FailWith(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool SerialPort::SetDtr(bool on) { return SetModemLine(TIOCM_DTR, on); }
bool SerialPort::SetRts(bool on) { return SetModemLine(TIOCM_RTS, on); }

} // namespace platform
