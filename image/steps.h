#pragma once
// Tuning-step units, the rules that choose a unit for a frequency, the
// conversions between hertz and step counts, and the translation tables
// between the radio's codes and the program's values.
#include <array>
#include <cstdint>

// Step-unit codes stored in the image beside a frequency.
enum : std::uint8_t {
    kUnit5k = 0,    // 5,000 Hz
    kUnit6k25 = 1,  // 6,250 Hz
    kUnit8k33 = 2,  // 25,000/3 Hz
};

struct TuningStep {
    std::uint8_t enabled;
    std::uint32_t hz;
    std::uint32_t maskBit;
};

// {5000, 6250, 8333 (disabled: 8.33 kHz comes only from the air-band rule)}.
const std::array<TuningStep, 3>& GetTuningSteps();

// Bit k set when step k is enabled and freq is a multiple of it (0 fits all).
std::uint32_t GetStepFitMask(std::uint32_t freq, int flag = 0);
int TestMaskBit(std::uint32_t mask, int bit);

// Units for a frequency (A) and its offset (B); a null output is not written.
// Repeater records (repeaterFlag) never get 8.33 kHz.
void ChooseFreqUnits(std::uint8_t* unitA, std::uint8_t* unitB, std::uint32_t freqA, std::uint32_t freqB,
                     bool repeaterFlag);
// Units of the two edges of a scan edge record, each chosen on its own.
void ChooseScanEdgeUnits(std::uint8_t& freqLowUnit, std::uint8_t& freqUnit, std::uint32_t freqLow,
                         std::uint32_t freqHigh);

// Hertz <-> step counts (repeater records). Computed in 64 bits so that
// frequencies above 1.43 GHz (from CSV files) do not wrap.
std::uint32_t FreqToStepCount(std::uint32_t freq, int unit);
// A result beyond 32 bits saturates at 0xFFFFFFFF.
std::uint32_t StepCountToFreq(std::uint32_t count, int unit);

// Fitting frequencies to the step grids. A frequency is split into whole
// 50 kHz and the remainder below; the remainder moves to the nearest point of
// a grid that divides 50 kHz into n steps: n = 10 (5 kHz), 8 (6.25 kHz) or 6
// (8.33 kHz, the air band only).
// Nearest point of grid n to a remainder below 50,000 Hz, half a step
// rounding up; 50,000 may result. Computed in 64 bits, so that any value gets
// its grid point (the one below it when the nearest lies beyond 32 bits).
std::uint32_t RoundToStepGrid(std::uint32_t remainder, std::uint32_t n);
// The air band (band index 1) uses the 8.33 kHz grid unless noAir is set;
// every other band the nearer of 5 and 6.25 kHz (5 kHz on a tie). A result
// beyond the 32-bit range becomes the grid point at or below freq.
std::uint32_t SnapToStepGrid(std::uint32_t freq, int band, bool noAir);
// SnapToStepGrid(freq, GetBandIndex(freq), false).
std::uint32_t SnapFrequency(std::uint32_t freq);

// Translation tables; a code or value without an entry gives 255.
std::uint8_t DuplexCodeToValue(std::uint8_t code);
std::uint8_t DuplexValueToCode(std::uint8_t value);
std::uint8_t StepCodeToValue(std::uint8_t code);
std::uint8_t StepValueToCode(std::uint8_t value);
std::uint8_t ModeCodeToValue(std::uint8_t code);
std::uint8_t ModeValueToCode(std::uint8_t value);
std::uint8_t ToneCodeToValue(std::uint8_t code);
std::uint8_t ToneValueToCode(std::uint8_t value);
std::uint8_t PolarityCodeToValue(std::uint8_t code);
std::uint8_t PolarityValueToCode(std::uint8_t value);
std::uint8_t DvSqlCodeToValue(std::uint8_t code);
std::uint8_t DvSqlValueToCode(std::uint8_t value);
std::uint8_t RptModeCodeToValue(std::uint8_t code);
std::uint8_t RptModeValueToCode(std::uint8_t value);

// Repeater mode value -> channel mode value (0 FM->13, 1 FM-N->14, 2 DV->16, 3->17, else 13).
std::uint8_t RptModeToChMode(std::uint8_t mode);
// Repeater duplex 0..3 unchanged, anything else 0.
std::uint8_t RptDupToChDup(std::uint8_t duplex);
// Band index 0..11 -> VFO slot 0..8.
int BandIndexToVfoSlot(int band);

// Program values used by the rules.
enum : std::uint8_t {
    kModeAm = 8,
    kModeAmN = 9,
    kModeFm = 13,
    kModeFmN = 14,
    kMode15 = 15,
    kModeDv = 16,
    kModeDv17 = 17,  // the channel mode of a repeater of mode 3
    kModeNone = 25,
    kStepNone = 31,
};
