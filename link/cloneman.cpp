/*
 * Wraps the clone driver so that one identify, read or write runs at a time. Each start checks
 * IsBusy, sets the byte total for the bar and configures the driver through Begin and
 * PrepareDriver. It then starts the driver with OnDriverDone as the driver's completion. Reads and
 * writes also show the progress form and run the progress timer. OnDriverDone applies the check
 * closure, keeps the result in finished_ and schedules finishTask_. Its tick (OnFinishTick) shows
 * the message, closes the form, announces the end, clears ending_ and only then calls the caller's
 * completion.
 */
#include "link/cloneman.h"

#include <vector>

#include "base/textutil.h"
#include "bus/evman.h"
#include "bus/task.h"
#include "catalog/gtex.h"
#include "platform/comports.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/msgbox.h"

namespace {

constexpr ColorValue kClHighlight = SystemColor(13);

// Lines of the check section added after the head line, by result code.
std::vector<int> CheckLinesOf(CloneResult result)
{
    switch (static_cast<int>(result)) {
    case 10:
        return {0, 2, 3};
    case 11:
    case 12:
        return {0, 1, 2, 3, 4, 5};
    case 13:
        return {6};
    case 14:
        return {0, 4, 5};
    case 16:
        return {};
    default:
        return {0, 1, 2, 3};
    }
}

std::string JoinCheckLines(cmcGTex& gtex, const std::vector<int>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += gtex.GetLine("GI_Mess_CloneErr_Check", lines[i]);
    }
    return text;
}

// Bytes covered by a range list (the 100 % of the bar).
int RangeTotal(AddressRangeList ranges)
{
    // The sum is kept in a long long and clamped, so long lists cannot overflow the int total. For
    // example, 0..255 and 256..511 give 512.
    long long total = 0;
    for (const AddressRange& r : ranges) {
        if (r.high < r.low)
            break;  // a pair whose high is below its low ends a list
        total += static_cast<long long>(r.high) - r.low + 1;
    }
    return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

}  // namespace

indCloneMan::indCloneMan()
    : driver_(std::make_unique<cmcCloneDrv>()), progressTimer_(new cmcTask), finishTask_(new cmcTask)
{
    progressTimer_->SetCallback([this](cmcTask*) { OnProgressTick(); });
    finishTask_->SetCallback([this](cmcTask*) { OnFinishTick(); });
}

indCloneMan::~indCloneMan()
{
    cmcTask::Dispose(progressTimer_);
    cmcTask::Dispose(finishTask_);
    driver_.reset();
    progressForm_.reset();
}

indCloneMan::Callback indCloneMan::Bind(CallbackCode code, void* data)
{
    // A null function pointer becomes an empty callback, which OnDriverDone and OnFinishTick treat
    // as no check or no completion.
    if (!code)
        return nullptr;
    return [code, data](dst_CDrv_Result& result) { code(data, result); };
}

bool indCloneMan::IsBusy() const { return driver_->IsBusy() || ending_; }

bool indCloneMan::IsProgressTimerRunning() const { return !progressTimer_->IsStopped(); }

void indCloneMan::PrepareDriver()
{
    // Identify leaves the wake-up count alone, and reads and writes leave the echo mode alone, so
    // each keeps the value the driver last held.
    const std::string settings = kPortSettings;
    if (kind_ != kIdentify)
        driver_->SetDataWakeUpCount(wakeUpCount_);
    driver_->SetPort(Environ().comPort, settings);
    if (kind_ == kIdentify)
        driver_->SetEchoMode(kIdentifyEchoMode);
    driver_->SetSettleDelay(kSettleDelayMs);
    driver_->SetBlockSize(kBlockSize);
    driver_->SetReadTimeout(kReadTimeoutMs);
    driver_->SetAckTimeout(kAckTimeoutMs);
}

void indCloneMan::Begin(int kind, Callback completion)
{
    kind_ = kind;
    completion_ = std::move(completion);
    // A port error from an earlier operation must not name the cause of this one's message.
    openError_ = platform::SerialOpenError::None;
    PrepareDriver();
}

bool indCloneMan::StartIdentify(Callback completion)
{
    if (IsBusy())
        return false;
    cmcEvMan::Instance().Send(ev::CloneStarts, 0, 0);
    // A zero total keeps FilledBlocks at 0, and identify shows no progress form.
    total_ = 0;
    Begin(kIdentify, std::move(completion));
    driver_->StartInfo([this](dst_CDrv_Result& r) { OnDriverDone(r); });
    return true;
}

bool indCloneMan::StartRead(AddressRangeList ranges, Callback completion)
{
    if (IsBusy())
        return false;
    total_ = RangeTotal(ranges);
    Begin(kRead, std::move(completion));
    driver_->StartRead(ranges, [this](dst_CDrv_Result& r) { OnDriverDone(r); });
    ShowProgressForm();
    // The 30 ms timer repaints the form until OnProgressTick finds the driver idle.
    progressTimer_->SetInterval(kProgressIntervalMs);
    return true;
}

bool indCloneMan::StartWrite(const cmcEeprom& image, AddressRangeList ranges, Callback completion)
{
    if (IsBusy())
        return false;
    total_ = RangeTotal(ranges);
    Begin(kWrite, std::move(completion));
    driver_->StartWrite(image, ranges, [this](dst_CDrv_Result& r) { OnDriverDone(r); });
    ShowProgressForm();
    progressTimer_->SetInterval(kProgressIntervalMs);
    return true;
}

