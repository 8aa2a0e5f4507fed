#pragma once
// Column-cut judges: each column-cut sheet owns one and asks it, cell by
// cell, whether the column that holds the cell is cut (hidden). The
// decisions rest on the view options ("colcut" bits of the settings) and on
// the channel-mode mask, the modes found among the used channels of the
// sheet's group.
#include <cstdint>

class cmcCellObj;

// View-option bits of the "colcut" setting (set = shown).
enum ColCutBit : int {
    kColCutSqlView = 0,    // squelch columns of the channel sheets at all
    kColCutTone = 1,       // tone, TSQL and DTCS columns
    kColCutDigital = 2,    // digital squelch columns
    kColCutCallSign = 3,   // DV call-sign columns
    kColCutMobile = 4,     // RX history: mobile station columns
    kColCutFixed = 5,      // RX history: fixed station columns
    kColCutObjItem = 6,    // RX history: object/item station columns
    kColCutWeather = 7,    // RX history: weather station columns
};

// Channel-mode mask bits.
constexpr std::uint32_t kMaskFm = 1u << 1;     // some channel is FM or FM-N
constexpr std::uint32_t kMaskDv = 1u << 2;     // some channel is DV (16)
constexpr std::uint32_t kMaskDvAny = 1u << 3;  // some channel is DV (16 or 17)

// Never cuts.
class ColCutJudgeExecution {
public:
    virtual ~ColCutJudgeExecution() = default;
    // 1: cut the column that holds this cell.
    virtual int IsCut(const cmcCellObj& cell) const { return 0; }
};

// Cuts the columns marked with a CL_ColCut cell; keeps the mode mask.
class ColCutJudgeExecution_A : public ColCutJudgeExecution {
public:
    int IsCut(const cmcCellObj& cell) const override;
    void SetModeMask(std::uint32_t mask) { mask_ = mask; }
    std::uint32_t GetModeMask() const { return mask_; }

private:
    std::uint32_t mask_ = 0;
};

// The memory, skip and call channel sheets: squelch, tone, digital and
// call-sign columns by the view options and the modes in use.
class ColCutJudgeExecution_Mch : public ColCutJudgeExecution_A {
public:
    int IsCut(const cmcCellObj& cell) const override;
};

// The RX history: position and station-type columns by the view options.
class ColCutJudgeExecution_RxHis : public ColCutJudgeExecution_A {
public:
    int IsCut(const cmcCellObj& cell) const override;
};

// The channel-mode mask of a sheet's tree node over the current image:
// memory group (asking the open sheet for its group), skip or call channels;
// 0 for every other node.
std::uint32_t GetSheetModeMask(int sheetId);
