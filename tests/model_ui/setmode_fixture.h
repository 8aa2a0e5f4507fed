#pragma once
// The set-mode cells on the hub's test controller, as the setting sheets
// place them (no category; an index for the per-band and per-key fields):
// what a cell shows, and a key, a typed text or an answer on it with the
// redraw flags its run hands to the sheet.
#include <cstdint>
#include <string>

#include "catalog/cellnames.h"
#include "editor_fixture.h"
#include "model_ui/hub/editor_keys.h"

class SetModeTest : public EditorTest {
protected:
    std::uint8_t* Img() { return t.img(); }
    static cmcCellObj SetModeCell(int id, int index = 0) { return Cell(kNoCategory, id, index); }

    std::string Shown(int id, int index = 0)
    {
        cmcCellObj cell = SetModeCell(id, index);
        cmcCellCapsule c = Capsule(cell, 0);
        Run(c);
        return c.displayText;
    }
    int Press(int id, int key, int index = 0)
    {
        cmcCellObj cell = SetModeCell(id, index);
        return RunForFlags(Key(cell, key));
    }
    int TypeInto(int id, const std::string& text, int index = 0)
    {
        cmcCellObj cell = SetModeCell(id, index);
        return RunForFlags(Typed(cell, text));
    }
    // A picker's answer: the item of that cell id and index.
    int Pick(int id, int itemCellId, int value, int index = 0)
    {
        cmcCellObj cell = SetModeCell(id, index);
        return RunForFlags(Answer(cell, itemCellId, value));
    }
    // The bit-field dialog's answer: the work value (item k at bit 26 - k).
    int AnswerBits(int id, std::uint32_t work, int index = 0)
    {
        cmcCellObj cell = SetModeCell(id, index);
        return RunForFlags(Answer(cell, 1, 0, std::to_string(work)));
    }

private:
    int RunForFlags(cmcCellCapsule c)
    {
        int flags = 0;
        c.redraw = [&flags](cmcCellCapsule&, int f) { flags = f; };
        Run(c);
        return flags;
    }
};
