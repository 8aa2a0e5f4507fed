#include <gtest/gtest.h>

#include <cstring>

#include "clone_rig.h"
#include "link/clone_frame.h"

using testsupport::kSimMemorySize;
using testsupport::RadioFault;
using testsupport::SimRadio;
using testsupport::SimRadioOptions;

namespace {

const AddressRange kFull[] = {{0, kSimMemorySize - 1}};

SimRadioOptions WithFault(RadioFault f)
{
    SimRadioOptions o;
    o.fault = f;
    return o;
}

}  // namespace

TEST(CloneDrv, IdentifyOnSilentEchoingAndUndecidedLines)
{
    struct Case {
        bool echoLine;
        int modeBefore;
        int modeAfter;
    } cases[] = {{false, 2, 0}, {true, 2, 1}, {false, 0, 0}, {true, 1, 1}};
    for (const Case& c : cases) {
        CloneRig rig({}, c.echoLine);
        rig.drv.SetEchoMode(c.modeBefore);
        const auto r = rig.Identify();
        ASSERT_TRUE(r) << c.echoLine << c.modeBefore;
        EXPECT_EQ(r->code, CloneResult::Ok);
        EXPECT_EQ(r->word1, 0x3867);
        EXPECT_EQ(r->word2, 2);
        EXPECT_EQ(r->info, rig.radio.InfoBlock());
        EXPECT_EQ(rig.drv.GetEchoMode(), c.modeAfter);
        EXPECT_FALSE(rig.drv.IsBusy());
        EXPECT_FALSE(rig.drv.Comm().IsOpen());
        EXPECT_EQ(rig.env.lastLine.baud, 9600);
        EXPECT_EQ(rig.env.lastLine.dataBits, 8);
        EXPECT_EQ(rig.env.lastLine.parity, 'N');
        EXPECT_EQ(rig.env.lastLine.stopBits, 0);
    }
}

TEST(CloneDrv, OwnRequestComingBackOnALineThoughtSilentIsNoAnswer)
{
    CloneRig rig(WithFault(RadioFault::NoReply), true);
    rig.drv.SetEchoMode(0);
    const std::uint32_t start = rig.clock.Now();
    const auto r = rig.Identify();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, CloneResult::NoAnswer);
    EXPECT_LT(r->endedAt - start, 1000u);  // at once, not after the time-out
}

TEST(CloneDrv, FullReadAndWriteRoundTripWithAndWithoutEcho)
{
    for (bool echo : {false, true}) {
        CloneRig rig({}, echo);
        rig.drv.SetEchoMode(2);
        ASSERT_EQ(rig.Identify()->code, CloneResult::Ok);

        const auto read = rig.Read(kFull);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->code, CloneResult::Ok) << "echo " << echo;
        EXPECT_TRUE(read->image == rig.radio.Memory());
        EXPECT_EQ(rig.drv.GetDataBytes(), static_cast<int>(kSimMemorySize));

        // Write a different image back and compare what the radio holds.
        std::vector<std::uint8_t> next = SimRadio::Pattern(kSimMemorySize, 99, 2);
        next[0x1234] = 0x7A;  // goes out as FA, escaped
        const auto write = rig.Write(ImageOf(next), kFull);
        ASSERT_TRUE(write);
        ASSERT_EQ(write->code, CloneResult::Ok) << "echo " << echo;
        EXPECT_TRUE(rig.radio.Memory() == next);
        EXPECT_TRUE(rig.radio.writeOk);
        EXPECT_EQ(rig.radio.writeFrames, 4009);  // 0x3EA40 / 64, the end frame said "A9"
        EXPECT_EQ(rig.drv.GetFrameCount(), 4009);
    }
}

