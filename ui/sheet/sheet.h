#pragma once
// The sheet: a page built entirely from catalog markup. A sheet named N is
// described by the catalog sections "N_Style" (one line of style options),
// "N_BasicCell" (the cell every other cell starts from) and "N_Cells" (one
// line per grid row, cells separated by '|', with row directives). The sheet
// parses them into a table of cell objects laid out on a grid, sizes the rows
// and columns from the cell texts, restores the user's column widths and
// draws every cell through its cell handler (by default the model's cell
// executor, ui/sheet/cell_services.h).
//
// Sheet coordinates: the sheet's current cell is (grid current column -
// column offset, grid current row); the offset is not 0 only while the
// current cell lies in a frozen column, which the grid treats as fixed.
#include <QMenu>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/cellobj.h"
#include "ui/grid/canvas.h"
#include "ui/grid/editor.h"
#include "ui/grid/grid.h"

class QContextMenuEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPoint;
class QWheelEvent;
class QWidget;
class cmcGTex;
class cuiCellExecutor;
class cuiImageList;
class cuiMenu;
struct stEvent;

// One grid cell of a sheet: its cell object and its selection marks.
struct clsSheetCellId {
    static constexpr std::uint8_t kMultiSelect = 0x01;  // may take part in a multi-selection
    static constexpr std::uint8_t kMarked = 0x02;
    static constexpr std::uint8_t kLineMarked = 0x04;

    cmcCellObj cell;
    std::uint8_t marks = kMultiSelect;
};

// Per grid row: the catalog line it comes from and whether it may take part
// in a multi-selection.
struct clsSheeRowAtr {
    struct Entry {
        std::uint32_t line = 0;
        std::uint8_t flags = 1;  // bit 0: multi-selection allowed
    };
    std::vector<Entry> entries;

    // Makes entry n exist (new entries: line 0, bit 0 set).
    void Reserve(int n);
};

// The three parts of a sheet call text "[St_style]GI_Sheet_name,parameters".
struct stSheetCall {
    std::string style;  // between the first '[' and the ']' after it
    std::string name;
    std::string param;  // everything after the first comma
};
stSheetCall SplitSheetCall(const std::string& callText);

class cuiSheet {
public:
    using CellHandler = std::function<int(cmcCellCapsule& capsule, int notify)>;

    // Style bits.
    static constexpr std::uint8_t kNoPrint = 0x01;
    static constexpr std::uint8_t kColSizing = 0x02;
    static constexpr std::uint8_t kColorSelectLine = 0x04;
    // State bits.
    static constexpr std::uint8_t kStSettingCell = 0x01;   // the sheet itself is setting the grid's cell
    static constexpr std::uint8_t kStMultiActive = 0x02;   // a multi-selection is active
    static constexpr std::uint8_t kStDragSelect = 0x04;    // a mouse drag-selection is active
    static constexpr std::uint8_t kStFrozenSizing = 0x08;  // a frozen column is being sized
    // Multi-select modes.
    static constexpr int kMultiOff = 0;
    static constexpr int kMultiCell = 1;
    static constexpr int kMultiLine = 2;
    // System colours the drawing uses.
    static constexpr ColorValue kClHighlight = SystemColor(13);
    static constexpr ColorValue kClHighlightText = SystemColor(14);
    static constexpr ColorValue kClBtnFace = SystemColor(15);
    static constexpr ColorValue kClGrayText = SystemColor(17);
    // Column widths the user sets lie within these.
    static constexpr int kMinColWidth = 10;
    static constexpr int kMaxColWidth = 650;
    // Repeat passes of one execution: the first pause and its step, and the
    // most passes, more than the longest list has rows, so that a handler
    // that keeps asking for another pass cannot hang the program.
    static constexpr int kRepeatPauseMs = 30;
    static constexpr int kRepeatPauseStepMs = 6;
    static constexpr int kMaxRepeatPasses = 4096;
    // The sheet's grid timer: drag-selection over frozen columns.
    static constexpr int kDragTimerId = 100;
    static constexpr int kDragTimerMs = 60;

