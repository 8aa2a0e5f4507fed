#pragma once
// Fitting frequencies to the radio's step grids, and the canceller value.
//
// A frequency is split into whole 50 kHz and the remainder below; the
// remainder moves to the nearest point of a grid that divides 50 kHz into n
// steps: n = 10 (5 kHz), 8 (6.25 kHz) or 6 (8.33 kHz, the air band only).
#include <cstdint>

// Nearest point of grid n to a remainder below 50,000 Hz, half a step
// rounding up; 50,000 may result.
std::uint32_t RoundToStepGrid(std::uint32_t remainder, std::uint32_t n);
// The air band (band index 1) uses the 8.33 kHz grid unless noAir is set;
// every other band the nearer of 5 and 6.25 kHz (5 kHz on a tie). A result
// beyond the 32-bit range becomes the grid point at or below f.
std::uint32_t SnapToStepGrid(std::uint32_t f, int band, bool noAir);
std::uint32_t SnapFrequency(std::uint32_t f);
// The offset follows the grid of the channel frequency's band.
std::uint32_t SnapOffsetFrequency(std::uint32_t channelFreq, std::uint32_t offset);
// The nearest multiple of 10, limited to 300..3000.
int NormalizeCancellerFrequency(int value);
