// The drop-down picker and the information dialog: where the picker goes, which
// item it starts on, what a pick hands to the opening cell, how it closes, and
// that it keeps its own copy of a private catalog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "platform/fatal.h"
#include "settings/placement.h"
#include "sheet_fixture.h"
#include "ui/grid/grid.h"
#include "ui/menus/flector.h"
#include "ui/menus/popup_form.h"
#include "ui/sheet/private_catalog.h"

namespace {

// A host sheet with one cell to open pickers from, a three-item list and a
// list too large for a small screen. Cells of the recording canvas: 6 px a
// byte, 15 px a row.
const char* const kCatalog[] = {
    "#GI_Sheet_Host_Style",
    "",
    "#GI_Sheet_Host_BasicCell",
    "{S}",
    "#GI_Sheet_Host_Cells",
    "{WH(%CT_Conv.CL_Mch_Mode[0])}Mode",
    "#GI_Sheet_Sel_Three_Style",
    "",
    "#GI_Sheet_Sel_Three_BasicCell",
    "{WH}",
    "#GI_Sheet_Sel_Three_Cells",
    "{S(%Flex0[13])}FM",
    "{S(%Flex0[14])}FM-N",
    "{S(%Flex0[8])}AM",
    "#",
    "#GI_Sheet_Info_Style",
    "",
    "#GI_Sheet_Info_BasicCell",
    "{W}",
    "#GI_Sheet_Info_Cells",
    "Comment|{S}value",
    "#GI_AppInd_Button_OkCancel",
    "Close",
    "#END",
};

std::vector<std::string> TallList(int items)
{
    // Neighbouring items have different pop-up menus: moving between them
    // builds a menu from the catalog.
    std::vector<std::string> lines = {"#GI_Sheet_Sel_Tall_Style", "", "#GI_Sheet_Sel_Tall_BasicCell", "{WH}",
                                      "#GI_Sheet_Sel_Tall_Cells"};
    for (int i = 0; i < items; ++i)
        lines.push_back("{S(%Flex0[" + std::to_string(i) + "])(PopupMenu=GI_PMenu_Tall" + "AB"[i % 2] + ")}item "
                        + std::to_string(i));
    for (const char* line : {"#", "#GI_PMenu_TallA_BasicCell", "", "#GI_PMenu_TallA_Body",
                             "+Edit{(%CT_PopupMenu.CL_PMenu_Edit)}", "#", "#GI_PMenu_TallB_BasicCell", "",
                             "#GI_PMenu_TallB_Body", "+Help{(%CT_PopupMenu.CL_PMenu_Help)}", "#", "#END"})
        lines.push_back(line);
    return lines;
}

class Flector : public SheetTest {
protected:
    Flector() : SheetTest(kCatalog, std::size(kCatalog)), savedMonitors_(GetMonitors())
    {
        host_ = Make("GI_Sheet_Host");
        owner_.move(100, 100);
        QCoreApplication::processEvents();
        host_->FillCellCapsule(host_->GetCol(), host_->GetRow(), opener_);
        cell_ = CellScreenRect(opener_);
    }

    ~Flector() override
    {
        // Pickers still open go now, while the hub and the host are alive.
        cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMonitors(savedMonitors_);
    }

    // One monitor whose work area is `work`.
    static void UseWorkArea(const stRect& work) { SetMonitors({{work, work, true}}); }

    // Runs posted work and deferred deletions until the picker is gone.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static cmcCellObj* Current(cuiSheet& sheet) { return sheet.GetCell(sheet.GetCol(), sheet.GetRow()); }

    std::unique_ptr<cuiSheet> host_;
    cmcCellCapsule opener_;
    stRect cell_;
    MonitorList savedMonitors_;
};

TEST(PopupPlacement, BelowTheCellElseAboveElseOnTheWorkAreaEdge)
{
    const stRect work{0, 0, 1000, 700};
    struct Case {
        const char* what;
        stRect cell;
        int width, height;
        cuiPoint at;
    } cases[] = {
        {"room below", {100, 200, 180, 215}, 120, 90, {108, 215}},
        {"no room below: above", {100, 650, 180, 665}, 120, 90, {108, 560}},
        {"no room either way: on the bottom edge", {100, 60, 180, 75}, 120, 680, {108, 20}},
        {"too wide on the right: to the right edge", {900, 200, 980, 215}, 120, 90, {880, 215}},
        {"covering the cell and too wide: left of it", {900, 60, 980, 75}, 120, 680, {780, 20}},
        {"cell left of the work area: kept inside", {-300, 200, -200, 215}, 120, 90, {0, 215}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacePopupAtCell(c.cell, c.width, c.height, work), c.at) << c.what;
}

TEST_F(Flector, OpensBelowTheCellOnTheItemOfTheCurrentValue)
{
    UseWorkArea({0, 0, 2000, 1500});
    auto* picker = new cuiFlector(opener_, cell::Flex0, 14, &catalog_, "GI_Sheet_Sel_Three");
    QPointer<QWidget> form = picker->Form();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), QPoint(cell_.left + 8, cell_.bottom));
    // The item of cell id Flex0 and index 14, not the first one.
    EXPECT_EQ(Current(*picker->Sheet())->index, 14);
    EXPECT_EQ(Current(*picker->Sheet())->GetCaption(), "FM-N");
}

