// Row commands and group operations on a full channel pool: ten memory
// groups of 100 channels each (all 1,000 in use). Each run starts from the
// same image; restoring it is not timed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "model/list_edit.h"
#include "model/memory_group_commands.h"
#include "model/model_fixture.h"

namespace {

constexpr int kFullGroups = 10;

class FullPool {
public:
    FullPool()
    {
        t.Attach();
        previous_ = indMain::Install(&t.main());
        t.ui.AddNode(t.main().GetGroupParentCall());
        for (int g = 0; g < kFullGroups; ++g)
            for (int slot = 0; slot < layout::kMemGroupSlotCount; ++slot)
                AddMemoryChannelTo(t.img(), g, slot, 144000000 + 10000 * static_cast<std::uint32_t>(slot));
        t.main().SetMemoryGroupNodeCount(kFullGroups);
        saved_.assign(t.img(), t.img() + layout::kImageSize);
    }
    ~FullPool() { indMain::Install(previous_); }

    // The image as it was built, the tree's nodes with it, the bus and the
    // message boxes emptied.
    void Restore()
    {
        std::copy(saved_.begin(), saved_.end(), t.img());
        t.main().SetMemoryGroupNodeCount(kFullGroups);
        cmcEvMan::Instance().DeliverQueue();
        t.boxes.Clear();
    }

    TestController t;

private:
    indMain* previous_;
    std::vector<std::uint8_t> saved_;
};

void BM_DeleteGroupOf100InFullPool(benchmark::State& state)
{
    FullPool pool;
    int deleted = 0;
    for (auto _ : state) {
        deleted = DeleteMemoryGroups(pool.t.img(), 3, 1, true);
        state.PauseTiming();
        pool.Restore();
        state.ResumeTiming();
    }
    state.counters["groups"] = deleted;
}
BENCHMARK(BM_DeleteGroupOf100InFullPool)->Unit(benchmark::kMicrosecond);

void BM_InsertGroupAmongGroupsOf100(benchmark::State& state)
{
    FullPool pool;
    int inserted = 0;
    for (auto _ : state) {
        inserted = InsertMemoryGroups(pool.t.img(), 3, 1, true, true);
        state.PauseTiming();
        pool.Restore();
        state.ResumeTiming();
    }
    state.counters["groups"] = inserted;
}
BENCHMARK(BM_InsertGroupAmongGroupsOf100)->Unit(benchmark::kMicrosecond);

// A row command on all 100 slot rows of group 1 (its question answered OK).
void RunOnGroupRows(benchmark::State& state, int command)
{
    FullPool pool;
    cmcCellObj cell;
    datCh row(pool.t.img());
    cmcCellCapsule capsule;
    for (auto _ : state) {
        capsule.Clear();
        capsule.cell = &cell;
        capsule.popupCommand = command;
        capsule.rangeFlags = kRowsMultiSelected;
        capsule.firstIndex = 0;
        capsule.lastIndex = 99;
        row.Read(kChMemory, 100);
        ExecuteListEditCommand(capsule, row, cmcRange<int>(0, 99), 1);
        state.PauseTiming();
        state.counters["left"] = GetMemGroupChCount(pool.t.img(), 1);
        pool.Restore();
        state.ResumeTiming();
    }
}

void BM_Delete100SlotRows(benchmark::State& state) { RunOnGroupRows(state, cell::CL_PMenu_Delete); }
BENCHMARK(BM_Delete100SlotRows)->Unit(benchmark::kMicrosecond);

void BM_Insert100SlotRows(benchmark::State& state) { RunOnGroupRows(state, cell::CL_PMenu_Insert); }
BENCHMARK(BM_Insert100SlotRows)->Unit(benchmark::kMicrosecond);

// Group 0's 100 channels copied, then pasted over group 1's 100 from its
// first row, as the sheet's Paste does it (the overwrite question answered OK).
void BM_Paste100Rows(benchmark::State& state)
{
    FullPool pool;
    cmcCellObj cell;
    cell.index = 0;
    datCh row(pool.t.img());
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.popupCommand = cell::CL_PMenu_Copy;
    capsule.rangeFlags = kRowsMultiSelected;
    capsule.firstIndex = 0;
    capsule.lastIndex = 99;
    row.Read(kChMemory, 0);
    ExecuteListEditCommand(capsule, row, cmcRange<int>(0, 99), 0);
    for (auto _ : state) {
        capsule.Clear();
        capsule.cell = &cell;
        capsule.popupCommand = cell::CL_PMenu_Paste;
        row.Read(kChMemory, 100);
        ExecuteListEditCommand(capsule, row, cmcRange<int>(0, 99), 1);
        state.PauseTiming();
        state.counters["rows"] = capsule.lastIndex - capsule.firstIndex + 1;
        pool.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste100Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