TEST(CloneDrv, WriteFramesStopAtBlockBoundariesAndRangeEnds)
{
    CloneRig rig;
    const AddressRange ranges[] = {{0x10, 0x5F}, {0x100, 0x100}, {1, 0}};  // the last pair ends the list
    std::vector<std::uint8_t> next = rig.radio.Memory();
    for (int a = 0x10; a <= 0x5F; ++a)
        next[a] = static_cast<std::uint8_t>(~next[a]);
    next[0x100] ^= 0x55;
    rig.drv.SetRangePause(10);
    const auto w = rig.Write(ImageOf(next), ranges);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->code, CloneResult::Ok);
    EXPECT_EQ(rig.radio.writeFrames, 3);  // 48 bytes, 32 bytes, 1 byte
    EXPECT_TRUE(rig.radio.Memory() == next);
}

TEST(CloneDrv, EveryRadioFaultGivesItsResult)
{
    struct Case {
        RadioFault fault;
        int op;  // 1 identify, 2 read, 3 write
        CloneResult code;
    } cases[] = {
        {RadioFault::NoReply, 1, CloneResult::NoAnswer},
        {RadioFault::NoReply, 2, CloneResult::NoAnswer},
        {RadioFault::WrongModelWords, 1, CloneResult::Ok},  // the identify check judges the words
        {RadioFault::ShortInfo, 1, CloneResult::Ok},        // ... and the information block
        {RadioFault::BadChecksum, 2, CloneResult::BadFrame},
        {RadioFault::MissingAddress, 2, CloneResult::MissingData},
        {RadioFault::ExtraAddress, 2, CloneResult::AddressError},
        {RadioFault::WrongEndCount, 2, CloneResult::BadEndCount},
        {RadioFault::WrongTag, 2, CloneResult::Ok},         // the read check judges the tag
        {RadioFault::BadAck, 3, CloneResult::BadAck},
        {RadioFault::NoAck, 3, CloneResult::NoAnswer},
        {RadioFault::CorruptEcho, 2, CloneResult::EchoError},
        {RadioFault::CorruptEcho, 3, CloneResult::EchoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testsupport::RadioFaultName(c.fault) << " op " << c.op);
        const bool echo = c.fault == RadioFault::CorruptEcho;
        CloneRig rig(WithFault(c.fault), echo);
        if (echo) {  // the echo is found by an identify; the line spoils a later byte
            rig.drv.SetEchoMode(2);
            ASSERT_EQ(rig.Identify()->code, CloneResult::Ok);
            ASSERT_EQ(rig.drv.GetEchoMode(), 1);
        }
        std::optional<CloneOutcome> r;
        if (c.op == 1)
            r = rig.Identify();
        else if (c.op == 2)
            r = rig.Read(kFull);
        else
            r = rig.Write(ImageOf(rig.radio.Memory()), kFull);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, c.code);
        if (c.fault == RadioFault::WrongModelWords) {
            EXPECT_EQ(r->word1, 0x3868);
        }
        if (c.fault == RadioFault::ShortInfo) {
            EXPECT_EQ(r->info.size(), 44u);
        }
        if (c.fault == RadioFault::WrongTag) {
            EXPECT_EQ(0, std::memcmp(r->image.data() + testsupport::kSimTagAddress, "VexaCloneFormat2", 16));
        }
        EXPECT_FALSE(rig.drv.Comm().IsOpen());
    }
}

TEST(CloneDrv, TimeOutsRunFromTheLastProgress)
{
    {
        CloneRig rig(WithFault(RadioFault::NoReply));
        const std::uint32_t start = rig.clock.Now();
        const auto r = rig.Identify();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, CloneResult::NoAnswer);
        // settle 200 + two 100 ms waits around the open + the 1000 ms reply time-out
        EXPECT_NEAR(static_cast<double>(r->endedAt - start), 1400.0, 60.0);
    }
    {
        CloneRig rig(WithFault(RadioFault::NoAck));
        const auto r = rig.Write(ImageOf(rig.radio.Memory()), kFull);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, CloneResult::NoAnswer);
        EXPECT_TRUE(rig.radio.writeOk);  // all data arrived; only the answer is missing
    }
}

