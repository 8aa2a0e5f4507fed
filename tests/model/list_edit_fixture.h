#pragma once
// Row commands run as the cell hub runs them: a test controller installed as
// the program's, a pop-up command on one row of a list sheet with the sheet's
// selection, the list range of the sheet's group, and what came back in the
// capsule (rows to select, the row to move to). Records the events sent and
// posted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "image/gps.h"
#include "image/memgroup.h"
#include "model/group_id.h"
#include "model/list_edit.h"
#include "model_fixture.h"

class ListEditTest : public ::testing::Test {
protected:
    ListEditTest()
    {
        t.Attach();
        previous_ = indMain::Install(&t.main());
        cmcEvMan::Instance().Listen(&ListEditTest::OnEvent, this);
    }
    ~ListEditTest() override
    {
        cmcEvMan::Instance().Unlisten(&ListEditTest::OnEvent, this);
        indMain::Install(previous_);
    }

    // What a command left in the capsule.
    struct Outcome {
        bool select = false;  // the sheet selects first..last
        int first = -1;
        int last = -1;
        int moveTo = -1;      // the current row moves there; -1 none
    };

    // The list sheet of `kind` and group `number` (a memory group, a repeater
    // group, a GPS group, a radio group), as the tree's node would open it.
    stGroupId Sheet(int kind, int number) const { return MakeGroupIdOfChType(image(), kind, number, false); }

    // The pop-up command on the row whose cell index is `current`, with the
    // rows first..last selected (none when first is -1).
    Outcome Run(int command, int kind, int number, int current, int first = -1, int last = -1)
    {
        const stGroupId g = Sheet(kind, number);
        cmcCellObj cell;
        cell.index = current;
        cmcCellCapsule c;
        c.cell = &cell;
        c.popupCommand = command;
        if (first >= 0) {
            c.rangeFlags = kRowsMultiSelected;
            c.firstIndex = first;
            c.lastIndex = last;
        }
        datCh row(image());
        row.Read(kind, RecordIndex(kind, g.group, current));
        ExecuteListEditCommand(c, row, cmcRange<int>(g.first, g.last), g.group);
        Outcome out;
        if (c.rangeFlags & kRowsSelectAfter) {
            out.select = true;
            out.first = c.firstIndex;
            out.last = c.lastIndex;
        }
        if (c.moveRequest)
            out.moveTo = c.moveIndex;
        return out;
    }

    static int RecordIndex(int kind, int group, int cellIndex)
    {
        return kind == kChMemory || kind == kChCall ? MemGroupSlotToIndex(kind == kChCall ? kCallGroup : group, cellIndex)
                                                    : cellIndex;
    }

    // ---- records

    // Channel `index` of a direct list (skip 3, call 4) or memory slot, named.
    datCh Channel(int kind, int index) const
    {
        datCh r(image());
        r.Read(kind, index);
        return r;
    }
    std::string NameOf(int kind, int index) const
    {
        const datCh r = Channel(kind, index);
        return r.IsInUse() ? std::string(r.name, 16).substr(0, std::string(r.name, 16).find_last_not_of(' ') + 1)
                           : std::string();
    }
    void PutChannel(int kind, int index, const char* name, std::uint32_t freq = 145000000)
    {
        datCh r(image());
        r.LoadDefault(kChTemplate, 0);
        r.freq = freq;
        std::memset(r.name, ' ', sizeof r.name);
        std::memcpy(r.name, name, std::strlen(name));
        r.SetInUse(true);
        r.Write(kind, index);
    }
    // A used memory channel in slot p of group g (groups in use as needed).
    void PutMemory(int g, int p, const char* name)
    {
        AddMemoryChannelTo(image(), g, p, 145000000, 0, name);
    }

    int Boxes() const { return static_cast<int>(t.boxes.Count()); }
    // Whether the last box showed the catalog key's text.
    bool LastBoxWas(const char* key) const
    {
        const std::string line0 = cmcGTex::Instance().GetLine(key, 0);
        return Boxes() > 0 && !line0.empty() && t.boxes.Last().Text().find(line0) != std::string::npos;
    }
    int CountEvents(int id) const
    {
        int n = 0;
        for (const stEvent& e : events)
            n += e.id == id;
        return n;
    }

    std::uint8_t* image() const { return const_cast<TestController&>(t).img(); }

    TestController t;
    std::vector<stEvent> events;

private:
    static void OnEvent(void* context, const stEvent& event)
    {
        if (event.mode != stEvent::Asked)
            static_cast<ListEditTest*>(context)->events.push_back(event);
    }

    indMain* previous_;
};
