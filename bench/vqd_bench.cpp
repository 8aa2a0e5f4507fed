/*
 * Times saving a whole clone file and opening it again through cmcVqdFile. FullFile fills an image
 * with a byte pattern, and SetUp configures a cmcVqdFile the same way for both directions. That
 * setup includes a digest with the default key and version, map and extra-data checks that accept
 * anything. The read benchmark writes the file once, untimed, then reads it into a separate target
 * each round.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "image/eeprom.h"
#include "image/layout.h"
#include "image/versions.h"
#include "link/vqdfile.h"
#include "settings/environ.h"
#include "support/scripted_msgbox.h"

// Saving and opening a whole clone file (4,009 data lines of 64 bytes).
namespace {

// What a file of the program's own version covers: the radio's whole memory.
AddressRangeList RadioRanges() { return GetMapFileRanges(2, 2); }

struct FullFile {
    FullFile()
    {
        image.SetSize(layout::kImageSize);
        for (int a = 0; a < layout::kRadioMemorySize; ++a)
            image.Bytes()[a] = static_cast<std::uint8_t>(a * 7 + 3);
        path = (dir.path() + "/bench.vqd").toStdString();
    }
    void SetUp(cmcVqdFile& vqd, cmcEeprom& target)
    {
        vqd.SetImage(&target);
        vqd.SetModelWord(0x3867);
        vqd.SetVersionWord(2);
        vqd.SetMapRev(2);
        vqd.SetEtcData(0x80001);
        vqd.SetBytesPerLine(64);
        vqd.SetDigest(true, indEnviron::kDefaultVqdDigestKey);
        // Every check returns true, so reading never stops on a header value.
        vqd.SetVersionCheck([](int) { return true; });
        vqd.SetMapRevCheck([](int, int) { return true; });
        vqd.SetEtcDataCheck([](int, stDestInfo&) { return true; });
    }
    QTemporaryDir dir;
    cmcEeprom image;
    std::string path;
    testsupport::ScriptedMessageBox boxes;
};

}  // namespace

static void BM_VqdWriteFull(benchmark::State& state)
{
    // The fixture lives in the benchmark, so its temporary folder and file last only for this run.
    FullFile f;
    for (auto _ : state) {
        cmcVqdFile vqd;
        f.SetUp(vqd, f.image);
        if (vqd.Write(f.path, RadioRanges()) != VqdResult::Ok)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_VqdWriteFull)->Unit(benchmark::kMillisecond);

static void BM_VqdReadFull(benchmark::State& state)
{
    FullFile f;
    {
        cmcVqdFile vqd;
        f.SetUp(vqd, f.image);
        vqd.Write(f.path, RadioRanges());
    }
    // A separate target keeps each read from overwriting the source image.
    cmcEeprom target;
    target.SetSize(layout::kImageSize);
    for (auto _ : state) {
        cmcVqdFile vqd;
        f.SetUp(vqd, target);
        if (vqd.Read(f.path, RadioRanges()) != VqdResult::Ok)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_VqdReadFull)->Unit(benchmark::kMillisecond);
