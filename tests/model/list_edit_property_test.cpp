// Random sequences of the row commands the sheets' pop-up menus offer and of
// the tree's group operations, on every list kind, answered OK or Cancel at
// random, keep every list's invariants: counts within their capacities,
// order and slot tables that name each record once, the channel pool's free
// bitmap agreeing with the slot tables, no group past the groups in use
// holding channels, the tree's group nodes in step, and the home channel's
// references and the scan links' edge sets naming the same data as before.
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/numutil.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "image/memgroup_fixture.h"
#include "list_edit_fixture.h"
#include "model/list_records.h"
#include "model/list_refs.h"
#include "model/memory_group_commands.h"
#include "model/radio_groups.h"

using namespace cell;

namespace {

constexpr int kHmchGroup = 0x3CA38;
constexpr int kHmchRepeater = 0x3CA3B;

// OK or Cancel at random.
class RandomBox : public platform::MessageBoxService {
public:
    // The box installs itself as the message box service for its lifetime and restores the
    // previous service when destroyed, so every question raised during a step gets a random
    // answer.
    explicit RandomBox(std::mt19937& rng) : rng_(rng) { previous_ = platform::SetMessageBoxService(this); }
    ~RandomBox() override { platform::SetMessageBoxService(previous_); }
    int Show(const platform::MessageBoxRequest&) override
    {
        // One value in four, 0 out of 0..3, answers Cancel. The other three answer OK, so most
        // commands go through while Cancel paths still get exercised.
        return std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? platform::kIdCancel : platform::kIdOk;
    }

private:
    // The box shares the fixture's generator, so its answers belong to the same seeded sequence
    // and one seed replays a whole run. The generator must outlive the box.
    std::mt19937& rng_;
    platform::MessageBoxService* previous_;
};

// A list kind together with the row commands its sheet's menu offers.
struct Command {
    int kind;
    std::vector<int> commands;
};

// The row commands each list sheet's pop-up menu offers.
const std::vector<Command>& MenuCommands()
{
    static const std::vector<int> all{CL_PMenu_Copy,  CL_PMenu_Paste,  CL_PMenu_CarryUp, CL_PMenu_CarryDown,
                                      CL_PMenu_Clear, CL_PMenu_Delete, CL_PMenu_Insert};
    // The packed lists offer every command in the full set except Clear.
    static const std::vector<int> packed{CL_PMenu_Copy,      CL_PMenu_Paste,  CL_PMenu_CarryUp,
                                         CL_PMenu_CarryDown, CL_PMenu_Delete, CL_PMenu_Insert};
    static const std::vector<Command> table{
        {kChMemGroup, {CL_PMenu_CarryUp, CL_PMenu_CarryDown, CL_PMenu_Clear, CL_PMenu_Delete, CL_PMenu_Insert}},
        {kChMemory, all},
        {kChSkip, all},
        {kChCall, {CL_PMenu_Copy, CL_PMenu_Paste, CL_PMenu_CarryUp, CL_PMenu_CarryDown, CL_PMenu_Clear}},
        {kChScanEdge, all},
        {kChScanLink, {CL_PMenu_Delete}},
        {kChRadio, packed},
        {kChGps, all},
        {kChRepeater, packed},
        {kChYourCall, packed},
        {kChTxHisFromDv, {CL_PMenu_Delete}},
        {kChTxHisTo, {CL_PMenu_Delete}},
        {kChRxHis, {CL_PMenu_Delete}},
    };
    return table;
}

// These lists grow with their entries, so RandomRowCommand may also pick the empty row just after
// the last entry.
bool IsVariable(int kind)
{
    return kind == kChMemGroup || kind == kChRadio || kind == kChGps || kind == kChRepeater || kind == kChYourCall;
}

class ListEditProperty : public ListEditTest {
protected:
    ListEditProperty() { t.ui.AddNode(t.main().GetGroupParentCall()); }

    // Both bounds are inclusive.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    // Each call yields a new name (T1, T2, ...). The counter is never reset, so names stay unique
    // even across seeds.
    std::string Tag() { return "T" + std::to_string(++tags_); }

