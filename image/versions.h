#pragma once
// Layout versions of the memory image and the converters between them.
// A version is (model, map revision): model 1 is the older HT-77 (its map
// revision 3), model 2 the HT-7700AX in map revisions 1 and 2. The program
// itself always works on (2, 2).
#include <cstdint>
#include <string>
#include <vector>

#include "image/address_range.h"
#include "image/eeprom.h"

inline constexpr int kModelOld = 1;
inline constexpr int kModelCurrent = 2;
inline constexpr int kMapRevCurrent = 2;

// Converter: writes dst from src. The default image of the current
// destination supplies the bytes that the older model does not have.
using MapConverter = void (*)(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& defaultImage);

void ConvertOldModelToRev1(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& defaultImage);
void ConvertRev1ToOldModel(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& defaultImage);
void ConvertMapRev1To2(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& defaultImage);
void ConvertMapRev2To1(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& defaultImage);

// Per-version layout facts. The three versions hold the same values: every
// range list is the radio's whole memory, the image size is the program's,
// and the blocks are the memory, the revision mark and the clone-format tag.
AddressRangeList GetRadioMemoryRanges();
int GetLayoutImageSize();
// Copies n bytes from block + offset; 1 (nothing copied) for a block >= 3.
int CopyImageBlock(std::uint8_t* dst, const std::uint8_t* image, int block, int offset, int n);
// Address of a block in the image's bytes; 1 for a block >= 3.
int GetImageBlockAddress(const std::uint8_t** out, const std::uint8_t* image, int block);

inline constexpr auto& GetReadRangesOldModel = GetRadioMemoryRanges;
inline constexpr auto& GetWriteRangesOldModel = GetRadioMemoryRanges;
inline constexpr auto& GetFileRangesOldModel = GetRadioMemoryRanges;
inline constexpr auto& GetImageSizeOldModel = GetLayoutImageSize;
inline constexpr auto& CopyImageBlockOldModel = CopyImageBlock;
inline constexpr auto& GetImageBlockAddressOldModel = GetImageBlockAddress;
inline constexpr auto& GetReadRangesRev1 = GetRadioMemoryRanges;
inline constexpr auto& GetWriteRangesRev1 = GetRadioMemoryRanges;
inline constexpr auto& GetFileRangesRev1 = GetRadioMemoryRanges;
inline constexpr auto& GetImageSizeRev1 = GetLayoutImageSize;
inline constexpr auto& CopyImageBlockRev1 = CopyImageBlock;
inline constexpr auto& GetImageBlockAddressRev1 = GetImageBlockAddress;
inline constexpr auto& GetReadRangesRev2 = GetRadioMemoryRanges;
inline constexpr auto& GetWriteRangesRev2 = GetRadioMemoryRanges;
inline constexpr auto& GetFileRangesRev2 = GetRadioMemoryRanges;
inline constexpr auto& GetImageSizeRev2 = GetLayoutImageSize;
inline constexpr auto& CopyImageBlockRev2 = CopyImageBlock;
inline constexpr auto& GetImageBlockAddressRev2 = GetImageBlockAddress;

struct MapVersionInfo {
    int model;
    int mapRev;
    int filterIndex;  // of the save dialog
    MapConverter backward;
    MapConverter forward;
    AddressRangeList (*readRanges)();
    AddressRangeList (*writeRanges)();
    AddressRangeList (*fileRanges)();
    int (*imageSize)();
    int (*copyBlock)(std::uint8_t* dst, const std::uint8_t* image, int block, int offset, int n);
    int (*blockAddress)(const std::uint8_t** out, const std::uint8_t* image, int block);
};
inline constexpr int kMapVersionCount = 3;
const MapVersionInfo& GetMapVersionInfo(int row);

// A model of 0 or 3 and above becomes 2; a revision not in the table becomes 2.
void NormalizeModel(int& model);
void NormalizeMapRev(int& mapRev);

// Row of (model, mapRev); 2 when none matches.
int FindMapVersion(int model, int mapRev);
AddressRangeList GetMapReadRanges(int mapRev);
AddressRangeList GetMapWriteRanges(int mapRev);
AddressRangeList GetMapFileRanges(int model, int mapRev);
int GetMapImageSize(int model, int mapRev);
int GetMaxMapImageSize();
// The map revision mark of an image (0 when the image is too small).
int ReadImageMapRev(const cmcEeprom& image, int model, int mapRev);
// Address of the 16-byte clone-format tag in the image's bytes (null when
// the image is too small).
const std::uint8_t* GetImageFormatTag(const cmcEeprom& image, int model, int mapRev);
int GetMapFilterIndex(int model, int mapRev);
void GetMapVersionOfFilterIndex(int& model, int& mapRev, int filterIndex);

// Sizes the image for the version and fills it with 0xFF.
void InitMapImage(cmcEeprom& image, int model, int mapRev);

// Converts in (of version from) into out (of version to), step by step
// through the neighbouring versions.
void ConvertMapVersion(cmcEeprom& out, const cmcEeprom& in, int toModel, int toMapRev, int fromModel,
                       int fromMapRev, const cmcEeprom& defaultImage);

// A terminator-style copy of a range list ({1, 0} appended), for code that
// walks the list until a pair whose high is below its low.
std::vector<AddressRange> ToTerminatedRangeList(AddressRangeList ranges);

// Captions from the catalog: the model's ("GI_Radio_Model_Caption", one line
// per model) and the HT-7700AX map revision's ("GI_Radio_Version_Caption").
// Both normalise their argument first and fall back to the current version
// when the catalog has no line for it.
void GetModelCaption(std::string& text, int& model);
void GetMapRevCaption(std::string& text, int& mapRev);