TEST_F(Flector, OpensAboveTheCellWhenThereIsNoRoomBelowAndFitsALargeListIntoTheWorkArea)
{
    const stRect work{cell_.left - 20, cell_.top - 400, cell_.left + 600, cell_.bottom + 10};
    UseWorkArea(work);
    auto* picker = new cuiFlector(opener_, cell::Flex0, 8, &catalog_, "GI_Sheet_Sel_Three");
    EXPECT_EQ(picker->Form()->y() + picker->Form()->height(), cell_.top);
    // A list that fits shows from its first item, whichever is selected.
    EXPECT_EQ(picker->Sheet()->Grid()->TopRow(), picker->Sheet()->Grid()->FixedRows());
    picker->CloseForm();

    cuiPrivateCatalog tall(TallList(200));
    auto* big = new cuiFlector(opener_, cell::Flex0, 150, &tall, "GI_Sheet_Sel_Tall");
    const QRect frame = big->Form()->geometry();
    EXPECT_EQ(frame.height(), work.Height());
    EXPECT_EQ(frame.top(), work.top);
    cuiGrid* grid = big->Sheet()->Grid();
    EXPECT_EQ(grid->GetScrollBars(), cuiGrid::ScrollBars::Both);
    EXPECT_EQ(Current(*big->Sheet())->index, 150);
    // Scrolled to show that item whole.
    const cuiRect item = grid->GetCellRect(grid->Col(), grid->Row());
    EXPECT_FALSE(item.IsEmpty());
    EXPECT_LE(item.bottom, grid->viewport()->height());
}

TEST_F(Flector, APickRunsTheOpeningCellWithThePickedItemAndClosesThePicker)
{
    UseWorkArea({0, 0, 2000, 1500});
    int pickedId = -1, pickedIndex = -1;
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.inputSource == 2 && c.callerCapsule && c.callerCapsule->cell) {
            pickedId = c.callerCapsule->cell->cellId;
            pickedIndex = c.callerCapsule->cell->index;
        }
        return 0;
    };
    auto* picker = new cuiFlector(opener_, cell::Flex0, 13, &catalog_, "GI_Sheet_Sel_Three");
    QPointer<QWidget> form = picker->Form();
    cuiSheet& list = *picker->Sheet();
    hub_.calls.clear();
    list.ExecuteCell(0, 2, cmcCellCapsule::kKeyExecute);  // "AM"

    ASSERT_EQ(hub_.calls.size(), 1u);
    EXPECT_EQ(hub_.calls[0].source, 2);
    EXPECT_EQ(hub_.calls[0].cellId, cell::CL_Mch_Mode);  // the opening cell runs
    EXPECT_EQ(pickedId, cell::Flex0);
    EXPECT_EQ(pickedIndex, 8);
    EXPECT_FALSE(form->isVisible());
    Settle();
    EXPECT_TRUE(form.isNull());
}

TEST_F(Flector, EscapeEndEditingAndTheOwnersEndCloseItWithoutAPick)
{
    UseWorkArea({0, 0, 2000, 1500});
    const auto open = [&] { return new cuiFlector(opener_, cell::Flex0, 13, &catalog_, "GI_Sheet_Sel_Three"); };

    auto* a = open();
    QPointer<QWidget> formA = a->Form();
    hub_.calls.clear();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(a->Sheet()->Grid(), &escape);
    Settle();
    EXPECT_TRUE(formA.isNull());

    auto* b = open();
    QPointer<QWidget> formB = b->Form();
    // While it is up it tells the host's grid that a pop-up covers it.
    const auto answer = cmcEvMan::Instance().Ask(ev::AskPopupOwner, 0, host_->Grid()->Handle());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->value1, 1);
    cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);
    Settle();
    EXPECT_TRUE(formB.isNull());

    auto* c = open();
    QPointer<QWidget> formC = c->Form();
    cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, host_->Grid()->Handle() + 1000);
    EXPECT_TRUE(formC->isVisible());  // another control's end
    cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, host_->Grid()->Handle());
    Settle();
    EXPECT_TRUE(formC.isNull());
    EXPECT_TRUE(hub_.calls.empty());
}

TEST_F(Flector, KeepsItsOwnCopyOfAPrivateCatalog)
{
    UseWorkArea({0, 0, 2000, 3000});
    auto maker = std::make_unique<cuiPrivateCatalog>(TallList(5));
    auto* picker = new cuiFlector(opener_, cell::Flex0, 0, maker.get(), "GI_Sheet_Sel_Tall");
    QCoreApplication::processEvents();
    ASSERT_TRUE(picker->Sheet()->Grid()->hasFocus());
    // The maker's catalog goes (an emptied one is read fatally).
    maker->Reset();
    maker.reset();
    // Moving reads the list's pop-up menu from the catalog again.
    EXPECT_NO_THROW(picker->Sheet()->MoveCurrentCell(0, 1));
    EXPECT_NO_THROW(picker->Sheet()->MoveCurrentCell(0, 1));
    EXPECT_EQ(Current(*picker->Sheet())->index, 2);
}

TEST_F(Flector, InformationDialogKeepsItsOwnerDisabledUntilItCloses)
{
    QWidget owner;
    owner.show();
    auto* dialog = new cuiInformation(&owner, "Clone information", &catalog_, "GI_Sheet_Info", nullptr);
    QPointer<QWidget> form = dialog->Form();
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_TRUE(form->isEnabled());
    auto* button = form->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Close");
    button->click();
    Settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(owner.isEnabled());
}

}  // namespace