    void Populate()
    {
        for (int g = 0; g < 6; ++g)
            for (int k = 0; k < 12; ++k)
                if (IsMemSlotUnused(image(), g, Pick(0, 99)))
                    PutMemory(g, Pick(0, 99), Tag().c_str());
        // The tree starts with one group node per group in use, which ExpectListsConsistent
        // requires from the first step.
        t.main().SetMemoryGroupNodeCount(GetMemGroupCount(image()));
        // Rows are chosen at random, so a repeated row is simply overwritten and fewer than 30
        // rows may be filled.
        for (int i = 0; i < 30; ++i)
            PutChannel(kChSkip, Pick(0, 99), Tag().c_str());
        for (int i = 0; i < 4; i += 2)
            PutChannel(kChCall, i, Tag().c_str());
        // The home channel's memory reference is set to group 2. The loop below writes the first
        // used slot of that group as a big-endian 16-bit position in the next two bytes.
        image()[kHmchGroup] = 2;
        for (int p = 0; p < 100; ++p)
            if (!IsMemSlotUnused(image(), 2, p)) {
                PutBe16(image() + kHmchGroup + 1, static_cast<std::uint32_t>(p));
                break;
            }
        datCh edge(image());
        // Roughly every other scan edge is filled, stepping by one or two. Each starts from the
        // blank edge record, is marked in use and gets a unique space-padded name.
        for (int e = 0; e < layout::kScanEdgeCount; e += Pick(1, 2)) {
            edge.Read(kChBlankScanEdge, 0);
            edge.SetInUse(true);
            const std::string tag = Tag();
            std::memset(edge.name, ' ', sizeof edge.name);
            std::memcpy(edge.name, tag.data(), tag.size());
            edge.Write(kChScanEdge, e);
        }
        // Each link has a 4-byte member bitmap with one bit per edge. Only named edges may get a
        // bit, so every link starts out naming existing edges.
        for (int link = 0; link < layout::kScanLinkCount; ++link) {
            std::uint8_t* bits = image() + layout::kScanLinkMembers + 4 * link;
            std::memset(bits, 0, 4);
            for (int e = 0; e < layout::kScanEdgeCount; ++e)
                SetBit(bits, e, EdgeTag(e).empty() ? 0 : Pick(0, 1));
        }
        for (int i = 0; i < 20; ++i)
            InsertYourCallEntry(image(), i);
        for (int g = 0; g < 5; ++g)
            for (int i = 0; i < 5; ++i)
                t.AddRepeater(g, ("RPT" + std::to_string(g * 10 + i) + "    ").substr(0, 8).c_str(), 2, 434000000);
        // The repeater list holds five entries per group, so index 12 is group 2's third entry,
        // "RPT22   ".
        PutBe16(image() + kHmchRepeater, 12);
        for (int g = 0; g < 5; ++g)
            for (int i = 0; i < 4; ++i)
                InsertGpsMemory(image(), g, GetGpsGroupFirst(image(), g) + i);
        // Alarm type 3 points at group 2's memory 1. ExpectListsConsistent checks that this stays
        // within the group's count.
        image()[layout::kGpsAlarmType] = 3;
        image()[layout::kGpsAlarmGroup] = 2;
        SetGpsAlarmMemory(image(), 1);
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 5; ++i)
                InsertRadioMemory(image(), 100 * g + i);
        for (int i = 0; i < 6; ++i) {
            image()[layout::kTxHistToOrder + i] = static_cast<std::uint8_t>(i);
            image()[layout::kRxHistOrder + i] = static_cast<std::uint8_t>(5 - i);
        }
    }

    // ---- what the references name

