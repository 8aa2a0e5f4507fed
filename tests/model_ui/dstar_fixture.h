#pragma once
// D-STAR lists for the cell and dialog tests: repeaters with names, call
// signs and gateways put into the test controller's image, your-call
// entries, and a watcher that acts on the next modal dialog to open (the
// D-STAR dialogs run their own event loop).
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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

    // The channel record's bytes as the image holds them (skip channel 0).
    std::string StoredChannelBytes()
    {
        return std::string(reinterpret_cast<const char*>(t.img() + layout::kSkipCh), layout::kChRecSize);
    }
    // Skip channel 0 read back, its route filled in as the hub fills it before
    // the DR Repeater Setting dialog opens.
    datCh StoredChannel()
    {
        datCh ch(t.img());
        ch.Read(kChSkip, 0);
        FillUrCallName(ch);
        FillRptCallNames(ch);
        ClassifyDvRoute(ch);
        return ch;
    }

    static std::string Text(QDialog& d, const char* edit) { return Child<QLineEdit>(d, edit)->text().toStdString(); }
    static void Click(QDialog& d, const char* button) { Child<QPushButton>(d, button)->click(); }
    static std::string CurrentText(QDialog& d, const char* list)
    {
        const QListWidgetItem* item = Child<QListWidget>(d, list)->currentItem();
        return item ? item->text().toStdString() : std::string();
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

// Repeaters as a radio or a CSV file brings them, every one named, in two
// groups that share a gateway: group 01 Shinjuku and Chiba, each with its
// own gateway; group 02 Shinjuku B on Shinjuku's gateway and Ome without a
// gateway. A your-call entry Friend.
class NamedRptTest : public DstarTest {
protected:
    static constexpr int kRptModeDv = 2;
    static constexpr std::uint32_t kShinjukuFreq = 434540000;

    NamedRptTest()
    {
        AddRpt(0, "Shinjuku", "JP1YIU A", "JP1YIU G", kRptModeDv, kShinjukuFreq, 1, 5000000);
        AddRpt(0, "Chiba", "JP1YJE A", "JP1YJE G", kRptModeDv, 439170000, 1, 5000000);
        AddRpt(1, "Shinjuku B", "JP1YIU B", "JP1YIU G", kRptModeDv, 434660000, 1, 5000000);
        AddRpt(1, "Ome", "JP1YKO A", "", kRptModeDv, 439590000, 1, 5000000);
        AddYourCall("Friend", "JA1ABC");
    }

    // A DV channel on Shinjuku's frequency with these call signs, as a radio stores it.
    datCh ShinjukuChannel(const char* ur, const char* rpt1, const char* rpt2)
    {
        return DvChannel(kShinjukuFreq, ur, rpt1, rpt2);
    }
};

// Two repeater sites as real lists give them: the modules of a site share
// the site's name and differ in call sign and frequency. Shinjuku (JP1YIU A
// and B, gateway JP1YIU G) in group 01, Chiba (JP1YJE A and B, gateway
// JP1YJE G) in group 02. Two your-call entries share the name Friend:
// JA1ABC, without a module letter, and JA1XYZ.
class SharedNameRptTest : public DstarTest {
protected:
    static constexpr int kRptModeDv = 2;
    static constexpr std::uint32_t kOffset = 5000000;

    SharedNameRptTest()
    {
        shinjukuA = AddRpt(0, "Shinjuku", "JP1YIU A", "JP1YIU G", kRptModeDv, 439410000, 1, kOffset);
        shinjukuB = AddRpt(0, "Shinjuku", "JP1YIU B", "JP1YIU G", kRptModeDv, 434540000, 1, kOffset);
        chibaA = AddRpt(1, "Chiba", "JP1YJE A", "JP1YJE G", kRptModeDv, 439170000, 1, kOffset);
        chibaB = AddRpt(1, "Chiba", "JP1YJE B", "JP1YJE G", kRptModeDv, 434620000, 1, kOffset);
        AddYourCall("Friend", "JA1ABC");
        AddYourCall("Friend", "JA1XYZ");
    }

    // Skip channel 0 with these call signs as a radio stores them: on the
    // frequency and offset of the repeater its RPT1 names.
    datCh SiteChannel(const char* ur, const char* rpt1, const char* rpt2)
    {
        const datCh access = Rpt(FindRptByRpt1(t.img(), Pad(rpt1, 8).data(), 8, kRptModeDv));
        datCh ch = DvChannel(access.freq, ur, rpt1, rpt2);
        ch.offset = access.offset;
        ch.Write(kChSkip, 0);
        return StoredChannel();
    }

    int shinjukuA = 0, shinjukuB = 0, chibaA = 0, chibaB = 0;
};
