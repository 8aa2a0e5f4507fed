/*
 * Drives the clone manager through identify, read and write against a simulated radio on an
 * in-process port. A manual clock is stepped 10 ms at a time, so the tasks fire in a fixed order.
 * The fake UI, canvas and message-box classes push entries into one shared string log, and the
 * rig's event listener adds the numeric ids of the clone events. Each test can then compare the
 * whole order of events, checks, boxes and completions. Other tests cover refused starts while
 * busy, port open errors, the text for each result code, and the progress-bar arithmetic and
 * painting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bus/evman.h"
#include "bus/task.h"
#include "catalog/gtex.h"
#include "link/cloneman.h"
#include "platform/clock.h"
#include "settings/environ.h"
#include "support/fake_port.h"
#include "support/scripted_msgbox.h"
#include "support/sim_radio.h"

using testsupport::kSimMemorySize;
using testsupport::RadioFault;
using testsupport::SimRadioOptions;

namespace {

// A single range over the whole simulated memory, inclusive at both ends, so 0 to kSimMemorySize -
// 1 covers every byte.
const AddressRange kFull[] = {{0, kSimMemorySize - 1}};

// Draws into a row of pixels: the colour of every x of the top line.
class RecordingCanvas : public cmcProgressCanvas {
public:
    // The row starts all 0 and changes only where FillRect paints.
    RecordingCanvas(int w, int h) : w_(w), h_(h), row_(static_cast<size_t>(w), 0) {}
    int ClientWidth() const override { return w_; }
    int ClientHeight() const override { return h_; }
    void FillRect(int left, int top, int right, int bottom, ColorValue color) override
    {
        // Every fill must span the full height, from 0 to the client height, so only the x extent
        // carries information and one row is enough to record it.
        EXPECT_EQ(top, 0);
        EXPECT_EQ(bottom, h_);
        // Clips to columns 0..w-1 with right exclusive: a rectangle that starts left of 0 or runs
        // past the width paints only the visible columns.
        for (int x = std::max(left, 0); x < right && x < w_; ++x)
            row_[static_cast<size_t>(x)] = color;
    }
    const std::vector<ColorValue>& Row() const { return row_; }
    // Blocks of width w whose first pixel is highlighted.
    int Highlighted(int w) const
    {
        int n = 0;
        // Samples the first pixel of each of 32 blocks, so the row must be at least 32 * w wide;
        // with w 8 this reads x 0, 8, ..., 248 of a 256-wide canvas.
        for (int i = 0; i < 32; ++i)
            n += row_[static_cast<size_t>(w * i)] == SystemColor(13);
        return n;
    }

private:
    int w_, h_;
    std::vector<ColorValue> row_;
};

// One progress paint: the driver's data byte count at that moment and how many 8-pixel blocks came
// out highlighted.
struct Paint {
    int dataBytes;
    int highlighted;
};

// Progress UI that paints into a RecordingCanvas instead of a window and logs when the form opens
// and closes; the log is shared by reference and must outlive this object.
class FakeUi : public cmcCloneManUi {
public:
    explicit FakeUi(std::vector<std::string>& log) : log_(log) {}

    class Form : public cmcProgressForm {
    public:
        Form(FakeUi& ui, indCloneMan& man) : ui_(ui), man_(man) {}
        ~Form() override { ui_.log_.push_back("form closed"); }
        // Each paint asks the manager to draw on a fresh 256 x 16 canvas and records the data
        // bytes next to the highlighted count, so a test can check that the bar followed the
        // transfer.
        void Paint() override
        {
            RecordingCanvas canvas(256, 16);
            man_.OnProgressPaint(canvas);
            ui_.paints.push_back({man_.Driver().GetDataBytes(), canvas.Highlighted(8)});
        }

    private:
        FakeUi& ui_;
        indCloneMan& man_;
    };

    // The returned form logs "form closed" when it is destroyed, so the point where the manager
    // drops its unique_ptr shows up in the event order.
    std::unique_ptr<cmcProgressForm> ShowProgressForm(indCloneMan& man) override
    {
        log_.push_back("form shown");
        return std::make_unique<Form>(*this, man);
    }
    QWidget* ActiveWindow() override { return nullptr; }

    std::vector<Paint> paints;

private:
    std::vector<std::string>& log_;
};

// Message boxes that also go into the shared log.
class LoggedBoxes : public testsupport::ScriptedMessageBox {
public:
    explicit LoggedBoxes(std::vector<std::string>& log) : log_(log) {}
    // Logs "box" before delegating, so Count and Last still work from the scripted base while the
    // box's place in the event order becomes visible.
    int Show(const platform::MessageBoxRequest& request) override
    {
        log_.push_back("box");
        return ScriptedMessageBox::Show(request);
    }

private:
    std::vector<std::string>& log_;
};

// The manager against the simulated radio on an in-process port (COM3), on
// a hand-driven clock.
struct ManRig {
    // Members are built in declaration order, so log exists before ui and boxes take references to
    // it, and radio and line exist before env uses them; bytesPerSecond is passed on to the
    // simulated line.
    explicit ManRig(SimRadioOptions options = {}, unsigned bytesPerSecond = 0)
        : radio(std::move(options)), line(radio, false, bytesPerSecond), env(line, 3), ui(log), boxes(log)
    {
        // Resets the text catalog to the built-in English table, so the message texts compared
        // later are the English ones.
        cmcGTex::Instance().Reset();
        cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
        settings.comPort = 3;
        // The previous environment is kept for the destructor to restore; the installed settings
        // name COM port 3, the same number the fake port env was built with.
        savedSettings = InstallEnviron(&settings);
        // Registered with this rig as context and removed in the destructor, so events never reach
        // a destroyed rig.
        cmcEvMan::Instance().Listen(&ManRig::OnEvent, this);
        man.SetUi(&ui);
        man.SetModelWords(testsupport::kSimModelCode, 0);
        man.SetImageSize(static_cast<int>(kSimMemorySize));
        // Driver waits advance the manual clock instead of sleeping, so the time spent waiting
        // shows up in Now() and in elapsed.
        man.Driver().SetWaitFunction([this](unsigned ms) { clock.Advance(ms); });
    }
    ~ManRig()
    {
        cmcEvMan::Instance().Unlisten(&ManRig::OnEvent, this);
        InstallEnviron(savedSettings);
    }

    static void OnEvent(void* ctx, const stEvent& e)
    {
        auto* rig = static_cast<ManRig*>(ctx);
        // Only the three clone events are logged, and the end event also carries its p1; so "48:1"
        // in an expected log is an end with p1 1, and "48:0" is what the failing runs show.
        if (e.id == ev::CloneStarts || e.id == ev::CloneEnded || e.id == ev::CloneProgressClosed)
            rig->log.push_back(std::to_string(e.id) + (e.id == ev::CloneEnded ? ":" + std::to_string(e.p1) : ""));
    }

    indCloneMan::Callback Completion()
    {
        // The result arrives by reference, so the info bytes and, when present, the image are
        // copied out to outlive the call; done is what stops RunToEnd.
        return [this](dst_CDrv_Result& r) {
            log.push_back("completion");
            code = r.code;
            info.assign(r.info.GetData(), r.info.GetData() + r.info.GetCount());
            if (r.image.Bytes())
                image.assign(r.image.Bytes(), r.image.Bytes() + r.image.GetSize());
            done = true;
        };
    }

    // Ticks (10 ms each, with a "tick" mark in the log) until the completion.
    bool RunToEnd(std::uint32_t limitMs = 600000)
    {
        const std::uint32_t begin = clock.Now();
        // Stops at the completion or after limitMs of simulated time, 600 s by default; the
        // unsigned difference stays right even if the clock wraps.
        while (!done && clock.Now() - begin < limitMs) {
            clock.Advance(10);
            cmcTask::FireDueTasks();
            // A tick mark is added only after a non-tick entry, so runs of idle ticks collapse
            // into one mark and the log shows which entries fell in separate ticks.
            if (!log.empty() && log.back() != "tick")
                log.push_back("tick");
        }
        // Simulated milliseconds from the start of the run to its end, used by the port-error
        // test.
        elapsed = clock.Now() - begin;
        return done;
    }

    // The log without tick marks.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> out;
        for (const auto& s : log)
            if (s != "tick")
                out.push_back(s);
        return out;
    }

    platform::ManualClock clock{5000};
    testsupport::SimRadio radio;
    testsupport::SimLine line;
    testsupport::FakePortEnv env;
    indEnviron settings;
    indEnviron* savedSettings = nullptr;
    std::vector<std::string> log;
    FakeUi ui;
    LoggedBoxes boxes;
    indCloneMan man;
    bool done = false;
    // Kept optional so a test can tell that no completion ever set a code.
    std::optional<CloneResult> code;
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> image;
    std::uint32_t elapsed = 0;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(CloneMan, IdentifyReadAndWriteWithTheirChecksAndEvents)
{
    ManRig rig;
    int identifyChecks = 0, readChecks = 0;
    // The identify check sees the model code the simulated radio reports; because it leaves r.code
    // alone, the identify ends Ok.
    rig.man.SetOnIdentified([&](dst_CDrv_Result& r) {
        ++identifyChecks;
        rig.log.push_back("check");
        EXPECT_EQ(r.word1, testsupport::kSimModelCode);
    });
    rig.man.SetOnRead([&](dst_CDrv_Result&) {
        ++readChecks;
        rig.log.push_back("check");
    });

    ASSERT_TRUE(rig.man.StartIdentify(rig.Completion()));
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.code, CloneResult::Ok);
    EXPECT_EQ(rig.info, rig.radio.InfoBlock());
    // An identify shows no progress form, while the read and the write below do; the check runs
    // after the first event and before the rest.
    EXPECT_EQ(rig.Events(), (Log{"47", "check", "49", "48:1", "completion"}));
    EXPECT_EQ(rig.env.lastLine.baud, 9600);
    EXPECT_EQ(rig.env.lastLine.parity, 'N');
    EXPECT_EQ(rig.boxes.Count(), 0u);
    EXPECT_FALSE(rig.man.IsBusy());

    // Log and done are reset so the next operation's events and completion are judged alone on the
    // same manager, which must be idle again.
    rig.log.clear();
    rig.done = false;
    ASSERT_TRUE(rig.man.StartRead(kFull, rig.Completion()));
    // The operation total is known as soon as the read starts and equals the size of the full
    // range.
    EXPECT_EQ(rig.man.GetOperationTotal(), static_cast<int>(kSimMemorySize));
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.code, CloneResult::Ok);
    EXPECT_EQ(rig.image, rig.radio.Memory());
    EXPECT_EQ(rig.Events(), (Log{"form shown", "check", "49", "form closed", "48:1", "completion"}));
    EXPECT_FALSE(rig.man.HasProgressForm());

    // The write copies the image at once: changing ours afterwards changes
    // nothing that reaches the radio.
    cmcEeprom out;
    out.SetSize(static_cast<int>(kSimMemorySize));
    out.SetBytes(0, rig.image.data(), static_cast<int>(rig.image.size()));
    // Bytes 0x100..0x1FF get a * 7 truncated to 8 bits, e.g. 0x100 gives 0x00 and 0x101 gives
    // 0x07, so the written image differs from the one that was read.
    for (std::uint32_t a = 0x100; a < 0x200; ++a)
        out.SetByte(static_cast<int>(a), static_cast<std::uint8_t>(a * 7));
    const std::vector<std::uint8_t> expected(out.Bytes(), out.Bytes() + out.GetSize());
    rig.log.clear();
    rig.done = false;
    ASSERT_TRUE(rig.man.StartWrite(out, kFull, rig.Completion()));
    out.Fill(0);
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.code, CloneResult::Ok);
    EXPECT_EQ(rig.radio.Memory(), expected);
    EXPECT_EQ(rig.Events(), (Log{"form shown", "49", "form closed", "48:1", "completion"}));
    // Each check ran exactly once across the three operations; the write's log holds no check.
    EXPECT_EQ(identifyChecks, 1);
    EXPECT_EQ(readChecks, 1);
    EXPECT_FALSE(rig.man.IsProgressTimerRunning());
}

TEST(CloneMan, ChecksSetTheCodeAndMissingChecksCountAsFailures)
{
    // Without checks an identify ends with 11 and a read with 8.
    {
        ManRig rig;
        // No check is installed here, which the manager treats as a failed check.
        rig.man.StartIdentify(rig.Completion());
        ASSERT_TRUE(rig.RunToEnd());
        EXPECT_EQ(rig.code, CloneResult::BadInfo);
        EXPECT_EQ(rig.Events(), (Log{"47", "box", "49", "48:0", "completion"}));
    }
    {
        ManRig rig;
        rig.man.StartRead(kFull, rig.Completion());
        ASSERT_TRUE(rig.RunToEnd());
        EXPECT_EQ(rig.code, CloneResult::MissingData);
        ASSERT_EQ(rig.boxes.Count(), 1u);
        // rfind at position 0 is a prefix test: the text must start with the head line and a blank
        // line.
        EXPECT_EQ(rig.boxes.Last().Text().rfind("Not all of the radio's memory was received.\n\n", 0), 0u);
    }
    // A check that rejects the reply: its code makes the message.
    ManRig rig;
    // A check that sets a failing code turns an otherwise good identify into that failure, shown
    // with a stop icon under the application title.
    rig.man.SetOnIdentified([](dst_CDrv_Result& r) { r.code = CloneResult::WrongModel; });
    rig.man.StartIdentify(rig.Completion());
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.code, CloneResult::WrongModel);
    ASSERT_EQ(rig.boxes.Count(), 1u);
    EXPECT_EQ(rig.boxes.Last().flags, platform::kMbOk | platform::kMbIconStop);
    EXPECT_EQ(rig.boxes.Last().Caption(), cmcGTex::Instance().GetLine("GI_Sys_AppTitle", 0));
}

TEST(CloneMan, ErrorBoxComesAfterTheEngineTickBeforeEvent49AndTheCompletion)
{
    SimRadioOptions noReply;
    noReply.fault = RadioFault::NoReply;
    ManRig rig(noReply);
    bool busyInCheck = false;
    bool startInCheck = true;
    // The check runs even though the radio never answered, and inside it the manager still counts
    // as busy, so the nested start is refused.
    rig.man.SetOnIdentified([&](dst_CDrv_Result&) {
        rig.log.push_back("check");
        busyInCheck = rig.man.IsBusy();
        startInCheck = rig.man.StartIdentify(rig.Completion());  // refused: still busy
    });
    rig.man.StartIdentify(rig.Completion());
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.code, CloneResult::NoAnswer);
    // The check runs in the engine's tick; the box only at a later tick.
    const Log expected{"47", "tick", "check", "tick", "box", "49", "48:0", "completion", "tick"};
    EXPECT_EQ(rig.log, expected);
    EXPECT_TRUE(busyInCheck);
    EXPECT_FALSE(startInCheck);
}

TEST(CloneMan, BusyStartIsRefusedWithoutMessageOrEvent)
{
    ManRig rig;
    // An empty read check, so the read itself ends Ok.
    rig.man.SetOnRead([](dst_CDrv_Result&) {});
    ASSERT_TRUE(rig.man.StartRead(kFull, rig.Completion()));
    EXPECT_TRUE(rig.man.IsBusy());
    cmcEeprom img;
    img.SetSize(static_cast<int>(kSimMemorySize));
    // Each start while busy returns false and leaves the running read untouched: no box, no extra
    // event, and the radio serves a single read.
    EXPECT_FALSE(rig.man.StartIdentify(rig.Completion()));
    EXPECT_FALSE(rig.man.StartRead(kFull, rig.Completion()));
    EXPECT_FALSE(rig.man.StartWrite(img, kFull, rig.Completion()));
    EXPECT_EQ(rig.man.GetOperationKind(), indCloneMan::kRead);
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.code, CloneResult::Ok);
    EXPECT_EQ(rig.boxes.Count(), 0u);
    EXPECT_EQ(rig.Events(), (Log{"form shown", "49", "form closed", "48:1", "completion"}));
    EXPECT_EQ(rig.radio.reads, 1);
}

TEST(CloneMan, CompletionMayStartTheNextOperation)
{
    ManRig rig;
    rig.man.SetOnIdentified([](dst_CDrv_Result&) {});
    rig.man.SetOnRead([](dst_CDrv_Result&) {});
    bool second = false;
    // This first completion does not set done; starting a read from inside it is accepted, and
    // only the read's completion ends RunToEnd.
    rig.man.StartIdentify([&](dst_CDrv_Result& r) {
        rig.log.push_back("first");
        second = rig.man.StartRead(kFull, rig.Completion());
    });
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_TRUE(second);
    EXPECT_EQ(rig.code, CloneResult::Ok);
    EXPECT_EQ(rig.Events(),
              (Log{"47", "49", "48:1", "first", "form shown", "49", "form closed", "48:1", "completion"}));
}

TEST(CloneMan, BusyOrForbiddenPortGivesThePortErrorAtOnce)
{
    struct Case {
        platform::SerialOpenError error;
        const char* reason;
    } cases[] = {
        {platform::SerialOpenError::Busy, "The port is in use by another program."},
        {platform::SerialOpenError::Denied, "You have no permission to use the port."},
    };
    for (const Case& c : cases) {
        ManRig rig;
        // The fake env fails the open with this error.
        rig.env.openError = c.error;
        rig.man.SetOnIdentified([](dst_CDrv_Result&) {});
        rig.man.StartIdentify(rig.Completion());
        ASSERT_TRUE(rig.RunToEnd());
        EXPECT_EQ(rig.code, CloneResult::PortError);
        // Settle delay and the wait before opening, then the next ticks:
        // no answer time-out is waited for.
        EXPECT_LT(rig.elapsed, 500u);
        ASSERT_EQ(rig.boxes.Count(), 1u);
        const std::string text = rig.boxes.Last().Text();
        // The message names the port from the settings, the device path the fake env reports, and
        // the reason for this open error.
        EXPECT_EQ(text.rfind("The COM3 port could not be opened.\nDevice: " + rig.env.path + "\n" + c.reason, 0), 0u)
            << text;
        EXPECT_EQ(rig.Events(), (Log{"47", "box", "49", "48:0", "completion"}));
    }
}

TEST(CloneMan, MessageTextForEveryResultCode)
{
    ManRig rig;  // English catalog
    const std::string c0 = "- Check the COM port setting.";
    const std::string c1 = "- Check that the cable is connected firmly.";
    const std::string c2 = "- Check that the radio is turned on.";
    const std::string c3 = "- Check that you are using the programming software for this radio.";
    const std::string c4 = "- Check the radio's revision.";
    const std::string c5 = "- Update this software to its latest version if needed.";
    const std::string c6 = "- The radio cannot take the current settings.";
    // The four hints that most codes add, one per line.
    const std::string usual = c0 + "\n" + c1 + "\n" + c2 + "\n" + c3;
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {0, ""},
        {1, "A communication error has occurred.\n\n" + usual},
        {3, "A communication error has occurred.\n\n" + usual},
        {4, "The data sent did not come back correctly (echo error).\n\n" + usual},
        {5, "The radio did not answer.\n\n" + usual},
        {6, "A damaged frame was received from the radio.\n\n" + usual},
        {7, "The number of frames received does not match.\n\n" + usual},
        {8, "Not all of the radio's memory was received.\n\n" + usual},
        {9, "The radio sent data for an address outside its memory.\n\n" + usual},
        {10, "The radio did not accept the data.\n\n" + c0 + "\n" + c2 + "\n" + c3},
        {11, "The radio's information could not be read correctly.\n\n" + usual + "\n" + c4 + "\n" + c5},
        {12, "A communication error has occurred.\n\n" + usual + "\n" + c4 + "\n" + c5},
        {13, "The radio's version does not match.\n\n" + c6},
        {14, "This radio model or memory map is not supported.\n\n" + c0 + "\n" + c4 + "\n" + c5},
        {15, "The data read from the radio has an unknown format.\n\n" + usual},
        {16, "The operation was cancelled.\n\n"},
        {17, "The data could not be sent to the radio (write error).\n\n" + usual},
    };
    // Code 0 composes an empty string and ShowCloneError shows no box for it; every other listed
    // code shows exactly one box.
    for (const Case& c : cases) {
        const auto code = static_cast<CloneResult>(c.code);  // also the lines that nothing sets
        // The arguments are the code, the port number, the device path and the open error.
        EXPECT_EQ(indCloneMan::ComposeCloneError(code, 3, "", platform::SerialOpenError::None), c.text) << c.code;
        rig.boxes.Clear();
        rig.man.ShowCloneError(code);
        EXPECT_EQ(rig.boxes.Count(), c.code == 0 ? 0u : 1u) << c.code;
    }

    // The port error: with a port number, the head line with the number (and
    // the device when known); without one, the whole port-setting text.
    EXPECT_EQ(indCloneMan::ComposeCloneError(CloneResult::PortError, 3, "", platform::SerialOpenError::None),
              "The COM3 port could not be opened.\n\n" + usual);
    EXPECT_EQ(indCloneMan::ComposeCloneError(CloneResult::PortError, 12, "/dev/ttyUSB0", platform::SerialOpenError::NotFound),
              "The COM12 port could not be opened.\nDevice: /dev/ttyUSB0\n\n" + usual);
    const std::string noPort = "No COM port is set.\n\nChoose the COM port of the radio's USB cable in the COM port "
                               "settings and try again.\n";
    EXPECT_EQ(indCloneMan::ComposeCloneError(CloneResult::PortError, 0, "", platform::SerialOpenError::None), noPort);
    // Port numbers 0 and 257 both fall back to the no-port text, while 3 and 12 give the head line
    // with their number.
    EXPECT_EQ(indCloneMan::ComposeCloneError(CloneResult::PortError, 257, "", platform::SerialOpenError::None), noPort);
    // ShowCloneError takes the port number from the installed settings, so setting it to 0 gives
    // the no-port text.
    rig.settings.comPort = 0;
    rig.boxes.Clear();
    rig.man.ShowCloneError(CloneResult::PortError);
    ASSERT_EQ(rig.boxes.Count(), 1u);
    EXPECT_EQ(rig.boxes.Last().Text(), noPort);
}

TEST(CloneMan, ProgressArithmeticAndBar)
{
    const long long total = kSimMemorySize;
    struct Case {
        long long done, total;
        int blocks;
    } cases[] = {
        {0, total, 0},
        {total / 2, total, 16},              // 16.5 truncated
        {(32 * total + 32) / 33 - 1, total, 31},
        {(32 * total + 32) / 33, total, 32},  // full at 32/33
        {total, total, 33},
        {5, 0, 0},
    };
    // The cases fit done * 33 / total rounded down, with a zero total giving 0: half of total
    // gives 16.5, shown as 16, and only done equal to total reaches 33.
    for (const Case& c : cases)
        EXPECT_EQ(indCloneMan::FilledBlocks(c.done, c.total), c.blocks) << c.done;

    // A read at 960 bytes per second paints every 30 ms: the bar follows the
    // data bytes.
    const AddressRange part[] = {{0, 0x3FFF}};
    SimRadioOptions o;
    o.readRanges = {part[0]};
    // The radio gets the same 0x4000-byte range, and the line is paced at 960 bytes per second, so
    // the read spans many ticks and paints.
    ManRig rig(o, 960);
    rig.man.SetOnRead([](dst_CDrv_Result&) {});
    rig.man.StartRead(part, rig.Completion());
    ASSERT_TRUE(rig.RunToEnd());
    ASSERT_GT(rig.ui.paints.size(), 3u);
    bool sawHalf = false;
    for (const Paint& p : rig.ui.paints) {
        // The bar never shows more than 32 blocks, even when FilledBlocks reaches 33; as in the
        // cases, half of the 0x4000 bytes gives 16 blocks.
        EXPECT_EQ(p.highlighted, std::min(32, indCloneMan::FilledBlocks(p.dataBytes, 0x4000)));
        // Seeing 16 proves that at least one paint fell in the middle of the transfer.
        sawHalf |= p.highlighted == 16;
    }
    EXPECT_TRUE(sawHalf);
    EXPECT_EQ(rig.code, CloneResult::Ok);
    EXPECT_FALSE(rig.man.IsProgressTimerRunning());

    // Block geometry: width 256 / 32 = 8; each block's last column stays in
    // the window colour.
    RecordingCanvas canvas(256, 16);
    // After the read all 0x4000 bytes count, so all 32 blocks are filled.
    rig.man.OnProgressPaint(canvas);  // the finished read: all blocks filled
    for (int x = 0; x < 256; ++x)
        EXPECT_EQ(canvas.Row()[static_cast<size_t>(x)], x % 8 == 7 ? SystemColor(5) : SystemColor(13)) << x;
}
