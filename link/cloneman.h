#pragma once
// The clone manager: this radio's shell around the clone engine. It applies
// the radio's fixed link settings before every start, runs one identify, read
// or write at a time, shows a progress form during reads and writes, and at
// the end runs the check closure, shows the error message of the result code,
// closes the progress form, announces the end on the event bus (47 at an
// identify's start; 49 and 48 at every end) and calls the caller's
// completion.
//
// The widgets (progress form, the active window that owns a message box) come
// through cmcCloneManUi, so the manager runs without a display; link/gui has
// the widget implementation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "catalog/colorfont.h"
#include "image/address_range.h"
#include "image/eeprom.h"
#include "link/clonedrv.h"
#include "platform/serial_port.h"

class QWidget;
class cmcTask;
class indCloneMan;

// The surface the progress bar is drawn on.
class cmcProgressCanvas {
public:
    virtual ~cmcProgressCanvas() = default;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // Fills x in left .. right - 1 and y in top .. bottom - 1.
    virtual void FillRect(int left, int top, int right, int bottom, ColorValue color) = 0;
};

// A shown progress form. Destroying it hides and deletes the form.
class cmcProgressForm {
public:
    virtual ~cmcProgressForm() = default;
    // Repaints the bar now (the form calls indCloneMan::OnProgressPaint).
    virtual void Paint() = 0;
};

// What the manager needs from the widget layer.
class cmcCloneManUi {
public:
    virtual ~cmcCloneManUi() = default;
    // Creates and shows the progress form over the main form and disables
    // the main form.
    virtual std::unique_ptr<cmcProgressForm> ShowProgressForm(indCloneMan& manager) = 0;
    // The window that owns the error message box.
    virtual QWidget* ActiveWindow() = 0;
};

class indCloneMan {
public:
    // A check closure or completion: called with the operation's result,
    // which is valid only during the call. A check may change result.code.
    using Callback = std::function<void(dst_CDrv_Result& result)>;
    using CallbackCode = void (*)(void* data, dst_CDrv_Result& result);

    enum { kIdentify = 1, kRead = 2, kWrite = 3 };

    static constexpr const char* kPortSettings = "9600,N,8,1";
    static constexpr int kIdentifyEchoMode = 2;  // find out
    static constexpr int kSettleDelayMs = 200;
    static constexpr int kBlockSize = 64;
    static constexpr int kReadTimeoutMs = 3000;
    static constexpr int kAckTimeoutMs = 10000;
    static constexpr int kProgressIntervalMs = 30;
    static constexpr int kProgressBlocks = 32;

    indCloneMan();
    // An operation still running ends without completion or message.
    ~indCloneMan();
    indCloneMan(const indCloneMan&) = delete;
    indCloneMan& operator=(const indCloneMan&) = delete;

    // The widget layer (not owned); without one no progress form is shown
    // and message boxes have no owner.
    void SetUi(cmcCloneManUi* ui) { ui_ = ui; }

    void SetModelWords(int word1, int word2) { driver_->SetModelWords(word1, word2); }
    void SetImageSize(int bytes) { driver_->SetImageSize(bytes); }
    void SetRangePause(int ms) { driver_->SetRangePause(ms); }
    void SetDataWakeUpCount(int n) { wakeUpCount_ = n; }

    void SetOnIdentified(Callback check) { identifyCheck_ = std::move(check); }
    void SetOnIdentified(CallbackCode code, void* data) { SetOnIdentified(Bind(code, data)); }
    void SetOnRead(Callback check) { readCheck_ = std::move(check); }
    void SetOnRead(CallbackCode code, void* data) { SetOnRead(Bind(code, data)); }

    // Each returns false without a message while busy, else true. The range
    // list must live until the completion; the write copies the image at once.
    bool StartIdentify(Callback completion);
    bool StartIdentify(CallbackCode code, void* data) { return StartIdentify(Bind(code, data)); }
    bool StartRead(AddressRangeList ranges, Callback completion);
    bool StartRead(AddressRangeList ranges, CallbackCode code, void* data)
    {
        return StartRead(ranges, Bind(code, data));
    }
    bool StartWrite(const cmcEeprom& image, AddressRangeList ranges, Callback completion);
    bool StartWrite(const cmcEeprom& image, AddressRangeList ranges, CallbackCode code, void* data)
    {
        return StartWrite(image, ranges, Bind(code, data));
    }

    // Busy from a start until the completion is called (the driver runs, or
    // the end of its operation is being reported).
    bool IsBusy() const;

    // The message box of a result code (none for Ok).
    void ShowCloneError(CloneResult code);
    // The text ShowCloneError shows; empty for Ok. For PortError the port's
    // number and device path, and why the port could not be opened when it
    // was busy or not permitted.
    static std::string ComposeCloneError(CloneResult code, int comPort, const std::string& devicePath,
                                         platform::SerialOpenError openError);

    // Blocks of the bar filled for `done` bytes of `total` (0 when total is
    // 0): 33 * done / total, so the bar is full at 32/33 of the total.
    static int FilledBlocks(long long done, long long total);

    // Progress form handlers.
    void OnProgressPaint(cmcProgressCanvas& canvas);
    void OnProgressTick();
    // The form's close query: always refused.
    static bool OnProgressCloseQuery() { return false; }

    int GetOperationTotal() const { return total_; }
    int GetOperationKind() const { return kind_; }
    bool HasProgressForm() const { return progressForm_ != nullptr; }
    bool IsProgressTimerRunning() const;
    cmcCloneDrv& Driver() { return *driver_; }

private:
    static Callback Bind(CallbackCode code, void* data);
    void PrepareDriver();
    void Begin(int kind, Callback completion);
    void ShowProgressForm();
    void CloseProgressForm();
    void OnDriverDone(dst_CDrv_Result& result);
    void OnFinishTick();

    std::unique_ptr<cmcProgressForm> progressForm_;
    Callback identifyCheck_;
    Callback readCheck_;
    Callback completion_;
    std::unique_ptr<cmcCloneDrv> driver_;
    int total_ = 0;
    int kind_ = 0;
    int wakeUpCount_ = 0;
    cmcTask* progressTimer_;
    // The end of an operation is reported from its own tick, after the
    // driver's timer callback has returned.
    cmcTask* finishTask_;
    std::unique_ptr<dst_CDrv_Result> finished_;
    bool ending_ = false;  // from the driver's end until the completion
    platform::SerialOpenError openError_ = platform::SerialOpenError::None;
    cmcCloneManUi* ui_ = nullptr;
};