TEST(CloneDrv, ReadRepliesThatBreakTheGrammar)
{
    struct Case {
        const char* what;
        SimRadioOptions options;
        AddressRange request;
        CloneResult code;
    };
    SimRadioOptions outside;  // frames for addresses near 2^32: no wrap-around into the image
    outside.readRanges = {{0xFFFFFFE0u, 0xFFFFFFFFu}};
    SimRadioOptions more;  // the radio sends more than was asked for
    more.readRanges = {{0, 0x7F}};
    SimRadioOptions one;   // 1-byte frames are too short to be frames
    one.readRanges = {{0, 0}};
    one.readBlock = 1;
    SimRadioOptions nibble;  // a word byte that is not two decimal digits
    nibble.word2 = 0x00A0;
    const Case cases[] = {
        {"near 2^32", outside, {0, 0x1F}, CloneResult::AddressError},
        {"unrequested", more, {0, 0x3F}, CloneResult::AddressError},
        {"too short", one, {0, 0}, CloneResult::BadFrame},
    };
    for (const Case& c : cases) {
        CloneRig rig(c.options);
        const AddressRange ranges[] = {c.request};
        const auto r = rig.Read(ranges);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->code, c.code) << c.what;
    }
    CloneRig rig(nibble);
    EXPECT_EQ(rig.Identify()->code, CloneResult::BadFrame);
    SimRadioOptions bare;  // a reply of exactly 8 bytes is accepted, with no information
    bare.infoLength = 0;
    CloneRig bareRig(bare);
    const auto r = bareRig.Identify();
    EXPECT_EQ(r->code, CloneResult::Ok);
    EXPECT_TRUE(r->info.empty());
}

// A frame of no bytes for an address far outside the image: refused, and the
// map of received addresses does not grow towards that address.
TEST(CloneDrv, EmptyDataFrameFarOutsideTheImageIsAnAddressError)
{
    SimRadioOptions o;
    o.readRanges = {{0, 0x3F}};
    // E4, address FF FF FF 00 (each FF escaped), count 0, checksum 03.
    o.readExtra = {0xFE, 0xFE, 0xEF, 0xEE, 0xE4, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x00, 0x00, 0x03, 0xFD};
    CloneRig rig(o);
    const AddressRange ranges[] = {{0, 0x3F}};
    const auto r = rig.Read(ranges);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, CloneResult::AddressError);
    EXPECT_LE(r->receivedMapBytes, static_cast<int>((kSimMemorySize + 7) / 8));
}

// The echo check can read the radio's whole answer together with the end of
// the echo; the read must still consume it instead of timing out.
TEST(CloneDrv, EchoedReadConsumesDataThatArrivedWithTheEcho)
{
    SimRadioOptions o;
    o.readRanges = {{0, 0x3F}};
    CloneRig rig(o, true);
    rig.drv.SetEchoMode(1);
    const AddressRange ranges[] = {{0, 0x3F}};
    const auto r = rig.Read(ranges);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, CloneResult::Ok);
    EXPECT_TRUE(std::equal(r->image.begin(), r->image.begin() + 0x40, rig.radio.Memory().begin()));
}

TEST(CloneDrv, RangeListsThatDoNotFitTheImageEndWithoutTouchingThePort)
{
    CloneRig rig;
    const AddressRange beyond[] = {{0, 0x3F}, {kSimMemorySize - 4, kSimMemorySize}};
    const AddressRange reversed[] = {{0x40, 0x3F}};
    const AddressRange huge[] = {{0xFFFFFFF0u, 0xFFFFFFFFu}};
    for (AddressRangeList list : {AddressRangeList(beyond), AddressRangeList(reversed), AddressRangeList(huge),
                                  AddressRangeList()}) {
        EXPECT_EQ(rig.Read(list)->code, CloneResult::AddressError);
        EXPECT_EQ(rig.Write(ImageOf(rig.radio.Memory()), list)->code, CloneResult::AddressError);
    }
    cmcEeprom small;
    small.SetSize(0x100);
    const AddressRange fitsRadioNotImage[] = {{0, 0x1FF}};
    EXPECT_EQ(rig.Write(small, fitsRadioNotImage)->code, CloneResult::AddressError);
    EXPECT_EQ(rig.env.opens, 0);
    EXPECT_EQ(rig.radio.writes, 0);
}

