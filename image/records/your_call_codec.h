#pragma once
// The your-call-sign list (kind 13) and its default entry (kind 31).
#include <cstdint>

struct datCh;

void ReadYourCall(datCh& r, std::uint8_t* image);
void WriteYourCall(datCh& r, std::uint8_t* image);
void ReadDefaultYourCall(datCh& r, std::uint8_t* image);
// Name and call sign of entry i (0..299) into the record.
void DecodeYourCall(datCh& r, const std::uint8_t* image, int i);
