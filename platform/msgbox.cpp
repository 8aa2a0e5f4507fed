/*
 * Sends every ShowMessage call to the one installed MessageBoxService, held in a function-local
 * static pointer; with none installed it prints caption and text to standard error and returns the
 * default button's answer. ButtonCount, ButtonAnswer and DefaultAnswer turn the flag bits into
 * answer codes for callers and services alike.
 */
#include "platform/msgbox.h"

#include <cstdio>

namespace platform {
namespace {

MessageBoxService*& Service()
{
    static MessageBoxService* service = nullptr;
    return service;
}

}  // namespace

int ButtonCount(unsigned flags)
{
    switch (flags & kMbButtonMask) {
    case kMbOkCancel:
    case kMbYesNo:
        return 2;
    case kMbYesNoCancel:
        return 3;
    default:
        return 1;
    }
}

int ButtonAnswer(unsigned flags, int index)
{
    static constexpr int kOk[] = {kIdOk};
    static constexpr int kOkCancel[] = {kIdOk, kIdCancel};
    static constexpr int kYesNoCancel[] = {kIdYes, kIdNo, kIdCancel};
    static constexpr int kYesNo[] = {kIdYes, kIdNo};
    // An index outside the buttons answers kIdCancel, even for an OK-only box that has no Cancel
    // button.
    if (index < 0 || index >= ButtonCount(flags))
        return kIdCancel;
    switch (flags & kMbButtonMask) {
    case kMbOkCancel: return kOkCancel[index];
    case kMbYesNoCancel: return kYesNoCancel[index];
    case kMbYesNo: return kYesNo[index];
    default: return kOk[index];
    }
}

int DefaultAnswer(unsigned flags)
{
    int index = 0;
    if ((flags & kMbDefButtonMask) == kMbDefButton2)
        index = 1;
    else if ((flags & kMbDefButtonMask) == kMbDefButton3)
        index = 2;
    // A default beyond the buttons falls back to the first: kMbOk | kMbDefButton2 gives index 1,
    // not below 1 button, so the answer is kIdOk.
    if (index >= ButtonCount(flags))
        index = 0;
    return ButtonAnswer(flags, index);
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service)
{
    MessageBoxService* previous = Service();
    Service() = service;
    return previous;
}

int ShowMessage(const MessageBoxRequest& request)
{
    if (MessageBoxService* service = Service())
        return service->Show(request);
    std::fprintf(stderr, "%s: %s\n", request.caption.toUtf8().constData(), request.text.toUtf8().constData());
    return DefaultAnswer(request.flags);
}

}  // namespace platform
