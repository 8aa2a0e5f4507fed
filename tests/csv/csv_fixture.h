#pragma once
// CSV tests: a test controller installed as the program's controller, with
// the separators and date format of a pinned locale, a scratch folder for
// files, and helpers that read and write whole files and name the message
// boxes shown by their catalog keys.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "model/model_fixture.h"
#include "settings/msgbox.h"

class CsvTest : public ::testing::Test {
public:
    CsvTest()
    {
        t.Attach();
        previous_ = indMain::Install(&t.main());
        UseLocale(',', '.', "yyyy/MM/dd");
    }
    ~CsvTest() override
    {
        indMain::Install(previous_);
        platform::SetSystemLocale(savedLocale_);
    }

    // The locale's list and decimal separators and short date format, taken
    // by the controller as at start-up.
    void UseLocale(char list, char decimal, const std::string& dateFormat)
    {
        platform::SystemLocale locale;
        locale.listSeparator = list;
        locale.decimalSeparator = decimal;
        locale.shortDateFormat = dateFormat;
        platform::SetSystemLocale(locale);
        t.main().InitSeparators();
        t.main().InitDateFormat();
    }

    // Selects the tree node of a sheet: its call text names the node id.
    void SelectNode(int nodeId) { t.ui.selected = "GI_Sheet," + std::to_string(nodeId) + ",0"; }

    // The scratch folder as the folders the program remembers: with its '/'.
    std::string Folder() const { return Path("") + "/"; }
    std::string Path(const std::string& name) const { return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString(); }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The catalog keys of the boxes shown since the last call, by their texts
    // (a text that is no key's shows as itself).
    std::vector<std::string> Boxes(std::initializer_list<const char*> keys)
    {
        std::vector<std::string> shown;
        boxTexts.clear();
        for (const auto& call : t.boxes.Calls()) {
            boxTexts.push_back(call.Text());
            std::string name = call.Text();
            for (const char* key : keys)
                if (call.text.startsWith(MessageText(GetCatalogText(cmcGTex::Instance(), key)).section('%', 0, 0)))
                    name = key;
            shown.push_back(name);
        }
        t.boxes.Clear();
        return shown;
    }

    std::uint8_t* img() { return t.img(); }

    // Scan edge i in use with these values.
    void SetEdge(int i, const char* name, std::uint32_t low, std::uint32_t high, std::uint8_t step, std::uint8_t mode)
    {
        datCh e(img());
        e.Read(kChScanEdge, i);
        TextToFixedField(reinterpret_cast<std::uint8_t*>(e.name), 16, name, ' ');
        e.freqLow = low;
        e.freq = high;
        e.step = step;
        e.mode = mode;
        e.SetInUse(true);
        e.Write(kChScanEdge, i);
    }
    void ClearEdges()
    {
        datCh e(img());
        for (int i = 0; i < layout::kScanEdgeCount; ++i) {
            e.Read(kChScanEdge, i);
            e.SetInUse(false);
            e.WriteBack();
        }
    }
    // The your-call list of these {name, call sign} entries.
    void SetYourCalls(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        int i = 0;
        for (const auto& [name, call] : entries) {
            TextToFixedField(img() + layout::kUrName + 16 * i, 16, name, ' ');
            TextToFixedField(img() + layout::kUrCall + 8 * i, 8, call, ' ');
            ++i;
        }
        SetUrListCount(img(), i);
    }

    TestController t;
    std::vector<std::string> boxTexts;  // the texts of the boxes Boxes() named last

private:
    indMain* previous_ = nullptr;
    platform::SystemLocale savedLocale_ = platform::GetSystemLocale();
    QTemporaryDir dir_;
};
