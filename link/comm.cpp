#include "link/comm.h"

#include <algorithm>
#include <cctype>

#include "base/textutil.h"
#include "platform/comports.h"

cmcComm::cmcComm() : pump_(new cmcTask)
{
    pump_->SetCallback([this](cmcTask*) { PumpOutput(); });
}

cmcComm::~cmcComm()
{
    Close();
    cmcTask::Dispose(pump_);
}

std::optional<std::string> cmcComm::GetField(std::string_view text, char separator, unsigned index)
{
    return ::GetField(text, separator, static_cast<int>(index));
}

bool cmcComm::ParseSettings(const char* settings)
{
    if (!settings)
        return false;
    const auto baud = GetField(settings, ',', 0);
    const auto parity = GetField(settings, ',', 1);
    const auto data = GetField(settings, ',', 2);
    const auto stop = GetField(settings, ',', 3);
    if (!baud || !parity || !data || !stop)
        return false;
    baud_ = LeadingInt(*baud);
    if (baud_ <= 0)
        return false;
    const char p = parity->empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>((*parity)[0])));
    if (p != 'N' && p != 'E' && p != 'O' && p != 'M')
        return false;
    parity_ = p;
    dataBits_ = std::clamp(LeadingInt(*data), 4, 8);
    stopBits_ = *stop == "1.5" ? 1 : *stop == "2" ? 2 : 0;
    return true;
}

bool cmcComm::Open(int port, const char* settings)
{
    if (IsOpen())
        return false;
    portNumber_ = port;
    writeError_ = 0;
    openError_ = platform::SerialOpenError::None;
    if (!ParseSettings(settings)) {
        openError_ = platform::SerialOpenError::BadSettings;
        return false;
    }
    const std::string path = platform::ComPortPath(port);
    if (path.empty()) {
        openError_ = platform::SerialOpenError::NotFound;
        return false;
    }
    std::unique_ptr<platform::SerialPort> p = platform::CreateSerialPort();
    platform::SerialLine line;
    line.baud = baud_;
    line.parity = parity_;
    line.dataBits = dataBits_;
    line.stopBits = stopBits_;
    if (!p->Open(path, line)) {
        openError_ = p->LastOpenError();
        return false;  // the port closed whatever it had opened
    }
    port_ = std::move(p);
    output_.Clear();
    stall_ = cmcTick();
    lastOutQueue_ = 0;
    return true;
}

int cmcComm::Close()
{
    pump_->SetInterval(-1);
    if (port_) {
        port_->Close();
        port_.reset();
    }
    output_.Clear();
    writeError_ = 0;
    stall_ = cmcTick();
    return 0;
}

int cmcComm::Send(const std::uint8_t* bytes, int n)
{
    if (!IsOpen())
        return 0;
    pump_->SetInterval(-1);
    output_.Append(bytes, n);
    pump_->SetInterval(0);
    PumpOutput();
    return 0;
}

int cmcComm::Read(std::uint8_t* buffer, unsigned n)
{
    if (!IsOpen() || n == 0)
        return 0;
    return static_cast<int>(port_->Read(buffer, n));
}

unsigned cmcComm::GetInQueue() { return IsOpen() ? port_->InQueue() : 0; }

unsigned cmcComm::GetOutQueue() { return IsOpen() ? port_->OutQueue() : 0; }

int cmcComm::GetPendingOutput() { return static_cast<int>(GetOutQueue()) + output_.GetCount(); }

// How long the driver may refuse every byte before the write counts as
// failed: the line time of the chunk at 100000 / baud ms a byte, plus 3 s.
unsigned cmcComm::StallLimitMs(int chunk) const
{
    const unsigned perByte = static_cast<unsigned>(100000 / std::max(baud_, 1));
    return static_cast<unsigned>(chunk) * perByte + 3000;
}

void cmcComm::PumpOutput()
{
    int next = -1;
    if (IsOpen() && !writeError_) {
        const int chunk = std::min(output_.GetCount(), kOutQueueSize);
        const unsigned queued = GetOutQueue();
        bool moved = queued < lastOutQueue_;  // the driver is putting bytes on the line
        if (chunk > 0 && queued == 0) {
            const long written = port_->Write(output_.GetData(), static_cast<size_t>(chunk));
            if (written < 0) {
                writeError_ = 1;  // the device is gone or refuses output
            } else if (written > 0) {
                // A partial write is normal: the rest goes at a later tick.
                output_.DropFront(static_cast<int>(written));
                moved = true;
            }
        }
        lastOutQueue_ = GetOutQueue();
        // The pump runs while bytes wait here or with the driver. Output that
        // cannot move for longer than the line time of what waits (the next
        // chunk, else the driver's queue) plus 3 s is a failed write.
        const bool waiting = output_.GetCount() > 0 || lastOutQueue_ > 0;
        if (!writeError_ && waiting) {
            if (moved) {
                stall_ = cmcTick();
            } else {
                if (!stall_.IsRunning())
                    stall_.Start(StallLimitMs(output_.GetCount() > 0 ? chunk : static_cast<int>(lastOutQueue_)));
                if (stall_.GetRemaining() == 0)
                    writeError_ = 1;
            }
            if (!writeError_)
                next = 10;
        }
    }
    pump_->SetInterval(next);
}
