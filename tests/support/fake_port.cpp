/*
 * Supplies in-process serial ports for the clone tests. FakePortEnv keeps a private settings
 * folder, maps a COM number to a fake path there, and installs a port factory whose ports all
 * share its state; its destructor reinstalls the previous factory. Each FakeSerialPort moves bytes
 * through the env's SimLine. Before using the line, a port advances it to the platform tick count
 * unless the env stalls it, and it obeys the env's fault switches and driver capacity.
 */
#include "support/fake_port.h"

#include <QSettings>

#include <algorithm>

#include "platform/clock.h"

namespace testsupport {
namespace {

class FakeSerialPort : public platform::SerialPort {
public:
    explicit FakeSerialPort(FakePortEnv& env) : env_(env) {}
    // Closing here keeps env_.openNow right when a test drops a port without closing it.
    ~FakeSerialPort() override { Close(); }

    bool Open(const std::string& path, const platform::SerialLine& line) override
    {
        error_ = platform::SerialOpenError::None;
        // A second Open on a port that is already open fails without setting an error code.
        if (open_)
            return false;
        if (path != env_.path) {
            error_ = platform::SerialOpenError::NotFound;
            return false;
        }
        if (env_.openError != platform::SerialOpenError::None) {
            error_ = env_.openError;
            return false;
        }
        // openNow counts open ports across all FakeSerialPorts of this env, so a second port is
        // refused as Busy while the first is still open.
        if (env_.openNow > 0) {
            error_ = platform::SerialOpenError::Busy;
            return false;
        }
        open_ = true;
        ++env_.opens;
        ++env_.openNow;
        env_.lastLine = line;
        return true;
    }
    void Close() override
    {
        if (open_) {
            open_ = false;
            --env_.openNow;
        }
    }
    bool IsOpen() const override { return open_; }
    std::size_t Read(std::uint8_t* buffer, std::size_t n) override
    {
        if (!open_)
            return 0;
        // The line is brought up to the current clock first, so bytes that have arrived by now can
        // be read.
        Advance();
        return env_.line.ToProgram(buffer, n);
    }
    long Write(const std::uint8_t* bytes, std::size_t n) override
    {
        if (!open_ || env_.writeFails)
            return -1;
        // Advanced before the room is measured, so bytes the line has carried off by this time no
        // longer count as queued.
        Advance();
        if (env_.stallWrites)
            return 0;
        const std::size_t queued = env_.line.QueuedFromProgram();
        // With driverCapacity 4096 and 4000 bytes queued, room is 96, so a 200-byte write takes 96
        // and returns 96. The comparison keeps room at 0 instead of wrapping when more is queued
        // than the capacity.
        const std::size_t room = queued < env_.driverCapacity ? env_.driverCapacity - queued : 0;
        n = std::min(n, room);
        env_.line.FromProgram(bytes, n);
        Advance();
        return static_cast<long>(n);
    }
    unsigned InQueue() override
    {
        if (!open_)
            return 0;
        Advance();
        return static_cast<unsigned>(env_.line.WaitingForProgram());
    }
    unsigned OutQueue() override
    {
        if (!open_)
            return 0;
        Advance();
        return static_cast<unsigned>(env_.line.QueuedFromProgram());
    }
    platform::SerialOpenError LastOpenError() const override { return error_; }

private:
    void Advance()
    {
        // With lineStalled set the line is never advanced, so queued bytes stay queued.
        if (!env_.lineStalled)
            env_.line.Advance(platform::TickCount());
    }

    FakePortEnv& env_;
    bool open_ = false;
    platform::SerialOpenError error_ = platform::SerialOpenError::None;
};

}  // namespace

void MapComPort(int number, const std::string& path)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Vexa", "PG-7700AX");
    s.setValue(QString("Ports/COM%1").arg(number), QString::fromStdString(path));
    s.sync();
}

void ConfigureForSimRadio(cmcCloneDrv& drv, int comNumber)
{
    drv.SetPort(comNumber, "9600,N,8,1");
    drv.SetModelWords(kSimModelCode, 0);
    drv.SetImageSize(static_cast<int>(kSimMemorySize));
    drv.SetSettleDelay(200);
    drv.SetBlockSize(64);
    drv.SetReadTimeout(3000);
    drv.SetAckTimeout(10000);
}

FakePortEnv::FakePortEnv(SimLine& l, int comNumber) : line(l), path("fake:COM" + std::to_string(comNumber))
{
    // Must come before MapComPort, which writes through the QSettings user path.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    MapComPort(comNumber, path);
    // Every port the program creates through the platform factory refers to this env. The previous
    // factory is kept in saved_ and put back by the destructor.
    saved_ = platform::SetSerialPortFactory([this] { return std::make_unique<FakeSerialPort>(*this); });
}

FakePortEnv::~FakePortEnv() { platform::SetSerialPortFactory(saved_); }

}  // namespace testsupport