    std::string EdgeTag(int e) const { return NameOf(kChScanEdge, e); }
    // The result holds edge names, not rows, so comparing two snapshots follows edges as they move
    // between rows.
    std::set<std::string> LinkedTags(int link) const
    {
        std::set<std::string> tags;
        const std::uint8_t* bits = image() + layout::kScanLinkMembers + 4 * link;
        for (int e = 0; e < layout::kScanEdgeCount; ++e)
            if (TestBit(bits, e))
                tags.insert(EdgeTag(e));
        return tags;
    }
    std::set<std::string> EdgeTags() const
    {
        std::set<std::string> tags;
        for (int e = 0; e < layout::kScanEdgeCount; ++e)
            if (!EdgeTag(e).empty())
                tags.insert(EdgeTag(e));
        return tags;
    }
    // Pasted edges carry copies of tags: every edge gets its own again.
    void RetagEdges()
    {
        datCh edge(image());
        for (int e = 0; e < layout::kScanEdgeCount; ++e) {
            if (!edge.Read(kChScanEdge, e).IsInUse())
                continue;
            const std::string tag = Tag();
            std::memset(edge.name, ' ', sizeof edge.name);
            std::memcpy(edge.name, tag.data(), tag.size());
            edge.Write(kChScanEdge, e);
        }
    }
    // The home channel's memory reference: cleared ("-"), or the name of the
    // channel it names ("?" for a reference to an empty row).
    std::string HomeMemory() const
    {
        const stHmchMemoryRef r = GetHmchMemory(image());
        // Group 0xFF is how a cleared reference is stored.
        if (r.group == 0xFF)
            return "-";
        const int kind = IsMemGroup(r.group) ? kChMemory : r.group == kSkipGroup ? kChSkip : kChCall;
        const int index = IsMemGroup(r.group) ? MemGroupSlotToIndex(r.group, r.position) : r.position;
        const std::string name = NameOf(kind, index);
        return name.empty() ? "?" : name;
    }
    std::string HomeRepeater() const
    {
        const int r = GetHmchRepeater(image());
        // 0xFFFF is how a cleared repeater reference is stored.
        if (r == 0xFFFF)
            return "-";
        datCh rpt(image());
        rpt.Read(kChRepeater, r);
        // The record's 8-character call sign identifies the repeater, because each one was given a
        // unique call in Populate.
        return rpt.IsInUse() ? std::string(rpt.rptCall, 8) : "?";
    }

    // ---- one random step

    std::string RandomRowCommand()
    {
        // Each step picks a sheet kind uniformly, then one of the commands that kind's menu
        // offers.
        const Command& c = MenuCommands()[static_cast<std::size_t>(Pick(0, int(MenuCommands().size()) - 1))];
        const int command = c.commands[static_cast<std::size_t>(Pick(0, int(c.commands.size()) - 1))];
        // For kinds with several sheets, number picks which one: a memory group in use, a scan
        // link, or a radio, GPS or repeater sheet. Every other kind uses sheet 0.
        int number = 0;
        switch (c.kind) {
        case kChMemory:
            // With no memory group in use there is no memory sheet, so the step does nothing and
            // returns an empty description.
            if (GetMemGroupCount(image()) == 0)
                return "";
            number = Pick(0, GetMemGroupCount(image()) - 1);
            break;
        case kChScanLink: number = Pick(0, layout::kScanLinkCount - 1); break;
        case kChRadio: number = Pick(0, 3); break;
        case kChGps: number = Pick(0, 5); break;
        case kChRepeater: number = Pick(0, 5); break;
        default: break;
        }
        const stGroupId g = Sheet(c.kind, number);
        // Rows a user can reach: the list's rows and, below a list that
        // grows, the empty row after its last entry.
        const int low = g.first;
        // For a growing list, high is the empty row after the last entry: first 300 with count 5
        // gives rows 300..305. A negative count is treated as 0.
        const int high = IsVariable(c.kind) ? g.first + std::max(g.count, 0) : g.last;
        // An empty range leaves no row to pick, so the step is skipped.
        if (high < low)
            return "";
        const int current = Pick(low, high);
        int first = -1, last = -1;
        // Half the time a selection of up to nine rows around the current row is made, clipped to
        // the reachable rows. Otherwise first and last stay -1, meaning no selection.
        if (Pick(0, 1)) {
            const int other = Pick(std::max(low, current - 4), std::min(high, current + 4));
            first = std::min(current, other);
            last = std::max(current, other);
        }
        Run(command, c.kind, number, current, first, last);
        // The test body searches this text for the paste command and the kind prefix, so its form
        // must stay as it is.
        return "kind " + std::to_string(c.kind) + " command " + std::to_string(command) + " on " +
               std::to_string(current) + " rows " + std::to_string(first) + ".." + std::to_string(last);
    }

