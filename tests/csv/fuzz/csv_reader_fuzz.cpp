// Fuzzing harness of the CSV reader (libFuzzer). Each input is imported as
// a file of one list (chosen by its first byte: your-call list, scan edges,
// one memory group or all, skip or call channels, one radio group or all,
// GPS memories or the repeater list by one of its three methods, of group 3
// or all) into a fresh default image, and its text goes through the field
// parsers.
#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "csv/csv_codecs.h"
#include "csv/csv_frame.h"
#include "csv/csv_gps_codecs.h"
#include "csv/csv_validators.h"
#include "image/chtype.h"
#include "model/indmain.h"
#include "platform/msgbox.h"

namespace {

// Boxes are answered at once and shown nowhere.
class SilentBoxes : public platform::MessageBoxService {
public:
    int Show(const platform::MessageBoxRequest& request) override { return platform::DefaultAnswer(request.flags); }
};

struct World {
    World()
    {
        static int argc = 1;
        static char name[] = "csv_reader_fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        platform::SetMessageBoxService(&boxes);
        main = new indMain;
        indMain::Install(main);
        main->LoadDefaultImage();
        path = QDir::tempPath().toStdString() + "/csv_reader_fuzz_" + std::to_string(getpid()) + ".csv";
    }
    QCoreApplication* app;
    SilentBoxes boxes;
    indMain* main;
    std::string path;
};

// The lists an input can be imported into: kind, handler row, the "All"
// command, the sheet's group.
struct stTarget {
    int kind;
    int row;
    bool all;
    int group;
    int sheetId = 0;         // the tree node of the group (GPS and repeater lists)
    int repeaterImport = 0;  // the repeater list's import method
};
constexpr stTarget kTargets[] = {
    {kChYourCall, 5, false, 0}, {kChScanEdge, 6, false, 0}, {kChMemory, 0, false, 3}, {kChMemory, 0, true, -1},
    {kChSkip, 1, false, 101},   {kChCall, 1, false, 102},   {kChRadio, 2, false, 2},  {kChRadio, 2, true, -1},
    {kChGps, 3, false, 3, 255}, {kChGps, 3, true, -1, 255},
    {kChRepeater, 4, false, 3, 151, 0}, {kChRepeater, 4, false, 3, 151, 1}, {kChRepeater, 4, false, 3, 151, 2},
    {kChRepeater, 4, true, -1, 151, 0}, {kChRepeater, 4, true, -1, 151, 1}, {kChRepeater, 4, true, -1, 151, 2},
};

stCsvInfo Request(const stTarget& target)
{
    const int kind = target.kind;
    stCsvInfo request;
    request.kind = kind;
    request.all = target.all;
    request.group = target.group;
    request.sheetId = target.sheetId;
    request.repeaterImportMode = target.repeaterImport;
    request.listFlag = static_cast<std::uint8_t>(GetChTypeFlag(kind));
    request.packed = kind == kChYourCall || kind == kChGps || kind == kChRepeater;
    request.numberBase = kind == kChYourCall ? 1 : 0;
    request.firstIndex = 0;
    request.lastIndex = GetChTypeLastIndex(kind);
    request.groupCapacity = request.rangeCount = GetChTypeCount(kind);
    if (kind == kChMemory && !target.all) {
        request.firstIndex = 0;
        request.lastIndex = 99;
        request.groupCapacity = request.rangeCount = 100;
    } else if (kind == kChMemory || kind == kChRadio) {
        request.groupCapacity = request.rangeCount = request.lastIndex + 1;
    }
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size == 0)
        return 0;
    world.main->ResetImage();
    const stTarget& target = kTargets[data[0] % std::size(kTargets)];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (std::FILE* f = std::fopen(world.path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    stCsvInfo request = Request(target);
    RunCsvImport(world.path, request, target.row);

    // The parsers of the other columns, on the whole text.
    int corrections = 0;
    std::uint8_t block[6], position[4];
    ParseCsvGpsDate(text, block);
    ParseCsvGpsTime(text, block);
    CheckCsvGpsDateTime(block, world.main->CurrentBytes());
    ParseCsvLatitude(text, position);
    ParseCsvLongitude(text, position);
    ParseCsvAltitude(text);
    ParseCsvUtcOffset(text);
    ParseCsvCtcss(text, corrections);
    ParseCsvDtcs(text);
    ParseCsvCanceller(text);
    ParseCsvInteger(text);
    ParseCsvOffset(text);
    return 0;
}
