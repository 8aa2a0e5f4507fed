#pragma once
// Repeater-list CSV tests: a list built entry by entry, the import-method
// question answered by a script, lines of the file built from their fields,
// and the list shown as one text per entry.
#include <cstring>
#include <string>
#include <vector>

#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"
#include "csv/csv_gps_codecs.h"
#include "catalog/cellnames.h"
#include "csv/rpt_import_mode.h"
#include "csv/rpt_status_keep.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/gps.h"
#include "model/group_id.h"
#include "model/list_records.h"
#include "model/list_refs.h"

// Answers the import-method question with `mode`, or cancels it.
class ScriptedRptImportMode : public cmcRptImportModeQuestion {
public:
    ScriptedRptImportMode() : previous_(SetRptImportModeQuestion(this)) {}
    ~ScriptedRptImportMode() override { SetRptImportModeQuestion(previous_); }

    bool AskRepeaterImportMode() override
    {
        ++asked;
        if (ok)
            Environ().repeaterImport = mode;
        return ok;
    }

    int mode = kRptImportRewrite;
    bool ok = true;
    int asked = 0;

private:
    cmcRptImportModeQuestion* previous_;
};

// One entry of the list: the fields a test names.
struct stRpt {
    int group = 0;
    const char* call = "";
    int mode = 2;  // 0 FM, 1 FM-N, 2 DV, 3 DD
    std::uint32_t freq = 439010000;
    std::uint8_t duplex = 1;
    std::uint32_t offset = 5000000;
    const char* name = "";
    int useFrom = 0;
};

class RepeaterCsvTest : public CsvTest {
public:
    static constexpr int kFirstGroupNode = 149;  // the tree node of group 1
    static constexpr const char* kTitle =
        "Group No,Group Name,Name,Sub Name,Repeater Call Sign,Gateway Call Sign,Frequency,Dup,Offset,Mode,TONE,"
        "Repeater Tone,RPT1USE,Position,Latitude,Longitude,UTC Offset\r\n";

    RepeaterCsvTest()
    {
        for (int g = 0; g < layout::kRptGroupCount; ++g) {
            SetRptGroupCount(img(), g, 0);
            SetGroupName(g, "");
        }
        SetHmchRepeater(img(), 65535);
        SelectNode(kFirstGroupNode);
        cmcEvMan::Instance().Listen(&AnswerAsOpenSheet, this);
    }
    ~RepeaterCsvTest() override { cmcEvMan::Instance().Unlisten(&AnswerAsOpenSheet, this); }

    void SetGroupName(int g, const char* name)
    {
        TextToFixedField(img() + layout::kRptGroupNames + 16 * g, 16, name, ' ');
    }
    std::string GroupName(int g)
    {
        return TrimRightBlanks(std::string(reinterpret_cast<char*>(img() + layout::kRptGroupNames + 16 * g), 16));
    }

    // Appends the entry to its group.
    void Add(const stRpt& e)
    {
        const int at = GetRptGroupFirst(img(), e.group) + GetRptGroupCount(img(), e.group);
        ASSERT_TRUE(InsertRepeaterEntry(img(), e.group, at));
        datCh r(img());
        r.Read(kChRepeater, at);
        TextToFixedField(reinterpret_cast<std::uint8_t*>(r.rptCall), 8, e.call, ' ');
        TextToFixedField(reinterpret_cast<std::uint8_t*>(r.name), 16, e.name, ' ');
        r.rptMode = e.mode;
        r.freq = e.freq;
        r.duplex = e.duplex;
        r.offset = e.offset;
        r.useFrom = e.useFrom;
        r.Write(kChRepeater, at);
    }
    void Add(std::initializer_list<stRpt> entries)
    {
        for (const stRpt& e : entries)
            Add(e);
    }

    // "group call MHz-dup-offset mode use name" per entry, group from 1.
    std::vector<std::string> List()
    {
        std::vector<std::string> list;
        datCh r(img());
        for (int i = 0; i < GetRptListCount(img()); ++i) {
            r.Read(kChRepeater, i);
            list.push_back(std::to_string(r.rptGroup + 1) + " " + TrimRightBlanks(std::string(r.rptCall, 8)) + " " +
                           std::to_string(r.freq) + "-" + std::to_string(r.duplex) + "-" + std::to_string(r.offset) +
                           " m" + std::to_string(r.rptMode) + " u" + std::to_string(r.useFrom) + " " +
                           TrimRightBlanks(std::string(r.name, 16)));
        }
        return list;
    }

    // A data line of the full title line: the fields a test names, the rest
    // as the export writes them for a DV repeater.
    static std::string Line(const std::string& groupNo, const std::string& call, const std::string& freq = "439.010000",
                            const std::string& dup = "DUP-", const std::string& offset = "5.000000",
                            const std::string& mode = "DV", const std::string& use = "NO",
                            const std::string& groupName = "", const std::string& name = "")
    {
        const std::string tone = mode == "FM" || mode == "FM-N" ? "OFF,88.5Hz" : ",";
        return groupNo + "," + groupName + "," + name + ",," + call + ",," + freq + "," + dup + "," + offset + "," +
               mode + "," + tone + "," + use + ",None,,,--:--\r\n";
    }

    // Imports the file into the selected group (all groups with `all`) by
    // the method; the boxes shown by their keys.
    std::vector<std::string> Import(const std::string& text, int mode, bool all)
    {
        question.mode = mode;
        WriteFile(Path("rpt.csv"), text);
        ImportCsvFromFile(Path("rpt.csv"), all);
        return Boxes({"GI_Mess_Confirm_ImportFile", "GI_Mess_Confirm_ImportFile_Merge", "GI_Mess_Confirm_RptImportMode",
                      "GI_Mess_Import_TitleErr", "GI_Mess_ImportGps_NoData", "GI_Mess_ImportGps_NoChSpace",
                      "GI_Mess_ImportGps_ChOver", "GI_Mess_ImportGps_Discard", "GI_Mess_ImportGps_Correct",
                      "GI_Mess_Import_LineErr"});
    }

    ScriptedRptImportMode question;

private:
    // The sheet of the selected node is open: it tells its group and rows.
    static void AnswerAsOpenSheet(void* context, const stEvent& event)
    {
        if (event.id != ev::AskListGroup || event.mode != stEvent::Asked)
            return;
        auto* self = static_cast<RepeaterCsvTest*>(context);
        const int node = FakeMainUi::NodeId(self->t.ui.selected);
        const int g = TreeIdToGroupNumber(node);
        const int kind = TreeIdToChType(node);
        if (kind == kChRepeater)
            cmcEvMan::Instance().AnswerPair(g, GetRptGroupCount(self->img(), g));
        else if (kind == kChGps)
            cmcEvMan::Instance().AnswerPair(g, GetGpsGroupCount(self->img(), g));
    }
};
