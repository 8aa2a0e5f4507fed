#pragma once
// VQD clone data files: a memory image, or ranges of one, as text.
//
//   line 1        "%04X%04X"  model word and version word (decimal-digit words)
//   "#Comment="   the comment text
//   "#MapRev="    map revision, decimal
//   "#EtcData="   extra data word, six hex digits
//   data lines    address (8 hex digits), count n (2 hex digits), n bytes in hex
//   "#CD="        optional: MD5 over the 6 key bytes and the bytes of every data line
//
// Every line ends in CR LF; the reader also accepts LF. A cmcVqdFile is made
// for one read or one write: set the image first (it sizes the address maps),
// then the words, settings and checks, then call Read or Write. Read and Write
// show nothing: the caller shows the message of an error code through
// ShowVqdFileError.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/address_range.h"
#include "settings/destinfo.h"

class cmcEeprom;

// Result codes of Read, Write and CheckCoverage. The numbers are fixed (the
// messages of ShowVqdFileError follow them).
enum class VqdResult : int {
    Ok = 0,
    FileOpen = 1,    // the file cannot be opened or created
    FileAccess = 2,  // a write to the file failed
    Model = 3,       // the first header word is not the model word
    Extra = 4,       // the version check refused the version word
    MapRev = 5,      // the map-revision check refused
    Format = 6,      // line 1, a data line or a header value is malformed
    Coverage = 7,    // addresses of the expected ranges are missing
    Data = 8,        // an address outside the image or the expected ranges
    Newer = 9,       // (kept for its message; nothing sets it)
    EtcData = 10,    // the extra-data check refused
};

class cmcVqdFile {
public:
    // check(version word)
    using VersionCheck = std::function<bool(int versionWord)>;
    // check(version word, map revision)
    using MapRevCheck = std::function<bool(int versionWord, int mapRev)>;
    // check(extra data, destination record out)
    using EtcDataCheck = std::function<bool(int etcData, stDestInfo& dest)>;

    // Longest line the reader takes, line end not counted (a longer "#" line
    // that it does not interpret is ignored).
    static constexpr std::size_t kMaxLineLength = 520;
    // The comment line: its key word, and the longest comment written after
    // it, so that the whole line stays within kMaxLineLength.
    static constexpr std::string_view kCommentKey = "#Comment=";
    static constexpr std::size_t kMaxCommentLength = kMaxLineLength - kCommentKey.size();

    cmcVqdFile();
    ~cmcVqdFile();
    cmcVqdFile(const cmcVqdFile&) = delete;
    cmcVqdFile& operator=(const cmcVqdFile&) = delete;

    // Sets the image (not owned) and sizes both address maps to it: every
    // address expected, none read.
    void SetImage(cmcEeprom* image);

    void SetModelWord(int word) { modelWord_ = word; }
    void SetVersionWord(int word) { versionWord_ = word; }
    int GetVersionWord() const { return versionWord_; }
    void SetMapRev(int mapRev) { mapRev_ = mapRev; }
    int GetMapRev() const { return mapRev_; }
    void SetEtcData(int etcData) { etcData_ = etcData; }
    int GetEtcData() const { return etcData_; }
    // Written cut to kMaxCommentLength bytes (never inside a double-byte character).
    void SetComment(const std::string& text) { comment_ = text; }
    // Clamped to 1..255 (the count of a data line is two hex digits).
    void SetBytesPerLine(int n);
    int GetBytesPerLine() const { return bytesPerLine_; }
    // flag 1: the writer adds the digest line, keyed with the 12 hex digits of keyText.
    void SetDigest(bool flag, const std::string& keyText);

    void SetVersionCheck(VersionCheck check) { versionCheck_ = std::move(check); }
    void SetMapRevCheck(MapRevCheck check) { mapRevCheck_ = std::move(check); }
    void SetEtcDataCheck(EtcDataCheck check) { etcDataCheck_ = std::move(check); }

    // Destination record that the extra-data check filled during the last read.
    const stDestInfo& GetDestInfo() const { return destInfo_; }

    // Writes the ranges of the image (up to the end of the list, a pair whose
    // low is above its high, or a pair outside the image). The file is written
    // under a temporary name in the same folder and renamed over fileName when
    // complete, so a failure leaves any previous file as it was.
    // Ok, FileOpen (cannot create) or FileAccess (write failed).
    VqdResult Write(const std::string& fileName, AddressRangeList ranges);

    // Reads the file into the image. With ranges, the file must set exactly
    // their addresses (CheckCoverage). On any error the image is put back as
    // it was before the call.
    VqdResult Read(const std::string& fileName, std::optional<AddressRangeList> ranges = std::nullopt);

    // Compares the addresses the last read set with the ranges: Ok exactly
    // those, Coverage some are missing (also for an empty list or no image),
    // Data the file set addresses outside them.
    VqdResult CheckCoverage(AddressRangeList ranges);

private:
    VqdResult ReadLines(std::FILE* file);
    VqdResult ParseDataLine(const std::string& line);
    void SizeMaps();

    cmcEeprom* image_ = nullptr;
    int modelWord_ = 0;
    int versionWord_ = 0;
    std::string comment_;
    int bytesPerLine_ = 16;
    bool digestFlag_ = false;
    std::string digestKey_;
    int mapRev_ = -1;
    int etcData_ = 0;
    std::vector<std::uint8_t> expectedMap_;
    std::vector<std::uint8_t> readMap_;
    VersionCheck versionCheck_;
    MapRevCheck mapRevCheck_;
    EtcDataCheck etcDataCheck_;
    stDestInfo destInfo_;
};

// The message box of a result code; nothing for Ok and unknown codes.
void ShowVqdFileError(VqdResult code);