void indCloneMan::OnDriverDone(dst_CDrv_Result& result)
{
    // Set before the driver goes idle, so IsBusy stays true until the completion is called.
    ending_ = true;
    if (result.mode == kIdentify) {
        // Without a check closure an identify ends as BadInfo and a read as MissingData. A write
        // keeps the driver's own code.
        if (identifyCheck_)
            identifyCheck_(result);
        else
            result.code = CloneResult::BadInfo;
    } else if (result.mode == kRead) {
        if (readCheck_)
            readCheck_(result);
        else
            result.code = CloneResult::MissingData;
    }
    // Comm's Close does not reset the open error, so the cause is still readable here.
    if (result.code == CloneResult::PortError)
        openError_ = driver_->Comm().GetOpenError();
    // The message box runs a message loop: it waits for the finish tick, so
    // that the driver's timer callback has returned first.
    finished_ = std::make_unique<dst_CDrv_Result>(std::move(result));
    // Interval 0 asks for a tick as soon as possible, outside the driver's timer callback.
    finishTask_->SetInterval(0);
}

void indCloneMan::OnFinishTick()
{
    // Stopping the task first makes each scheduled finish run once.
    finishTask_->SetInterval(-1);
    if (!finished_)
        return;
    // The message box comes before the form closes, so the form stays shown while the user reads
    // the error.
    ShowCloneError(finished_->code);
    CloseProgressForm();
    cmcEvMan::Instance().Send(ev::CloneEnded, finished_->code == CloneResult::Ok ? 1 : 0, 0);
    // No longer busy: the completion may start the next operation.
    std::unique_ptr<dst_CDrv_Result> result = std::move(finished_);
    ending_ = false;
    Callback completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion(*result);
}

void indCloneMan::ShowProgressForm()
{
    if (progressForm_ || !ui_)
        return;
    progressForm_ = ui_->ShowProgressForm(*this);
}

void indCloneMan::CloseProgressForm()
{
    cmcEvMan::Instance().Send(ev::CloneProgressClosed, 0, 0);
    progressForm_.reset();
}

int indCloneMan::FilledBlocks(long long done, long long total)
{
    if (total <= 0 || done <= 0)
        return 0;
    // For example, 500 of 1000 bytes gives 16 blocks; at the full total it gives 33, which the
    // paint loop caps at 32.
    return static_cast<int>(33 * done / total);
}

void indCloneMan::OnProgressPaint(cmcProgressCanvas& canvas)
{
    // With a client width of 330, w is 10. Each block fills columns left to left+8 and leaves
    // column left+9 as a window-coloured gap. Any remainder at the right edge is not painted.
    const int w = canvas.ClientWidth() / kProgressBlocks;
    const int h = canvas.ClientHeight();
    const int filled = FilledBlocks(driver_->GetDataBytes(), total_);
    for (int i = 0; i < kProgressBlocks; ++i) {
        const int left = w * i;
        canvas.FillRect(left, 0, left + w - 1, h, i < filled ? kClHighlight : kClWindow);
        canvas.FillRect(left + w - 1, 0, left + w, h, kClWindow);
    }
}

void indCloneMan::OnProgressTick()
{
    if (progressForm_)
        progressForm_->Paint();
    // The timer stops only after a final repaint, so the bar shows the last byte count.
    if (!driver_->IsBusy())
        progressTimer_->SetInterval(-1);
}

std::string indCloneMan::ComposeCloneError(CloneResult result, int comPort, const std::string& devicePath,
                                           platform::SerialOpenError openError)
{
    const int code = static_cast<int>(result);
    if (result == CloneResult::Ok)
        return {};
    cmcGTex& gtex = cmcGTex::Instance();
    if (result == CloneResult::PortError) {
        // A port number outside the platform's range gets only the settings message, without check
        // lines.
        if (comPort < 1 || comPort > platform::kMaxComPort)
            return GetCatalogText(gtex, "GI_Mess_ComSettingErr_Head");
        std::string text = FormatCatalogText(gtex.GetLine("GI_Mess_CloneErr_Head", 2), {comPort});
        if (!devicePath.empty())
            text += "\n" + FormatCatalogText(gtex.GetLine("GI_Mess_CloneErr_Port", 0), {devicePath});
        if (openError == platform::SerialOpenError::Busy)
            text += "\n" + gtex.GetLine("GI_Mess_CloneErr_Port", 1);
        else if (openError == platform::SerialOpenError::Denied)
            text += "\n" + gtex.GetLine("GI_Mess_CloneErr_Port", 2);
        return text + "\n\n" + JoinCheckLines(gtex, CheckLinesOf(result));
    }
    // Codes outside the head section's lines share the general line.
    const int head = code >= 0 && code <= 17 ? code : 1;
    return gtex.GetLine("GI_Mess_CloneErr_Head", head) + "\n\n" + JoinCheckLines(gtex, CheckLinesOf(result));
}

void indCloneMan::ShowCloneError(CloneResult code)
{
    if (code == CloneResult::Ok)
        return;
    const int port = Environ().comPort;
    // Only a port error shows the device path, and ComposeCloneError adds it only when it is not
    // empty.
    const std::string path = code == CloneResult::PortError ? platform::ComPortPath(port) : std::string();
    const std::string text = ComposeCloneError(code, port, path, openError_);
    if (text.empty())
        return;
    QWidget* owner = ui_ ? ui_->ActiveWindow() : nullptr;
    ShowMessageBox(owner, text, cmcGTex::Instance().GetLine("GI_Sys_AppTitle", 0), platform::kMbOk | platform::kMbIconStop);
}
