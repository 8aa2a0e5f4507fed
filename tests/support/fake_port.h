#pragma once
// In-process serial ports for the clone tests: while a FakePortEnv lives,
// every port the program opens is connected to one SimLine (and so to a
// simulated radio), COM numbers map through a private settings file, and
// the line runs on the program's clock (a platform::ManualClock in tests).
#include <QTemporaryDir>

#include <cstdint>
#include <string>

#include "link/clonedrv.h"
#include "platform/serial_port.h"
#include "support/sim_radio.h"

namespace testsupport {

struct FakePortEnv {
    explicit FakePortEnv(SimLine& line, int comNumber = 3);
    ~FakePortEnv();
    FakePortEnv(const FakePortEnv&) = delete;
    FakePortEnv& operator=(const FakePortEnv&) = delete;

    SimLine& line;
    std::string path;  // the path COM<comNumber> maps to

    // Switches for port faults.
    platform::SerialOpenError openError = platform::SerialOpenError::None;  // fail opens so
    bool stallWrites = false;   // the driver accepts no byte
    bool writeFails = false;    // writes fail hard (device gone)
    bool lineStalled = false;   // what the driver took stays there: nothing leaves on the line
    std::size_t driverCapacity = 4096;

    // What happened.
    int opens = 0;
    int openNow = 0;
    platform::SerialLine lastLine;

private:
    QTemporaryDir settingsDir_;
    platform::SerialPortFactory saved_;
};

// Registers COM<number> = path in the current (test) settings file.
void MapComPort(int number, const std::string& path);

// Sets an engine up as the clone manager does, for the simulated radio on
// COM<comNumber>: "9600,N,8,1", the radio's model code, its memory size,
// settle 200 ms, blocks of 64 bytes, read time-out 3 s, acknowledgement 10 s.
void ConfigureForSimRadio(cmcCloneDrv& drv, int comNumber);

}  // namespace testsupport
