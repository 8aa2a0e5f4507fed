/*
 * Builds the test harness. ScopedDestination sets the program's destination and loads its band
 * tables. TestController then creates an indMain from that destination's default image and marks
 * it saved, and its helpers write memory channels and repeaters straight into the current image
 * bytes. FakeMainUi stands in for the window: it records each call made to it and answers from
 * public fields a test sets. It keeps tree nodes in a flat list found by the number in each call's
 * second comma field. The controller only talks to this UI after Attach.
 */
#pragma once
// A model controller for tests: its own indMain over the built-in default
// image of a destination, a scripted message-box service, a hand-driven clock
// and a window stand-in that keeps a flat tree of nodes with their marks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "bus/evman.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/main_ui.h"
#include "platform/clock.h"
#include "settings/environ.h"
#include "support/scripted_msgbox.h"
#include "support/test_env.h"

// Memory group g of `image` in use with a channel in `slot` from the band's
// template.
inline datCh AddMemoryChannelTo(std::uint8_t* image, int g, int slot, std::uint32_t freq)
{
    // If group g is not yet in use, groups are added at the end until it is. For example, with 3
    // groups and g = 5, three groups are inserted at 3.
    if (GetMemGroupCount(image) <= g)
        InsertMemGroups(image, GetMemGroupCount(image), g + 1 - GetMemGroupCount(image));
    AllocMemSlots(image, g, slot, 1);
    datCh record(image);
    // The record starts from the template of the frequency's band before the frequency and in-use
    // flag are set.
    record.LoadDefault(kChTemplate, GetBandIndex(freq));
    record.freq = freq;
    record.SetInUse(true);
    // Memory indexes are g * 100 + slot. The read-back makes the returned record match what was
    // stored.
    record.Write(kChMemory, g * 100 + slot);
    record.Read(kChMemory, g * 100 + slot);
    return record;
}

// The same channel in `mode`, named `name` (blank-padded).
inline datCh AddMemoryChannelTo(std::uint8_t* image, int g, int slot, std::uint32_t freq, std::uint8_t mode,
                                const char* name = "")
{
    datCh record = AddMemoryChannelTo(image, g, slot, freq);
    record.mode = mode;
    // Blank-fills the field and copies the name without its terminator; the name must fit in
    // record.name.
    std::memset(record.name, ' ', sizeof record.name);
    std::memcpy(record.name, name, std::strlen(name));
    // Written again because the first overload has already stored the record without these fields.
    record.Write(kChMemory, g * 100 + slot);
    return record;
}

// The window as the controller sees it: a flat list of tree nodes (parents
// before children), the open sheet, and a record of what was asked.
class FakeMainUi : public cuiMainUi {
public:
    struct Node {
        std::string call;
        // -1 means no mark. ApplyCheckMarks uses 1 for a warning and 0 for an error.
        int overlay = -1;
        int image = -1;
        std::string caption;
    };

    // Node id of a call text (its second comma field), -1 when none.
    static int NodeId(const std::string& call)
    {
        // For example, a call with second field "12" gives 12. A call with no second field, an
        // empty one, or one that does not start with a digit gives -1.
        const std::optional<std::string> f = GetField(call, ',', 1);
        return f && !f->empty() && std::isdigit(static_cast<unsigned char>((*f)[0])) ? LeadingInt(*f) : -1;
    }

    void AddNode(const std::string& call) { nodes.push_back(Node{call, -1, -1, std::string()}); }
    // Returns -2 for an unknown node, so it is not confused with -1, meaning unmarked.
    int OverlayOf(int nodeId)
    {
        const int i = FindNodeIndex(nodeId);
        return i < 0 ? -2 : nodes[static_cast<std::size_t>(i)].overlay;
    }