    // The caller capsule is copied; the catalog and mark images must outlive
    // the sheet. No window exists until Build.
    cuiSheet(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId, cmcGTex* catalog,
             const std::string& sheetName, const cuiImageList* markImages);
    virtual ~cuiSheet();
    cuiSheet(const cuiSheet&) = delete;
    cuiSheet& operator=(const cuiSheet&) = delete;

    // ---- Virtual operations ----
    // The parameter text and its first comma field as a number (-1 when
    // empty or not a number).
    virtual std::string SetParam(const std::string& text);
    virtual void Build();
    virtual void ApplyStyleOption(const std::string& option);
    virtual void ApplyRowDirective(const std::string& directive);
    virtual void BuildCells();
    virtual void ReadBasicCell();
    virtual void AssignCells(const std::string& key);
    virtual void FillCells(const std::string& key);
    virtual void OnFillRow(int row) {}
    virtual void OnFillCell(int col, int row) {}
    virtual void OnCellSelecting(cmcCellObj* cell) {}
    // The cell-table entry; a position outside the table is fatal.
    virtual clsSheetCellId* GetCellId(int col, int row);
    // The capsule of (col, row) as every execution of it starts.
    virtual void FillCellCapsule(int col, int row, cmcCellCapsule& capsule);
    // Runs the cell through the cell handler and acts on what it leaves in
    // the capsule: selection marks, the in-place editor, a move to another
    // cell, repeat passes. `text` (or null) is a text typed in the editor.
    virtual void ExecuteCell(int col, int row, int keyCode, int popupCommand = 0, const std::string* text = nullptr);
    virtual void MoveCurrentCell(int dx, int dy);
    virtual void SelectCell(int col, int row);
    virtual std::string GetTitle();
    virtual bool IsPrintable();
    virtual bool CanPrint();
    // The indexes of the first column after the style's fixed ones at the
    // anchor row and the current row (both the current row's without a
    // multi-selection), low before high.
    virtual void GetSelectedIndexRange(int& low, int& high);
    // The grid's select handler (asked before every move of its current cell).
    virtual void OnSelectCell(cuiGrid* sender, int col, int row, bool& canSelect);
    virtual void DrawCell(cuiGrid* sender, int col, int row, const cuiRect& rect, std::uint8_t state);
    virtual void LoadColWidths();
    virtual void SaveColWidths();

    // ---- Settings made before Build ----
    void SetCallText(const std::string& text) { callText_ = text; }
    const std::string& GetCallText() const { return callText_; }
    const std::string& GetParam() const { return paramText_; }
    int GetParamNumber() const { return paramNumber_; }
    void SetStartPosition(int col, int row, int leftCol, int topRow);
    void SetCellHandler(CellHandler handler) { cellHandler_ = std::move(handler); }
    void SetPopupMode(bool on) { popup_ = on; }
    bool IsPopup() const { return popup_; }
    // Printing: the printer's canvas; the drawing scale becomes its vertical
    // resolution divided by the screen's (whole number). Null: the screen.
    void SetPrinter(cuiCanvas* printer);
    // Print preview: drawing goes to the bitmap's canvas (while the bitmap
    // byte is set) with the drawing scale 1.0.
    void SetBitmapTarget(cuiCanvas* printer, cuiCanvas* bitmap);
    void SetDrawToBitmap(bool on) { drawToBitmap_ = on; }
    void SetBasicFontSize(int size) { basicFontSize_ = size; }
    void SetResetWidths(bool on) { resetWidths_ = on; }

