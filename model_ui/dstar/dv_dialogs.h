#pragma once
// indDvSet: the D-STAR dialogs, made for one use and deleted afterwards.
//
// - DR Repeater Setting: the user names the access repeater, the called
//   station and, where the route allows one, the RPT2 entry; the dialog
//   shows the UR, RPT1 and RPT2 call signs they make and OK writes them into
//   the channel record.
// - Call Sign Setting: a call sign or name picked from the radio's lists
//   (the your-call list, the repeater list and its groups, fixed choices),
//   for a channel's UR, RPT1 or RPT2 cell and for the two pickers of the DR
//   Repeater Setting dialog.
// - Repeater Select: the RPT2 entry of the DR Repeater Setting dialog.
//
// All are modal over their owner window. Only OK writes anything.
#include <memory>

#include "model_ui/dstar/dv_route.h"

class QWidget;
class cmcCellCapsule;
struct datCh;

class indDvSet {
public:
    // `check`: access repeaters are checked as the radio would (frequency,
    // band, offset).
    explicit indDvSet(QWidget* owner, bool check = true);
    ~indDvSet();
    indDvSet(const indDvSet&) = delete;
    indDvSet& operator=(const indDvSet&) = delete;

    // The DR Repeater Setting dialog on a channel record whose route fields
    // are filled in. x, y: its screen position; -1, -1 centre it over the
    // owner. 1 when closed with OK and a route was written into the record.
    int ExecRptSetting(const cmcCellCapsule* capsule, datCh& channel, int x = -1, int y = -1);
    // The Call Sign Setting dialog in mode 0..4 (dv_call_lists.h) on `value`
    // (modes 0..2 use its first 8 characters); `channel` gives modes 0..2
    // the channel's mode, `rpt1` mode 2 the channel's RPT1. 1 when closed
    // with OK, the value then holding the choice. `entry` (modes 3 and 4, or
    // null): the repeater-list index that the value stands for, in and out;
    // kRptNotFound for none. `yourCall` (mode 3, or null): the your-call entry
    // likewise; kUrNotFound for none.
    int ExecCallSignSetting(const cmcCellCapsule* capsule, const datCh* channel, int mode, DvName16& value,
                            const DvCall8* rpt1, int x = -1, int y = -1, int* entry = nullptr, int* yourCall = nullptr);

private:
    friend class cuiDvRouteForm;
    // The Repeater Select dialog below `anchor` (the RPT2 edit); true when an
    // entry was taken.
    bool ExecRptSelect(QWidget* anchor);

    QWidget* owner_;
    bool check_;
    std::unique_ptr<indDvRoute> route_;
    QWidget* routeForm_ = nullptr;  // while the DR Repeater Setting dialog is up
};

// The hub's D-STAR dialog services (hub_links.h): the repeater-setting
// dialog and the call-sign dialog of a channel cell, owned by the active
// window of the program.
int ShowRepeaterSettingDialog(cmcCellCapsule& capsule, datCh& record);
int ShowCallSignSettingDialog(cmcCellCapsule& capsule, datCh& record, int which);
