/*
 * Holds decoded copies of list rows between a copy and a paste. Copy reads count consecutive rows
 * of one kind from an image into datCh records, and Paste writes them back from a new start index
 * through the virtual WriteChannel. The base class only pastes into the same kind. datClipCh
 * allows any two kinds that share one of the sets built by its constructor, and decodes each
 * target row into a work record before it is overwritten. PasteRecords wraps Paste so that
 * IsPasting answers true during the writes.
 */
#include "image/clipch.h"

#include <algorithm>

void cmcClipCh::Clear()
{
    records.clear();
    kind = 0;
    first = 0;
    count = 0;
}

void cmcClipCh::Copy(std::uint8_t* image, int copyKind, int copyFirst, int copyCount)
{
    Clear();
    kind = copyKind;
    first = copyFirst;
    // A negative count holds no rows, but kind and first are still kept. CanPaste can then pass
    // while Paste writes nothing.
    count = std::max(copyCount, 0);
    records.resize(count);
    // Record i holds index first + i. For example, first 200 and count 3 read rows 200, 201 and
    // 202.
    for (int i = 0; i < count; ++i)
        ReadChannel(image, kind, first + i, records[i]);
}

void cmcClipCh::ReadChannel(std::uint8_t* image, int readKind, int index, datCh& record)
{
    // The record is pointed at the given image before each read, so rows can be written into
    // another image later.
    record.SetImage(image);
    record.Read(readKind, index);
}

// Kind 0 means nothing is held, as after construction or Clear, so it never pastes.
bool cmcClipCh::CanPaste(int pasteKind) const { return kind != 0 && kind == pasteKind; }

void cmcClipCh::Paste(std::uint8_t* image, int pasteKind, int pasteFirst, int n)
{
    if (!CanPaste(pasteKind))
        return;
    // Writes the smaller of count and n rows. For example, 5 held rows pasted with n = 3 write
    // only the first three.
    for (int i = 0; i < count && i < n; ++i)
        WriteChannel(image, pasteKind, pasteFirst + i, records[i]);
}

void cmcClipCh::WriteChannel(std::uint8_t* image, int writeKind, int index, datCh& record)
{
    record.SetImage(image);
    record.Write(writeKind, index);
}

datClipCh::datClipCh() { BuildPasteSets(); }

void datClipCh::BuildPasteSets()
{
    // Seven rows of 24 values, each ended by the value 24.
    static constexpr int kSetTable[7][24] = {
        {kChMemory, kChSkip, kChCall, 24},
        {kChScanEdge, 24},
        {kChRadio, 24},
        {kChGps, 24},
        {kChYourCall, 24},
        {kChRepeater, 24},
        {kChNone19, 24},
    };
    pasteSets.clear();
    for (const auto& row : kSetTable) {
        std::vector<int> set;
        for (int k : row) {
            // The value 24 ends a row, so the zero-filled rest of each row is never read.
            if (k == 24)
                break;
            set.push_back(k);
        }
        pasteSets.push_back(std::move(set));
    }
}

bool datClipCh::CanPaste(int pasteKind) const
{
    if (kind == 0)
        return false;
    // The held kind and the target kind must both appear in one set. For example, held memory
    // channels (2) paste into call channels (4) through the first set, but not into scan edges
    // (5).
    return std::any_of(pasteSets.begin(), pasteSets.end(), [&](const std::vector<int>& set) {
        return std::find(set.begin(), set.end(), kind) != set.end() &&
               std::find(set.begin(), set.end(), pasteKind) != set.end();
    });
}

void datClipCh::WriteChannel(std::uint8_t* image, int writeKind, int index, datCh& record)
{
    // The old target row goes into work[0] before the write, so GetTargetRecord shows what the
    // paste replaced.
    work[0].SetImage(image);
    work[0].Read(writeKind, index);
    cmcClipCh::WriteChannel(image, writeKind, index, record);
}

void datClipCh::PasteRecords(std::uint8_t* image, int pasteKind, int pasteFirst, int n)
{
    pasting = 1;
    Paste(image, pasteKind, pasteFirst, n);
    pasting = 0;
}

bool datClipCh::GetRecord(datCh& out, int i) const
{
    // Bounded by count, which Copy makes equal to the size of records.
    if (i < 0 || i >= count)
        return false;
    out.CopyContents(records[i]);
    return true;
}