    // ---- After Build ----
    cuiGrid* Grid() const { return grid_; }
    QWidget* Owner() const { return owner_; }
    const cuiImageList* MarkImages() const { return markImages_; }
    cmcCellObj* GetCell(int col, int row) { return &GetCellId(col, row)->cell; }
    cmcCellObj* BasicCell() const { return basicCell_.get(); }
    int GetCol() const;
    int GetRow() const;
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int ColOffset() const { return colOffset_; }
    int FrozenColsInEffect() const { return frozenInEffect_; }
    int FrozenColsRequested() const { return frozenRequested_; }
    int StyleFixedCols() const { return fixedCols_; }
    int StyleFixedRows() const { return fixedRows_; }
    std::uint8_t StyleBits() const { return styleBits_; }
    int MultiSelectMode() const { return multiSelect_; }
    int PrintFontRatio() const { return printFontRatio_; }
    bool HasColCutMenu() const { return colCutMenu_ != 0; }
    const std::optional<std::string>& TitleText() const { return titleText_; }
    const stFont* TitleFont() const { return titleFont_.get(); }
    ColorValue TitleColor() const { return titleColor_; }
    const clsSheeRowAtr& RowAttributes() const { return rowAttrs_; }
    double DrawScale() const { return drawScale_; }
    void ResetScroll();
    int GetPreferredWidth() const;
    int GetPreferredHeight() const;
    void AutoFitColumn(int col);
    void SetFreezeEnabled(bool on);
    void UpdateFrozenCols();

    // ---- Current cell and selection ----
    void GoToCell(int col, int row, bool force);
    void SetCurrentCell(int col, int row, bool force);
    void RestorePosition(int col, int row, int leftCol, int topRow);
    // The first shown, selectable cell with these ids (row by row) becomes current.
    void SelectCellByIds(int category, int cellId, int index);
    // Whether a selectable cell (or one it trails) lies under the client
    // point; unless testOnly it becomes current.
    bool SelectCellAtPoint(int x, int y, bool testOnly = false);
    // Whether (x, y) (a client point when isPoint, else a column and row)
    // is a cell of the fixed rows.
    bool IsHeaderCell(int x, int y, bool isPoint);
    // Repaints the visible cells that match the capsule's cell as `flags` say
    // (the completion callback of every capsule the sheet fills).
    void OnCellDone(cmcCellCapsule& capsule, int flags);
    void InvalidateMarkedCells();
    void SetCellMark(int col, int row, bool on);
    void SetLineMark(int col, int row, bool on);
    void UpdateLineMarks();
    void ClearMarks();
    bool IsCellSelected(const clsSheetCellId* entry);
    bool IsJoinedToRight(int col, int row);
    int GetRightLineMark(int col, int row);
    bool FindSelectableCellLeft(int& col, int row);
    // The cell's font, or the basic cell's when it has none.
    void ApplyCellFont(const cmcCellObj* cell, stFont& font) const;
    // Repaints a cell and the cells trailing it on its right ("T"), whose
    // look follows its selection.
    void InvalidateSheetCell(int col, int row);

    // Selection tints: computed from the window text and window colours,
    // recomputed when those change.
    void CheckSelectionTints();
    ColorValue DarkTint() const { return darkTint_; }
    ColorValue LightTint() const { return lightTint_; }
    static ColorValue DarkTintOf(ColorValue text, ColorValue window);
    static ColorValue LightTintOf(ColorValue text, ColorValue window);

    // The registry name under which a sheet keeps its column widths ("" when none).
    std::string GetColWidthRegName(const std::string& sheetName);
    void ResetSavedColWidths();

    // Text placement in a rectangle by alignment (0, 1, 2) at scale s.
    static int CalcTextTop(const cuiRect& rect, int vAlign, double s, int textHeight);
    static int CalcTextLeft(const cuiRect& rect, int hAlign, double s, int textWidth);

