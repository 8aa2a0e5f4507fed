#pragma once
// CSV tests on the sheet of a group: the commands ask the open list sheet for
// its group over the bus; the sheet of the selected tree node answers here
// as it does in the program.
#include "bus/evman.h"
#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"
#include "model/group_id.h"

class CsvGroupSheetTest : public CsvTest {
public:
    CsvGroupSheetTest() { cmcEvMan::Instance().Listen<&CsvGroupSheetTest::OnEvent>(this); }
    ~CsvGroupSheetTest() override { cmcEvMan::Instance().Unlisten<&CsvGroupSheetTest::OnEvent>(this); }

    // Selects the node and opens its sheet.
    void OpenSheet(int node)
    {
        SelectNode(node);
        sheetNode_ = node;
    }

    // Imports the text as a file (with the "All" command when `all`).
    void ImportText(const std::string& text, bool all)
    {
        WriteFile(Path("in.csv"), text);
        ImportCsvFromFile(Path("in.csv"), all);
    }

private:
    void OnEvent(const stEvent& event)
    {
        if (event.id == ev::AskListGroup && event.mode == stEvent::Asked && sheetNode_ >= 0)
            cmcEvMan::Instance().AnswerPair(TreeIdToGroupNumber(sheetNode_), 0);
    }

    int sheetNode_ = -1;
};