TEST(CloneDrv, PortFailuresEndTheOperationWithTheirCodes)
{
    for (auto err : {platform::SerialOpenError::Busy, platform::SerialOpenError::Denied,
                     platform::SerialOpenError::NotFound}) {
        CloneRig rig;
        rig.env.openError = err;
        EXPECT_EQ(rig.Identify()->code, CloneResult::PortError);
    }
    {
        CloneRig rig;
        rig.drv.SetPort(42, "9600,N,8,1");  // no device behind COM42
        EXPECT_EQ(rig.Identify()->code, CloneResult::PortError);
        rig.drv.SetPort(3, "0,N,8,1");  // a baud rate of 0 is refused
        EXPECT_EQ(rig.Identify()->code, CloneResult::PortError);
        EXPECT_EQ(rig.env.openNow, 0);
    }
    {
        CloneRig rig;
        rig.env.writeFails = true;  // the device went away
        EXPECT_EQ(rig.Write(ImageOf(rig.radio.Memory()), kFull)->code, CloneResult::WriteError);
    }
}

// A write the driver never takes: the time-out answers first and the drain
// afterwards is bounded and keeps that result.
TEST(CloneDrv, DrainIsBoundedAndKeepsTheEarlierResult)
{
    CloneRig rig;
    rig.env.stallWrites = true;
    const std::uint32_t start = rig.clock.Now();
    const auto r = rig.Identify();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, CloneResult::NoAnswer);
    EXPECT_LT(r->endedAt - start, 3000u);
    EXPECT_FALSE(rig.drv.IsBusy());
}

// The port reports a failed write while the engine drains after another
// result: the operation still ends with WriteError.
TEST(CloneDrv, WriteErrorDuringTheDrainEndsWithWriteError)
{
    constexpr int kDraining = 14;  // the engine's state while it drains after a result
    CloneRig rig;
    rig.env.stallWrites = true;  // the request stays with the port: the identify times out
    std::optional<CloneResult> code;
    ASSERT_TRUE(rig.drv.StartInfo([&](dst_CDrv_Result& r) { code = r.code; }));
    while (rig.drv.GetState() != kDraining && rig.clock.Now() < 60000) {
        rig.Step();
    }
    ASSERT_EQ(rig.drv.GetState(), kDraining);
    rig.env.writeFails = true;  // the device goes away
    while (!code && rig.clock.Now() < 60000) {
        rig.Step();
    }
    EXPECT_EQ(code, CloneResult::WriteError);
}

TEST(CloneDrv, StalledOutputIsAWriteErrorOnlyAfterTheAllowedTime)
{
    CloneRig rig;
    rig.drv.SetEchoMode(0);
    rig.drv.SetAckTimeout(60000);
    const AddressRange ranges[] = {{0, 0x3FF}};
    bool done = false;
    CloneResult code = CloneResult::Ok;
    rig.drv.StartWrite(ImageOf(rig.radio.Memory()), ranges, [&](dst_CDrv_Result& r) {
        done = true;
        code = r.code;
    });
    // Let the request and the first frames go, then the driver stops taking bytes.
    while (rig.radio.writes == 0) {
        rig.Step();
    }
    rig.env.stallWrites = true;
    const std::uint32_t stalled = rig.clock.Now();
    while (!done && rig.clock.Now() - stalled < 60000) {
        rig.Step();
    }
    EXPECT_EQ(code, CloneResult::WriteError);
    EXPECT_GE(rig.clock.Now() - stalled, 3000u);  // at least the 3 s a chunk may take
}