    // ---- Input: keys, mouse, wheel, focus (bound to the grid by Build) ----
    void OnGridKeyDown(QKeyEvent* event);
    void OnGridKeyPress(int code);
    void OnGridKeyUp();
    void OnGridMouseDown(QMouseEvent* event);
    void OnGridMouseUp(QMouseEvent* event);
    void OnGridMouseMove(QMouseEvent* event);
    void OnGridDblClick(int x, int y);
    void OnGridMouseWheel(bool& handled);
    void WheelScroll(bool down, bool& handled);
    void OnGridColWidthsChanged();
    void OnGridSetFocus();
    void OnGridKillFocus();
    void OnGridImeStart();
    bool OnGridTimer(cuiGrid::Message& message);
    bool OnGridSetCursor();
    void OnGridPaint();
    void OnGridTimedScroll(std::uint8_t direction);
    // The border of a frozen column under a client point: its column and x.
    bool HitFrozenColBorder(int x, int y, int& col, int& borderX);
    bool IsBusy() const { return busy_ != 0; }

    // ---- The in-place editor ----
    void OpenInplaceEditor(int col, int row, int textLimit);
    // Hides the editor; with focusToGrid the grid takes the focus first,
    // which commits the text (a cell that refuses it may open the editor
    // again: it is then left open).
    void CloseInplaceEditor(bool focusToGrid);
    // Commits an open editor before the view moves; false when the editor
    // stays open (its cell refused the text), which keeps the view.
    bool CommitBeforeMove();
    // Hands the editor's text to its cell (the editor's focus loss, event 27).
    void EndInplaceEdit();
    // The cell handler's way to open the editor again (flag 0: on the current cell).
    void ReopenInplaceEditor(cmcCellCapsule& capsule, int flag);
    // The editor's keys first: true when the key is used up.
    bool OnEditorKeyDown(QKeyEvent* event);
    // Whether the in-place editor shows (selected cells then draw white).
    virtual bool IsEditorVisible() const;
    // The editor (null until first opened) and the cell under it.
    cuiInplaceEditor* Editor() const { return editor_; }
    int EditorCol() const { return editorCol_; }
    int EditorRow() const { return editorRow_; }

    // ---- Input method and the cell's pop-up menu, whenever a cell becomes current ----
    void UpdateImeForCell(int col, int row);
    void UpdateCellPopupMenu(int col, int row, bool force);
    bool ImeDetached() const { return imeDetached_; }
    // The column-cut pop-up menu of the current cell ("ColCutMenu" sheets).
    void BuildColCutPopupMenu();
    // A pop-up menu item was chosen: the current cell runs with its cell id.
    void OnPopupMenuCommand(const cmcCellObj* itemCell);
    // The cell pop-up menu is about to show: it follows the cell it is for.
    void OnGridPopup();
    // The cell menu's name ("" when the current cell has none).
    const std::string& MenuName() const { return menuName_; }
    // The main menu's item that mirrors the cell pop-up menu.
    static constexpr int kEditMenuCellId = 40;

    void OnBusEvent(const stEvent& event);

protected:
    void CreateGrid();
    void PlaceCurrentCell(int col, int row, bool force, bool scroll);
    void ParseStyleLine(const std::string& line);
    void ParseRowDirectives(const std::string& line);
    bool IsShownSelectable(const cmcCellObj* cell) const { return cell->IsShown() && cell->IsSelectable(); }
    cuiCanvas& MeasuringCanvas();
    cuiCanvas& DrawingCanvas();
    bool IsPrinting() const { return printer_ != nullptr; }
    // Pause between two repeat passes of ExecuteCell: repaints the grid and
    // sleeps on this thread.
    virtual void RepeatPause(int ms);
    void BindGridHandlers();
    void OpenEditorFromCapsule(int col, int row, const cmcCellCapsule& capsule);
    void OnEditorExit();
    void CommitEditorWithCheck();
    bool IsTextRejected(const std::string& text) const;
    void SendEditorNotice();
    int FirstFrozenCol() const;
    void StopDragSelect();
    QMenu* NewGridPopupMenu();
    static void DisposeMenu(QMenu* menu);
    void ShowPopupMenu(QMenu* menu, const QPoint& at);
    void OnGridContextMenu(QContextMenuEvent* event);
    void DeleteCellMenu();
    bool IsOwnPopupMenu(int handle) const;
    void AnswerCurrentCell();

