// The called-station picker of the DR Repeater Setting dialog over a full
// repeater list: 2,500 DV repeaters in 50 groups, each with its own gateway,
// named (arg 1) or nameless (arg 0). A run makes the picker's lists and
// selects "Repeater List (All)", where a route from the access repeater (the
// first of the list) is evaluated to every repeater to keep the ones it allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "image/steps.h"
#include "model/indmain.h"
#include "model_ui/dstar/dv_call_lists.h"
#include "settings/environ.h"
#include "support/test_env.h"

namespace {

constexpr int kPerGroup = layout::kRptCount / layout::kRptGroupCount;
constexpr int kRptModeDv = 2;

struct FullList {
    std::unique_ptr<indMain> controller;
    std::uint8_t* image = nullptr;

    explicit FullList(bool named)
    {
        Environ().destination = stDestInfo{0, 0, 0};
        SelectCatalog(cmcGTex::Instance(), false, false);
        controller = std::make_unique<indMain>();
        controller->LoadDefaultImage();
        controller->ResetImage();
        image = controller->CurrentBytes();
        for (int g = 0; g < layout::kRptGroupCount; ++g)
            SetRptGroupCount(image, g, kPerGroup);
        datCh r(image);
        for (int i = 0; i < layout::kRptCount; ++i) {
            r.LoadDefault(kChDefaultRpt, i);
            char text[24];
            std::snprintf(text, sizeof text, "Repeater %04d", i);
            std::memset(r.name, ' ', sizeof r.name);
            if (named)
                std::memcpy(r.name, text, std::strlen(text));
            std::snprintf(text, sizeof text, "JR%04d A", i);
            std::memcpy(r.rptCall, text, 8);
            std::memcpy(r.gwCall, text, 8);
            r.gwCall[7] = 'G';
            r.rptMode = kRptModeDv;
            r.freq = 439000000 + 5000 * static_cast<std::uint32_t>(i % 200);
            r.duplex = 1;
            r.offset = 5000000;
            r.SetInUse(true);
            r.Write(kChRepeater, i);
        }
        access = ToDvField<16>(named ? "Repeater 0000" : "JR0000 A");
    }

    DvName16 access;
};

FullList& TheList(bool named)
{
    static FullList* lists[2] = {};
    FullList*& list = lists[named ? 1 : 0];
    if (!list) {
        testsupport::EnsureCoreApp();
        list = new FullList(named);  // lives to the end of the process
    }
    indMain::Install(list->controller.get());
    return *list;
}

void BM_CalledPickerWholeList(benchmark::State& state)
{
    FullList& list = TheList(state.range(0) != 0);
    std::size_t rows = 0;
    for (auto _ : state) {
        indDvCallLists lists(list.image, kDvModeCalled, kModeDv, kDvSearchDv, list.access, true);
        const std::vector<int>& codes = lists.SourceCodes();
        lists.SelectSource(
            static_cast<int>(std::find(codes.begin(), codes.end(), kDvSourceAllRepeaters) - codes.begin()));
        rows = lists.Names().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CalledPickerWholeList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
