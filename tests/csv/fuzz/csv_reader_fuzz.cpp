// Fuzzing harness of the CSV reader (libFuzzer). Each input is imported as
// a file of the scan edges or of the your-call list (by its first byte) into
// a fresh default image, and its text goes through the field parsers.
#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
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

stCsvInfo Request(int kind)
{
    stCsvInfo request;
    request.kind = kind;
    request.listFlag = static_cast<std::uint8_t>(GetChTypeFlag(kind));
    request.packed = kind == kChYourCall;
    request.numberBase = kind == kChYourCall ? 1 : 0;
    request.firstIndex = 0;
    request.lastIndex = GetChTypeLastIndex(kind);
    request.groupCapacity = request.rangeCount = GetChTypeCount(kind);
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size == 0)
        return 0;
    world.main->ResetImage();
    const bool scanEdges = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (std::FILE* f = std::fopen(world.path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    stCsvInfo request = Request(scanEdges ? kChScanEdge : kChYourCall);
    RunCsvImport(world.path, request, scanEdges ? 6 : 5);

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
