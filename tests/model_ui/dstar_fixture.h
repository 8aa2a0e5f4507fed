#pragma once
// D-STAR lists for the cell and dialog tests: repeaters with names, call
// signs and gateways put into the test controller's image, your-call
// entries, and a watcher that acts on the next modal dialog to open (the
// D-STAR dialogs run their own event loop).
#include <QDialog>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "support/gui/dialog_watch.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/layout.h"
#include "image/steps.h"

class DstarTest : public EditorTest {
protected:
    static std::string Pad(const std::string& text, std::size_t n)
    {
        std::string padded = text;
        padded.resize(n, ' ');
        return padded;
    }

    // A repeater appended to group g; returns its list index.
    int AddRpt(int g, const char* name, const char* call, const char* gateway, int mode, std::uint32_t freq,
               int duplex, std::uint32_t offset = 0)
    {
        t.AddRepeater(g, Pad(call, 8).c_str(), mode, freq);
        const int index = GetRptGroupFirst(t.img(), g) + GetRptGroupCount(t.img(), g) - 1;
        datCh r = Rpt(index);
        std::memcpy(r.name, Pad(name, 16).data(), 16);
        std::memcpy(r.gwCall, Pad(gateway, 8).data(), 8);
        r.duplex = static_cast<std::uint8_t>(duplex);
        r.offset = offset;
        r.WriteBack();
        return index;
    }
    datCh Rpt(int index)
    {
        datCh r(t.img());
        r.Read(kChRepeater, index);
        return r;
    }
    void AddYourCall(const char* name, const char* call)
    {
        const int u = GetUrListCount(t.img());
        SetUrListCount(t.img(), u + 1);
        std::memcpy(t.img() + layout::kUrName + layout::kNameLen * u, Pad(name, 16).data(), 16);
        std::memcpy(t.img() + layout::kUrCall + layout::kCallLen * u, Pad(call, 8).data(), 8);
    }

    // A DV skip channel (index 0) in use at `freq` with a duplex and these call
    // signs, its route filled in as the call-sign commit fills it.
    datCh DvChannel(std::uint32_t freq, const char* ur, const char* rpt1, const char* rpt2)
    {
        datCh ch(t.img());
        ch.kind = kChSkip;
        ch.index = 0;
        ch.LoadDefault(kChTemplate, GetBandIndex(freq));
        ch.SetInUse(true);
        ch.freq = freq;
        ch.duplex = 1;
        ch.mode = kModeDv;
        std::memcpy(ch.urCall, Pad(ur, 8).data(), 8);
        std::memcpy(ch.rpt1Call, Pad(rpt1, 8).data(), 8);
        std::memcpy(ch.rpt2Call, Pad(rpt2, 8).data(), 8);
        ch.Write(kChSkip, 0);
        ch.Read(kChSkip, 0);
        FillUrCallName(ch);
        FillRptCallNames(ch);
        ClassifyDvRoute(ch);
        return ch;
    }
    static std::string Calls(const datCh& ch)
    {
        return std::string(ch.urCall, 8) + "|" + std::string(ch.rpt1Call, 8) + "|" + std::string(ch.rpt2Call, 8);
    }

    // Acts on the next modal dialog (above `below`).
    DialogWatch& WhenDialog(std::function<void(QDialog&)> act, QWidget* below = nullptr)
    {
        watches_.push_back(std::make_unique<DialogWatch>(std::move(act), below));
        return *watches_.back();
    }

    template <class W>
    static W* Child(QDialog& dialog, const char* name)
    {
        W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

private:
    std::vector<std::unique_ptr<DialogWatch>> watches_;
};