    void SetTitle(const std::string& t) override { title = t; }
    QWidget* ActiveWindow() override { return nullptr; }
    bool IsMainFormVisible() override { return visible; }
    int RunCommand(MainCommand command, int argument) override
    {
        commands.push_back({command, argument});
        return commandAnswer;
    }
    bool HasTree() override { return tree; }
    void CreateTree() override { ++treesCreated; }
    void ShowTree() override {}
    void SetupModelTree(const std::string& caption) override { rootCaption = caption; }
    void ApplyCheckMarks(const std::vector<std::string>& w, const std::vector<std::string>& e) override
    {
        ++checkRuns;
        warnings = w;
        errors = e;
        // Every mark is reset first. Errors are applied after warnings, so a call in both lists
        // ends with 0.
        for (Node& n : nodes)
            n.overlay = -1;
        for (const auto& [list, overlay] : {std::pair{&w, 1}, std::pair{&e, 0}})
            for (const std::string& call : *list)
                for (Node& n : nodes)
                    if (n.call == call)
                        n.overlay = overlay;
    }
    int FindNodeIndex(int nodeId) override
    {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (NodeId(nodes[i].call) == nodeId)
                return static_cast<int>(i);
        return -1;
    }
    int GetNodeOverlay(int i) override { return Valid(i) ? nodes[std::size_t(i)].overlay : -1; }
    void SetNodeOverlay(int i, int overlay) override
    {
        if (Valid(i))
            nodes[std::size_t(i)].overlay = overlay;
    }
    void SetNodeImage(int i, int image) override
    {
        if (Valid(i))
            nodes[std::size_t(i)].image = image;
    }
    void SetNodeCaption(int i, const std::string& caption) override
    {
        if (Valid(i))
            nodes[std::size_t(i)].caption = caption;
    }
    // Group nodes go after the parent's last child; the call is the text
    // after "CallSheet:" in the markup.
    void AddTreeNodes(const std::string& parentCall, const std::vector<std::string>& lines) override
    {
        // If the parent is missing, nothing is added. Otherwise the insertion point skips past the
        // nodes after the parent whose ids are 2..101, so new group nodes follow the existing ones
        // in the order given.
        std::size_t at = 0;
        while (at < nodes.size() && nodes[at].call != parentCall)
            ++at;
        if (at == nodes.size())
            return;
        ++at;
        while (at < nodes.size() && NodeId(nodes[at].call) >= 2 && NodeId(nodes[at].call) <= 101)
            ++at;
        for (const std::string& line : lines) {
            // The 10 and 11 are the lengths of "CallSheet:" and "ImageIndex=". The call runs up to
            // the next ')'.
            const std::size_t from = line.find("CallSheet:") + 10;
            const std::string call = line.substr(from, line.find(')', from) - from);
            const int image = LeadingInt(line.substr(line.find("ImageIndex=") + 11));
            nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at++), Node{call, -1, image, std::string()});
        }
    }
    void DeleteTreeNodes(const std::vector<std::string>& calls) override
    {
        // Each call removes only its first matching node.
        for (const std::string& call : calls)
            for (auto it = nodes.begin(); it != nodes.end(); ++it)
                if (it->call == call) {
                    nodes.erase(it);
                    break;
                }
    }
    bool GetSelectedCall(std::string& call) override
    {
        call = selected;
        return !selected.empty();
    }
    void NotifyTreeSelectionChanged() override { ++selectionNotices; }
    void FollowMovedGroup(bool up) override { follows.push_back(up); }
    bool GetSheetCall(std::string& call) override
    {
        call = sheet;
        return !sheet.empty();
    }
    // Returns a copy of sheetPlace whose call is the open sheet, or false when no sheet is open.
    bool GetSheetPosition(stSheetPosition& p) override
    {
        if (sheet.empty())
            return false;
        p = sheetPlace;
        p.call = sheet;
        return true;
    }
    void CloseSheet() override
    {
        ++sheetsClosed;
        sheet.clear();
    }
    void OpenSheet(const std::string& call, const stSheetPosition*, bool) override { sheet = call; }
    void RestoreSheetPosition(const stSheetPosition*) override {}
    void RunSelectedNode() override
    {
        // Running a node opens the selected call as the sheet.
        ++nodesRun;
        sheet = selected;
    }
    bool EditPendingFrequency(int, int, int) override { return editPending; }
    // Records the request and answers with deleteResult. The move stub below records the first
    // group and 1 for down, ignores the count, and answers with moveResult.
    int DeleteMemoryGroups(int first, int count, bool) override
    {
        deletes.push_back({first, count});
        return deleteResult;
    }
    bool MoveMemoryGroups(int first, int, bool down) override
    {
        moves.push_back({first, down ? 1 : 0});
        return moveResult;
    }
    // Delegates to the hook a test sets, and answers false without one.
    bool AddChannelToGroup(int group, int slot) override { return addChannel ? addChannel(group, slot) : false; }

    std::vector<Node> nodes;
    bool tree = true;
    bool visible = true;
    bool editPending = false;
    int commandAnswer = 0;
    int deleteResult = 0;
    bool moveResult = true;
    std::function<bool(int, int)> addChannel;
    std::string title, rootCaption, selected, sheet;
    stSheetPosition sheetPlace;
    std::vector<std::string> warnings, errors;
    std::vector<std::pair<MainCommand, int>> commands;
    std::vector<std::pair<int, int>> deletes, moves;
    std::vector<bool> follows;
    int checkRuns = 0, treesCreated = 0, selectionNotices = 0, sheetsClosed = 0, nodesRun = 0;

