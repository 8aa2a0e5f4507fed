#pragma once
// The value editors on the hub's test controller: capsules of a cell as a
// grid sends them (a key, a typed text, the answer of a picker or dialog),
// and the pickers and dialogs a test opened closed when it ends.
#include <QCoreApplication>

#include <string>

#include "hub_fixture.h"
#include "ui/grid/grid.h"

class EditorTest : public HubTest {
protected:
    ~EditorTest() override
    {
        cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A key on the cell from a grid (keys count).
    cmcCellCapsule Key(cmcCellObj& cell, int key)
    {
        cmcCellCapsule c = Capsule(cell, key);
        c.ownerControl = &grid_;
        return c;
    }
    // A text typed into the in-place editor (input source 1).
    cmcCellCapsule Typed(cmcCellObj& cell, const std::string& text)
    {
        cmcCellCapsule c = Key(cell, 0);
        c.inputSource = 1;
        c.typedText = text;
        return c;
    }
    // The answer of a picker or dialog: the picked item as caller capsule
    // (input source 2), with the dialog's text.
    cmcCellCapsule Answer(cmcCellObj& cell, int itemCellId, int index, const std::string& text = {})
    {
        item_ = Cell(cell::CT_Null, itemCellId, index);
        answer_ = cmcCellCapsule();
        answer_.cell = &item_;
        cmcCellCapsule c = Key(cell, 0);
        c.inputSource = 2;
        c.callerCapsule = &answer_;
        c.typedText = text;
        return c;
    }

    cuiGrid grid_;

private:
    cmcCellObj item_;
    cmcCellCapsule answer_;
};
