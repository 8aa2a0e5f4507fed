#pragma once
// A dialog at a cell under test: a host sheet (one cell, built from the
// test's catalog lines) whose cell opens the dialog, the program's English
// catalog for the dialog's buttons and menus, and the answers that the
// host's cell got. Dialogs still open go with the host's grid at the end.
#include <QCoreApplication>
#include <QPointer>

#include <string>
#include <vector>

#include "bus/evman.h"
#include "catalog/gtex.h"
#include "sheet_fixture.h"
#include "ui/grid/grid.h"

class CellDialogTest : public SheetTest {
protected:
    CellDialogTest(const char* const* lines, std::size_t count) : SheetTest(lines, count)
    {
        cmcGTex::Instance().Reset();
        cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
        host_ = Make("GI_Sheet_Host");
        host_->FillCellCapsule(host_->GetCol(), host_->GetRow(), opener_);
        hub_.calls.clear();
    }
    ~CellDialogTest() override
    {
        cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, host_->Grid()->Handle());
        Settle();
        cmcGTex::Instance().Reset();
    }

    // Released forms are deleted from the event loop.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The answers the host's cell `cellId` got: its typed texts with input source 2.
    std::vector<std::string> AnswersTo(int cellId) const
    {
        std::vector<std::string> out;
        for (const auto& call : hub_.calls)
            if (call.source == 2 && call.cellId == cellId)
                out.push_back(call.text);
        return out;
    }

    std::unique_ptr<cuiSheet> host_;
    cmcCellCapsule opener_;
    QPointer<QWidget> form_;
};