    std::string RandomGroupOperation()
    {
        const int used = GetMemGroupCount(image());
        // The range reaches one past the last group in use, so operations at the end of the used
        // groups are exercised too. With no groups in use it is 0..1.
        const int g = Pick(0, std::max(used, 1));
        switch (Pick(0, 4)) {
        case 0: MoveMemoryGroups(image(), g, Pick(1, 2), Pick(0, 1) != 0); return "move " + std::to_string(g);
        case 1: InsertMemoryGroups(image(), g, Pick(1, 3), true, true); return "insert " + std::to_string(g);
        case 2: DeleteMemoryGroups(image(), g, Pick(1, 2), true); return "delete " + std::to_string(g);
        case 3: {
            // One clear in four targets a group from kSkipGroup to kCallGroup instead of a memory
            // group.
            const int target = Pick(0, 3) == 0 ? Pick(kSkipGroup, kCallGroup) : g;
            ClearMemoryGroups(image(), target, 1, true);
            return "clear " + std::to_string(target);
        }
        default: AddMemGroupAtEnd(true); return "add";
        }
    }

    // A channel typed into a random slot of a group in use.
    std::string TypeChannel()
    {
        const int used = GetMemGroupCount(image());
        // There is no group to type into, or the channel pool is full, so nothing is typed.
        if (used == 0 || GetMemChTotal(image()) >= layout::kMemChCount)
            return "";
        const int g = Pick(0, used - 1), p = Pick(0, 99);
        // An occupied slot is left alone, but the step is still reported.
        if (IsMemSlotUnused(image(), g, p))
            PutMemory(g, p, Tag().c_str());
        return "type " + std::to_string(g) + "/" + std::to_string(p);
    }

    // ---- the invariants

    void ExpectListsConsistent()
    {
        // ASSERT failures here leave only this helper. The caller checks HasFatalFailure
        // afterwards and stops.
        const std::uint8_t* img = image();
        ExpectPoolConsistent(img);
        const int groups = GetMemGroupCount(img);
        ASSERT_LE(groups, layout::kMemGroupCount);
        // Groups past the count in use must hold no channels.
        for (int g = groups; g < layout::kMemGroupCount; ++g)
            ASSERT_EQ(GetMemGroupChCount(img, g), 0) << "channels in group " << g << " past the groups in use";
        ASSERT_EQ(t.main().GetGroupNodeCount(), groups);

        ASSERT_LE(GetUrListCount(img), layout::kUrCount);
        // The repeater groups' counts must add up to the list's count.
        int repeaters = 0;
        for (int g = 0; g < layout::kRptGroupCount; ++g) {
            ASSERT_GE(GetRptGroupCount(img, g), 0);
            repeaters += GetRptGroupCount(img, g);
        }
        ASSERT_EQ(repeaters, GetRptListCount(img));
        ASSERT_LE(repeaters, layout::kRptCount);

        const int gps = GetGpsMemCount(img);
        std::set<int> records;
        for (int p = 0; p < gps; ++p)
            ASSERT_TRUE(records.insert(GpsRecordAt(img, p)).second) << "GPS record twice in the order table";
        // GPS groups are packed in order, so each non-empty group starts where the earlier groups
        // end. For example, counts 4 and 4 put group 1's first memory at position 4.
        int inGroups = 0;
        for (int g = 0; g < layout::kGpsGroupCount; ++g) {
            if (GetGpsGroupCount(img, g) > 0) {
                ASSERT_EQ(GetGpsGroupFirst(img, g), inGroups);
            }
            inGroups += GetGpsGroupCount(img, g);
        }
        ASSERT_EQ(inGroups, gps);
        if (img[layout::kGpsAlarmType] == 3) {
            ASSERT_LT(GetGpsAlarmMemory(img), GetGpsGroupCount(img, img[layout::kGpsAlarmGroup]));
        }

        records.clear();
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
            const int n = CountRadioGroupEntries(img, g);
            ASSERT_LE(n, layout::kRadioMemPerGroup);
            for (int p = 0; p < layout::kRadioMemPerGroup; ++p) {
                // Each radio group has 50 two-byte slots at a stride of 100 bytes. The first n
                // slots must name distinct records, and every later slot must hold a value of at
                // least kRadioMemCount.
                const int r = GetBe16(img + layout::kRadioMemOrder + 100 * g + 2 * p);
                if (p < n) {
                    ASSERT_TRUE(records.insert(r).second) << "radio record twice";
                } else {
                    ASSERT_GE(r, layout::kRadioMemCount) << "a held slot after an empty one";
                }
            }
        }
        ASSERT_LE(static_cast<int>(records.size()), layout::kRadioMemCount);
    }

    std::mt19937 rng;

