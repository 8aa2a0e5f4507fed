/*
 * Keeps the column table shared by a list's title-line parser and its line readers, writes export
 * files through a buffered QSaveFile that replaces the target only on Commit, and splits the data
 * lines of a loaded file into fields. Fields are looked up through the column table, so it must be
 * cleared and filled before the readers of the same import run. The writer's ok_ flag stays false
 * once any step fails, so every later Write and Commit fails too.
 */
#include "csv/csv_file.h"

#include <QFile>
#include <QSaveFile>

#include <array>

#include "base/textutil.h"
#include "csv/csv_codecs.h"
#include "csv/csv_text.h"
#include "platform/fatal.h"
#include "settings/recent.h"

namespace {

// Write hands the buffer to the device once it holds 64 KiB or more; Commit writes whatever
// remains.
constexpr std::size_t kFlushAt = 64 * 1024;

std::array<int, kCsvColumnSlots>& Columns()
{
    // Built on first use with every slot -1, meaning the title line had no such column.
    static std::array<int, kCsvColumnSlots> columns = [] {
        std::array<int, kCsvColumnSlots> a{};
        a.fill(-1);
        return a;
    }();
    return columns;
}

const std::string& NoField()
{
    static const std::string empty;
    return empty;
}

}  // namespace

int& CsvColumn(int slot)
{
    // A slot outside 0..20 ends the program instead of reading past the table.
    if (slot < 0 || slot >= kCsvColumnSlots)
        platform::Fatal("Out of CSV column table.");
    return Columns()[static_cast<std::size_t>(slot)];
}

void ClearCsvColumns() { Columns().fill(-1); }

// ---- writer -----------------------------------------------------------------------------

cmcCsvWriter::cmcCsvWriter() = default;

cmcCsvWriter::~cmcCsvWriter()
{
    // Still open means Commit never succeeded: cancelling keeps the temporary file from replacing
    // the target.
    if (file_ && file_->isOpen())
        file_->cancelWriting();
}

bool cmcCsvWriter::Open(const std::string& path)
{
    file_ = std::make_unique<QSaveFile>(QFile::decodeName(path.c_str()));
    // Unbuffered: a short write (a full disk) shows in the count Write
    // returns. Through the device's own buffer it can go unreported, and the
    // commit would then put a cut file in place of the old one.
    ok_ = file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    buffer_.clear();
    return ok_;
}

bool cmcCsvWriter::Write(const std::string& text)
{
    if (!ok_)
        return false;
    buffer_ += text;
    // Returns true without touching the device while the buffer is under kFlushAt; the flush
    // result reports any short write.
    return buffer_.size() < kFlushAt || Flush();
}

bool cmcCsvWriter::Flush()
{
    if (ok_ && !buffer_.empty())
        ok_ = file_->write(buffer_.data(), static_cast<qint64>(buffer_.size())) == static_cast<qint64>(buffer_.size());
    buffer_.clear();
    return ok_;
}

bool cmcCsvWriter::Commit()
{
    if (!file_)
        return false;
    if (!Flush() || !file_->commit()) {
        if (file_->isOpen())
            file_->cancelWriting();
        ok_ = false;
    }
    return ok_;
}

// ---- lines ------------------------------------------------------------------------------

const std::string& stCsvLine::Field(int column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < fields.size() ? fields[static_cast<std::size_t>(column)]
                                                                          : NoField();
}

const std::string& stCsvLine::Column(int slot) const { return Field(CsvColumn(slot)); }

bool stCsvLine::HasColumn(int slot) { return CsvColumn(slot) >= 0; }

int stCsvLine::Number(int slot, int maximum)
{
    std::int32_t value = 0;
    // Only the first fault of a line is kept, and the range check does not change the returned
    // value.
    if (ReadCsvInteger(Column(slot), value) == CsvNumber::OutOfRange && fault == CsvLineFault::None)
        fault = CsvLineFault::NumberOutOfRange;
    return ParseCsvNumber(Column(slot), maximum);
}

void ParseCsvNameColumn(const stCsvLine& line, int slot, char* field, int width, int& corrections)
{
    if (!stCsvLine::HasColumn(slot))
        return;
    const std::string& text = line.Column(slot);
    ParseCsvName(text, field, width);
    // Counts a cut only when the text beyond the width is more than trailing blanks.
    if (TrimRightBlanks(text).size() > static_cast<std::size_t>(width))
        ++corrections;
}

cmcCsvReader::cmcCsvReader(const cmcLoadFile& file, char separator, int titleFields)
    : file_(file), separator_(separator), titleFields_(titleFields)
{
}

bool cmcCsvReader::Next(stCsvLine& line)
{
    while (++index_ < file_.GetLineCount()) {
        const std::string text = file_.GetLineAt(index_);
        if (text.empty())
            continue;
        line.number = index_ + 1;
        line.fault = CsvLineFault::None;
        SplitCsvLine(text, separator_, line.fields);
        if (static_cast<int>(line.fields.size()) > titleFields_)
            line.fault = CsvLineFault::TooManyFields;
        return line.fault == CsvLineFault::None;
    }
    // At the end the fault is None, which tells the caller that false means no more lines rather
    // than a malformed one.
    line.fault = CsvLineFault::None;
    return false;
}