    QWidget* owner_;
    cmcGTex* catalog_;
    std::string sheetName_;
    std::unique_ptr<cmcCellCapsule> callerCapsule_;
    const cuiImageList* markImages_;
    CellHandler cellHandler_;
    int initialCategory_;
    int initialCellId_;
    std::string paramText_;
    int indexOffset_ = 0;
    int paramNumber_ = -1;
    int busy_ = 0;
    int building_ = 0;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;
    std::uint8_t processKey_ = 0;
    int reNotify_ = 0;
    cuiCanvas* printer_ = nullptr;
    double drawScale_ = 1.0;
    int basicFontSize_ = 0;
    int startCol_ = -1;
    int startRow_ = -1;
    int startLeftCol_ = -1;
    int startTopRow_ = -1;
    std::string callText_;
    std::optional<std::string> titleText_;
    std::unique_ptr<stFont> titleFont_;
    ColorValue titleColor_ = kClGrayText;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    bool freezeEnabled_ = true;
    int frozenInEffect_ = 0;
    int frozenRequested_ = 0;
    int frozenStyle_ = 0;
    int colOffset_ = 0;
    int printFontRatio_ = 100;
    int multiSelect_ = kMultiOff;
    int colCutMenu_ = 0;
    cuiCanvas* previewBitmap_ = nullptr;
    bool drawToBitmap_ = false;
    bool popup_ = false;
    int rowCount_ = 0;
    int colCount_ = 0;
    std::uint8_t styleBits_ = 0;
    int firstSelCol_ = 0;
    int firstSelRow_ = 0;
    QPointer<QFrame> titlePanel_;
    QPointer<QLabel> titleLabel_;
    QPointer<QFrame> gridPanel_;
    QPointer<cuiGrid> grid_;
    clsSheeRowAtr rowAttrs_;
    int linesToSkip_ = 0;
    int currentLine_ = 0;
    int loopStart_ = -1;
    int loopEnd_ = -1;
    int loopCount_ = -1;
    int bodyRows_ = 0;
    std::uint16_t selectFlag_ = 1;
    bool resetWidths_ = false;
    bool loadingWidths_ = false;
    std::array<int, cmcCellObj::kCounterCount> counters_{};
    std::unique_ptr<cmcCellObj> basicCell_;
    std::vector<clsSheetCellId> cells_;
    std::unique_ptr<cmcCellCapsule> drawCapsule_;
    cmcCellCapsule::Rect lastCellRect_{};
    std::unique_ptr<cuiCellExecutor> executor_;
    int rememberedCol_ = 0;
    int rememberedRow_ = 0;
    int anchorCol_ = -1;
    int anchorRow_ = -1;
    std::uint8_t stateBits_ = 0;
    int sizingX_ = 0;
    int sizingCol_ = -1;
    QPointer<cuiInplaceEditor> editor_;
    int editorCol_ = -1;
    int editorRow_ = -1;
    bool editorWraps_ = false;
    bool escapeClears_ = false;
    cmcCellCapsule::KeyFilter keyFilter_ = nullptr;
    cmcCellCapsule::TextValidator textCheck_ = nullptr;
    bool editorExitSuspended_ = false;
    bool endingEdit_ = false;
    unsigned editsEnded_ = 0;  // texts handed to cells, to see whether a focus change handed one
    bool imeDetached_ = false;
    bool autoPopup_ = false;
    // The modifiers of the key being handled (the shift state moves must use).
    std::optional<Qt::KeyboardModifiers> keyModifiers_;
    bool userSizing_ = false;
    QPointer<QMenu> colCutPopup_;
    std::unique_ptr<cuiMenu> cellMenu_;
    std::unique_ptr<cuiMenu> colCutCellMenu_;
    bool rightClickPending_ = false;
    const cmcCellObj* menuCell_ = nullptr;
    std::string menuName_;
    ColorValue darkTint_ = 0;
    ColorValue lightTint_ = 0;
    ColorValue tintText_ = 0;
    ColorValue tintWindow_ = 0;
};