private:
    // The counter is shared by all seeds, so names never repeat within a test.
    int tags_ = 0;
};

TEST_F(ListEditProperty, RandomCommandsKeepEveryListsInvariants)
{
    // Fixed seeds make any failure reproducible, and the trace shows which seed failed.
    for (const unsigned seed : {7u, 1234u, 99991u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rng.seed(seed);
        // The image and clipboard are reset so that one seed's run leaves nothing behind for the
        // next.
        t.main().ResetImage();
        t.main().Clipboard().Clear();
        Populate();
        // The box lives for one seed's steps and is removed at the end of each pass.
        RandomBox box(rng);
        for (int step = 0; step < 300; ++step) {
            // These snapshots are taken before the step so the checks after it can tell what the
            // step changed.
            const std::string homeMemory = HomeMemory();
            const std::string homeRepeater = HomeRepeater();
            std::vector<std::set<std::string>> links;
            for (int link = 0; link < layout::kScanLinkCount; ++link)
                links.push_back(LinkedTags(link));

            const int choice = Pick(0, 9);
            const std::string what = choice < 7 ? RandomRowCommand() : choice < 9 ? RandomGroupOperation() : TypeChannel();
            // Queued events are delivered so the tree's group nodes are updated before they are
            // compared.
            cmcEvMan::Instance().DeliverQueue();
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            ExpectListsConsistent();
            if (HasFatalFailure())
                return;

            // A paste puts other data under a reference on purpose.
            const bool paste = what.find(" command " + std::to_string(CL_PMenu_Paste)) != std::string::npos;
            if (!paste) {
                const std::string now = HomeMemory();
                // A reference may be cleared, but otherwise it must still name the same data after
                // rows or groups moved.
                EXPECT_TRUE(now == "-" || now == homeMemory) << homeMemory << " became " << now;
                const std::string rpt = HomeRepeater();
                EXPECT_TRUE(rpt == "-" || rpt == homeRepeater) << homeRepeater << " became " << rpt;
                // Linked edges stay linked while they exist; a scan link's own
                // delete takes one out.
                const std::set<std::string> edges = EdgeTags();
                // A scan link's delete takes an edge out of a link, so the "stays linked" check is
                // skipped for that step.
                const bool linkDelete = what.rfind("kind 6 ", 0) == 0;
                for (int link = 0; link < layout::kScanLinkCount; ++link) {
                    // Whatever the step, no edge may join a link it was not already in.
                    for (const std::string& tag : LinkedTags(link))
                        EXPECT_TRUE(links[std::size_t(link)].count(tag)) << "edge " << tag << " joined link " << link;
                    if (linkDelete)
                        continue;
                    for (const std::string& tag : links[std::size_t(link)]) {
                        if (edges.count(tag)) {
                            EXPECT_TRUE(LinkedTags(link).count(tag)) << "edge " << tag << " left link " << link;
                        }
                    }
                }
            } else {
                // Fresh names keep pasted duplicates from hiding a moved or lost edge in later
                // steps.
                RetagEdges();
            }
            // Stopping at the first failure keeps one broken step from burying it under follow-on
            // failures.
            if (HasFailure())
                return;
        }
    }
}

}  // namespace