// The driver took everything the port handed it, and then the line stops:
// nothing waits in the port's own buffer, so only the state time-out can end
// the write.
TEST(CloneDrv, OutputStuckInTheDriverEndsTheWriteInsteadOfHanging)
{
    CloneRig rig({}, false, 960);
    rig.drv.SetEchoMode(0);
    bool done = false;
    CloneResult code = CloneResult::Ok;
    rig.drv.StartWrite(ImageOf(rig.radio.Memory()), kFull, [&](dst_CDrv_Result& r) {
        done = true;
        code = r.code;
    });
    // Stall the line at a moment when all output sits in the driver's queue.
    while (!(rig.radio.writeFrames > 10 && rig.drv.Comm().GetOutQueue() > 0 &&
             rig.drv.Comm().GetPendingOutput() == static_cast<int>(rig.drv.Comm().GetOutQueue()))) {
        rig.Step();
        ASSERT_LT(rig.clock.Now(), 600000u);
    }
    rig.env.lineStalled = true;
    const std::uint32_t stalled = rig.clock.Now();
    while (!done && rig.clock.Now() - stalled < 60000) {
        rig.Step();
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(code, CloneResult::NoAnswer);
    EXPECT_FALSE(rig.drv.Comm().IsOpen());
}

TEST(CloneDrv, PacedLineAddsAlmostNothingAndKeepsOutputBounded)
{
    // 960 bytes a second: 9600 baud, 8N1.
    SimRadioOptions o;
    o.readRanges = {{0, 0x1FFF}};
    for (bool echo : {false, true}) {
        CloneRig rig(o, echo, 960);
        rig.drv.SetEchoMode(echo ? 1 : 0);
        const AddressRange ranges[] = {{0, 0x1FFF}};
        for (int op : {2, 3}) {
            const std::size_t wireBefore = rig.line.wireBytes;
            const std::uint32_t start = rig.clock.Now();
            const auto r = op == 2 ? rig.Read(ranges) : rig.Write(ImageOf(rig.radio.Memory()), ranges);
            ASSERT_TRUE(r);
            ASSERT_EQ(r->code, CloneResult::Ok) << "echo " << echo << " op " << op;
            // Time on the line versus the whole operation minus the 400 ms of opening.
            const double lineMs = (rig.line.wireBytes - wireBefore) * 1000.0 / 960.0;
            const double ratio = (r->endedAt - start - 400) / lineMs;
            EXPECT_LT(ratio, 1.05) << "echo " << echo << " op " << op;
        }
        EXPECT_LE(rig.maxPending, 4096 + 200);
    }
}

TEST(CloneDrv, CompletionMayStartTheNextOperationOrDeleteTheDriver)
{
    CloneRig rig;
    int identifies = 0;
    std::function<void(dst_CDrv_Result&)> again = [&](dst_CDrv_Result& r) {
        EXPECT_EQ(r.code, CloneResult::Ok);
        if (++identifies < 3) {
            EXPECT_TRUE(rig.drv.StartInfo(again));
        }
    };
    ASSERT_TRUE(rig.drv.StartInfo(again));
    EXPECT_FALSE(rig.drv.StartInfo(again));  // busy
    for (int i = 0; i < 1000 && rig.drv.IsBusy(); ++i) {
        rig.Step();
    }
    EXPECT_EQ(identifies, 3);
    EXPECT_EQ(rig.radio.identifies, 3);

    auto* drv = new cmcCloneDrv;
    testsupport::ConfigureForSimRadio(*drv, 3);
    drv->SetWaitFunction([&](unsigned ms) { rig.clock.Advance(ms); });
    bool called = false;
    drv->StartInfo([&](dst_CDrv_Result&) {
        called = true;
        delete drv;
    });
    for (int i = 0; i < 1000 && !called; ++i) {
        rig.Step();
    }
    EXPECT_TRUE(called);
    rig.Step();  // the timer of the deleted driver goes away quietly
}
