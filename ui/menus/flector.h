#pragma once
// Two small hosts that put a sheet in a window of its own.
//
// cuiFlector is the drop-down picker of a cell: a borderless pop-up placed at
// the cell, holding a sheet built from a catalog list (its "_Style",
// "_BasicCell" and "_Cells" sections). A click or Enter on an item runs the
// cell that opened the picker again through the cell hub, with the item's
// capsule as its caller capsule and input source 2; the picker then goes.
// Focus moving elsewhere, Escape, bus event 27 and the destruction of the
// calling grid close it without a pick.
//
// cuiInformation is a dialog with a sheet and one button, shown while its
// owner window is disabled.
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "settings/placement.h"
#include "ui/grid/canvas.h"

class QKeyEvent;
class cmcCellCapsule;
class cmcGTex;
class cuiCatalogHold;
class cuiCellExecutor;
class cuiPopupForm;
class cuiSheet;
struct stEvent;

// ---- Placement at a cell --------------------------------------------------------------

// Where a pop-up of width x height goes for a cell (screen rectangle) within
// a work area: just below the cell, 8 pixels to the right of its left edge;
// above the cell when it does not fit below and there is room above, else on
// the bottom of the work area over the cell; only a pop-up that covers the
// cell moves to the cell's left when it does not fit on the right, any other
// ends at the work area's right edge. It never starts left of or above the
// work area.
cuiPoint PlacePopupAtCell(const stRect& cell, int width, int height, const stRect& work);
// The cell's rectangle on the screen: the capsule control's client origin plus
// the capsule's cell rectangle (empty without either).
stRect CellScreenRect(const cmcCellCapsule& capsule);
// Moves the form to its place at the capsule's cell, within the work area of
// the monitor nearest the cell.
void PlaceFormAtCell(const cmcCellCapsule& capsule, QWidget* form);

// ---- The picker ---------------------------------------------------------------------------

class cuiFlector {
public:
    // Builds and shows the picker for the capsule's cell over the list `name`
    // of `catalog`; the item with cell id `itemCellId` and index
    // `currentValue` is selected first. A private catalog (ui/sheet/private_catalog.h)
    // is copied, so its maker may free it at once; any other catalog must
    // outlive the picker. Create with new: the picker deletes itself when its
    // form is destroyed.
    cuiFlector(const cmcCellCapsule& capsule, int itemCellId, int currentValue, cmcGTex* catalog,
               const std::string& name);
    ~cuiFlector();
    cuiFlector(const cuiFlector&) = delete;
    cuiFlector& operator=(const cuiFlector&) = delete;

    cuiPopupForm* Form() const { return form_; }
    cuiSheet* Sheet() const { return sheet_.get(); }
    // The number by which bus events name the calling control.
    int OwnerHandle() const { return ownerHandle_; }

    // Releases the form (destroyed from the event loop, taking the picker).
    void CloseForm();

private:
    int OnCell(cmcCellCapsule& capsule, int notify);
    bool OnFormKeyDown(QKeyEvent* event);
    void OnEvent(const stEvent& event);

    int ownerHandle_;
    std::string name_;
    std::unique_ptr<cuiCatalogHold> catalog_;
    cuiPopupForm* form_;
    std::unique_ptr<cuiCellExecutor> executor_;
    std::unique_ptr<cuiSheet> sheet_;
};

// ---- The information dialog ---------------------------------------------------------------

class cuiInformation {
public:
    // Shows the dialog over `owner` (disabled until the dialog goes): the
    // sheet `sheetName` of `catalog` and a button captioned with line 0 of
    // "GI_AppInd_Button_OkCancel" of that catalog. Create with new: the dialog
    // deletes itself when its form is destroyed.
    cuiInformation(QWidget* owner, const std::string& caption, cmcGTex* catalog, const std::string& sheetName,
                   const cuiImageList* images);
    ~cuiInformation();
    cuiInformation(const cuiInformation&) = delete;
    cuiInformation& operator=(const cuiInformation&) = delete;

    QWidget* Form() const;
    cuiSheet* Sheet() const { return sheet_.get(); }

private:
    QPointer<QWidget> owner_;
    QWidget* form_;
    std::unique_ptr<cuiSheet> sheet_;
};

// Applies the dialog font of "CellModel_BasicDialog" (main catalog) to a form.
void ApplyDialogFont(QWidget* form);