private:
    bool Valid(int i) const { return i >= 0 && static_cast<std::size_t>(i) < nodes.size(); }
};

// Sets the program's destination and its band tables while it lives.
class ScopedDestination {
public:
    explicit ScopedDestination(int code, bool option = false)
    {
        // Option is stored as a byte. The destructor restores a default stDestInfo and reloads
        // code 0's tables.
        Environ().destination = stDestInfo{code, std::uint8_t(option), 0};
        indDestination(code).LoadBandTables();
    }
    ~ScopedDestination()
    {
        Environ().destination = stDestInfo{};
        indDestination(0).LoadBandTables();
    }
};

// A controller with the untitled default data of a destination; helpers
// put records into its current image.
class TestController {
public:
    explicit TestController(int destination = 0, bool option = false) : destination_(destination, option)
    {
        // The order matters: LoadDefaultImage, then ResetImage, then MarkSaved, so the current
        // image starts as the default with nothing to save.
        testsupport::EnsureCoreApp();
        main_ = std::make_unique<indMain>();
        main_->LoadDefaultImage();
        main_->ResetImage();
        main_->MarkSaved();
    }
    ~TestController()
    {
        // The controller is destroyed before the event manager is torn down.
        main_.reset();
        cmcEvMan::Destroy();
    }

    indMain& main() { return *main_; }
    std::uint8_t* img() { return main_->CurrentBytes(); }
    const std::uint8_t* def() { return main_->DefaultImage().Bytes(); }
    // The constructor does not attach the UI, so without this call the controller runs with no
    // window.
    void Attach() { main_->SetUi(&ui); }

    datCh AddMemoryChannel(int g, int slot, std::uint32_t freq) { return AddMemoryChannelTo(img(), g, slot, freq); }

    // A repeater appended to group g; DV (mode 2) without duplex, FM with DUP-.
    void AddRepeater(int g, const char* call8, int mode, std::uint32_t freq)
    {
        // The new index is just after group g's last entry. Every later entry shifts up one, so
        // the list's last entry is dropped, and group g's count grows by one.
        const int index = GetRptGroupFirst(img(), g) + GetRptGroupCount(img(), g);
        std::uint8_t* list = img() + layout::kRpt;
        std::memmove(list + layout::kRptSize * (index + 1), list + layout::kRptSize * index,
                     static_cast<std::size_t>(layout::kRptSize) * (layout::kRptCount - 1 - index));
        SetRptGroupCount(img(), g, GetRptGroupCount(img(), g) + 1);
        datCh record(img());
        record.LoadDefault(kChDefaultRpt, index);
        std::memcpy(record.rptCall, call8, 8);
        record.rptMode = mode;
        record.freq = freq;
        record.duplex = mode == 2 ? 0 : 1;
        record.offset = mode == 2 ? 0 : 600000;
        record.SetInUse(true);
        record.Write(kChRepeater, index);
    }

    testsupport::ScriptedMessageBox boxes;
    // The clock starts at 1000 and only moves when a test advances it.
    platform::ManualClock clock{1000};
    FakeMainUi ui;

private:
    // Declared before main_, so the destination and band tables are in place before indMain is
    // built.
    ScopedDestination destination_;
    std::unique_ptr<indMain> main_;
};
