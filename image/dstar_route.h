#pragma once
// D-STAR lists beyond the look-ups: the order tables of the repeater and
// your-call lists (counted on load, applied, rebuilt for saving, with the
// gateway call signs shared between entries), the DR selections of both bands,
// call-sign routing (fill, classify, evaluate, apply) and the repeater types.
//
// Image = the program image's bytes. Order and first-position tables come from
// files and radios: a number out of range gives the default entry, a first
// position that does not rise ends its group, and counts never exceed the lists.
#include <cstdint>

struct datCh;

// ---- order tables ----------------------------------------------------------------------
void InitUrListCount(std::uint8_t* image);
// Position p gets the entry order[p] of src (a copy of the image taken before).
void ApplyUrListOrder(std::uint8_t* image, const std::uint8_t* src);
void ApplyUrListOrder(std::uint8_t* image);
void BuildUrListOrder(std::uint8_t* image);

void InitRptGroupCounts(std::uint8_t* image);
void ApplyRptListOrder(std::uint8_t* image, const std::uint8_t* src);
void ApplyRptListOrder(std::uint8_t* image);
void BuildRptListOrder(std::uint8_t* image);

// ---- DR selections (band 0 or 1; -1 for another band) ---------------------------------------
int GetDrFromRpt(const std::uint8_t* image, int band);
int GetDrToRpt(const std::uint8_t* image, int band, int k);  // k must be 0
int GetDrToUr(const std::uint8_t* image, int band);
bool IsDrFromRpt(const std::uint8_t* image, int index, int band);
bool IsDrToRpt(const std::uint8_t* image, int index, int band);
// Resets copy the field from the default image (GetDefaultChannelImage).
void ResetDrFromRpt(std::uint8_t* image, int band);
void ResetDrToRpt(std::uint8_t* image, int band);
void ResetDrToUr(std::uint8_t* image, int band);
void ResetAllDrRpt(std::uint8_t* image);
void ResetAllDrToUr(std::uint8_t* image);
void ResetDrFromRptInRange(std::uint8_t* image, int lo, int hi);
void ResetDrToRptInRange(std::uint8_t* image, int lo, int hi);
void ResetDrToUrInRange(std::uint8_t* image, int lo, int hi);
