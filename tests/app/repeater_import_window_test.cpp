// A repeater list file imported from the main window asks its method with
// the window's dialog: Cancel there stops the import before anything else
// is asked, OK imports by the method checked.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <string>

#include "app/repeater_import_dialog.h"
#include "csv/gui/csv_dialogs.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "main_window_fixture.h"
#include "model/list_refs.h"
#include "platform/msgbox.h"

namespace {

const std::string kRptGroup1 = "[St_RptList]GI_Sheet_RepeaterList,149,RptCH  0";

// The file dialog of the import gives one path.
class OnePath : public cuiCsvFileDialogs {
public:
    explicit OnePath(std::string path) : path_(std::move(path)), previous_(SetCsvFileDialogs(this)) {}
    ~OnePath() override { SetCsvFileDialogs(previous_); }
    bool GetImportPath(const stCsvFileRequest&, std::string& path) override
    {
        path = path_;
        return true;
    }
    bool GetExportPath(const stCsvFileRequest&, std::string&) override { return false; }

private:
    std::string path_;
    cuiCsvFileDialogs* previous_;
};

class RepeaterImportWindow : public MainWindowTest {
protected:
    RepeaterImportWindow() : savedImport_(Environ().repeaterImport)
    {
        Open();
        std::uint8_t* img = main_->CurrentBytes();
        for (int g = 0; g < layout::kRptGroupCount; ++g)
            SetRptGroupCount(img, g, 0);
        SetHmchRepeater(img, 65535);
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
        Select(kRptGroup1);

        QFile file(dir_.filePath("rpt.csv"));
        file.open(QIODevice::WriteOnly);
        file.write("Group No,Group Name,Name,Sub Name,Repeater Call Sign,Gateway Call Sign,Frequency,Dup,Offset,"
                   "Mode,TONE,Repeater Tone,RPT1USE,Position,Latitude,Longitude,UTC Offset\r\n"
                   "1,,,,JR1WA  A,,439.010000,DUP-,5.000000,DV,,,NO,None,,,--:--\r\n"
                   "1,,,,JR1WB  B,,439.030000,DUP-,5.000000,DV,,,NO,None,,,--:--\r\n");
    }
    ~RepeaterImportWindow() override { Environ().repeaterImport = savedImport_; }

    // Answers the method dialog when it shows: checks `choice`, then OK
    // (or Cancel with -1). Notes that it was reached.
    void AnswerDialog(int choice)
    {
        QTimer::singleShot(0, [this, choice] {
            auto* dialog = dynamic_cast<cuiRepeaterImportDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            reached_ = true;
            if (choice < 0) {
                dialog->CancelButton()->click();
                return;
            }
            dialog->Choice(choice)->setChecked(true);
            dialog->OkButton()->click();
        });
    }

    QTemporaryDir dir_;
    bool reached_ = false;
    int savedImport_;
};

TEST_F(RepeaterImportWindow, TheImportAsksItsMethodWithTheWindowsDialog)
{
    ASSERT_EQ(SheetCall(), kRptGroup1);
    OnePath file(dir_.filePath("rpt.csv").toStdString());
    Environ().repeaterImport = 2;

    AnswerDialog(-1);
    EXPECT_TRUE(ImportCsv(false));  // nothing imported
    EXPECT_TRUE(reached_);
    EXPECT_EQ(boxes_.Count(), 0u);  // no confirmation after Cancel
    EXPECT_EQ(GetRptListCount(main_->CurrentBytes()), 0);
    EXPECT_EQ(Environ().repeaterImport, 2);

    reached_ = false;
    AnswerDialog(1);
    boxes_.Answer(platform::kIdOk);
    EXPECT_FALSE(ImportCsv(false));
    EXPECT_TRUE(reached_);
    EXPECT_EQ(Environ().repeaterImport, 1);
    EXPECT_EQ(GetRptListCount(main_->CurrentBytes()), 2);
}

}  // namespace
