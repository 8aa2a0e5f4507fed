// Clone Read, Write and Info against the simulated radio: the identifies
// each chain makes, a radio of another destination, the write question and
// what the radio stores, and the message of every fault.
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>

#include "app/clone_commands.h"
#include "app_fixture.h"
#include "image/versions.h"
#include "ui/grid/grid.h"
#include "ui/grid/recording_canvas.h"
#include "ui/menus/flector.h"
#include "ui/menus/tree.h"
#include "ui/sheet/sheet.h"

namespace {

using testsupport::RadioFault;
using testsupport::SimRadioOptions;

// Builds the simulated radio's destination, memory-map revision and fault. The defaults give
// revision 2 with RadioFault::None.
SimRadioOptions Radio(int destination, int mapRevision = 2, RadioFault fault = RadioFault::None)
{
    SimRadioOptions o;
    o.destination = destination;
    o.mapRevision = mapRevision;
    o.fault = fault;
    return o;
}

// This is line `code` of the clone-error heading. Tests compare only the start of a box's text
// with it.
std::string HeadLine(int code) { return cmcGTex::Instance().GetLine("GI_Mess_CloneErr_Head", code); }

// Boxes that run an action when a box with a given text shows.
class BoxHook : public testsupport::ScriptedMessageBox {
public:
    // The action runs before the scripted answer is returned, so it takes effect while the box is
    // still up, as a user acting before pressing a button.
    int Show(const platform::MessageBoxRequest& request) override
    {
        // The match is on the whole converted text, so only a box whose text equals `when`
        // triggers the action.
        if (action && request.text.toStdString() == when)
            action();
        return ScriptedMessageBox::Show(request);
    }
    std::string when;
    std::function<void()> action;
};

TEST(CloneRead, TheRadiosImageBecomesAnUntitledModifiedDocument)
{
    AppRig rig(0, Radio(0));
    indMain& main = *rig.main;
    rig.radio.Memory() = rig.DefaultData(0, "READ FROM RADIO ");
    // Saving first gives the document a name, so the checks below show the read replaces it with
    // an untitled document.
    const std::string path = rig.Path("named.vqd");
    rig.files.Pick(path);
    ASSERT_EQ(main.SaveFile(true), 0);

    rig.Menu(cell::CL_Menu_Clone_Read);
    rig.Settle();
    EXPECT_EQ(rig.radio.identifies, 1);
    EXPECT_EQ(rig.radio.reads, 1);
    // No box appears, because a radio of the stored destination raises no question.
    EXPECT_EQ(rig.boxes.Count(), 0u);
    EXPECT_EQ(rig.RadioPart(), rig.radio.Memory());
    EXPECT_TRUE(main.IsUntitled());
    EXPECT_EQ(main.IsModified(), 1);
    EXPECT_EQ(main.GetSaveModel(), kModelCurrent);
    EXPECT_EQ(main.GetSaveMapRev(), kMapRevCurrent);
}

// The form is disabled while the radio is read; then the keys go to the
// tree, as at start-up (the read data opens on the top page, which takes no
// keys, also when the user was in a sheet).
TEST(CloneRead, TheKeyboardComesBackToTheTree)
{
    AppRig rig(0, Radio(0));
    cuiMainWindow& window = *rig.form->MainWindow();
    // Activating the form and processing events lets focus settle on the tree before the first
    // read.
    QApplication::setActiveWindow(rig.form.get());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window.Tree()->View());
    rig.Menu(cell::CL_Menu_Clone_Read);
    rig.Settle();
    EXPECT_TRUE(rig.form->isEnabled());
    EXPECT_EQ(rig.form->focusWidget(), window.Tree()->View());

    // Opening a channel sheet and focusing its grid sets up the case where the user was in a sheet
    // when the read starts.
    window.Tree()->View()->setCurrentItem(window.Tree()->FindNodeByCall("[St_ColCut_Simplex]GI_Sheet_CallCh,104,0"));
    window.Tree()->NotifySelectionChanged();
    ASSERT_TRUE(window.Sheet() && window.Sheet()->Grid());
    QApplication::setActiveWindow(rig.form.get());
    window.Sheet()->Grid()->setFocus();
    rig.boxes.Answer(platform::kIdNo);  // the read data is not saved
    rig.Menu(cell::CL_Menu_Clone_Read);
    rig.Settle();
    EXPECT_EQ(window.Sheet()->GetCallText(), "GI_Sheet_TopPage");
    EXPECT_EQ(rig.form->focusWidget(), window.Tree()->View());
}

TEST(CloneRead, ARadioOfAnotherDestinationIsReadOnlyWhenTheUserAgrees)
{
    // Both answers to the change-of-destination question are tried, each on a fresh rig.
    for (const int answer : {platform::kIdOk, platform::kIdCancel}) {
        SCOPED_TRACE(answer);
        AppRig rig(0, Radio(1));
        indMain& main = *rig.main;
        rig.radio.Memory() = rig.DefaultData(1, "DESTINATION ONE ");
        // The document is kept before the read to show it is untouched when the question is
        // declined.
        const std::vector<std::uint8_t> document = rig.RadioPart();
        rig.boxes.Answer(answer);
        main.BeginCloneRead();
        rig.Settle();
        ASSERT_EQ(rig.boxes.Count(), 1u);
        EXPECT_EQ(rig.boxes.Last().Text(), CatalogText("GI_AppMess_ChangeModel"));
        if (answer == platform::kIdOk) {
            // A second identify makes sure the same radio is read.
            EXPECT_EQ(rig.radio.identifies, 2);
            EXPECT_EQ(rig.radio.reads, 1);
            EXPECT_EQ(Environ().destination.GetCode(), 1);
            EXPECT_EQ(rig.RadioPart(), rig.radio.Memory());
            EXPECT_EQ(main.IsModified(), 1);
        } else {
            // When declined, there is no second identify and no read, and both the stored
            // destination and the document stay as they were.
            EXPECT_EQ(rig.radio.identifies, 1);
            EXPECT_EQ(rig.radio.reads, 0);
            EXPECT_EQ(Environ().destination.GetCode(), 0);
            EXPECT_EQ(rig.RadioPart(), document);
        }
    }
}

TEST(CloneRead, ARadioDestinationWithoutBuiltInDataIsRefused)
{
    // Also while no destination is stored: the radio's code is not "unset".
    const std::pair<stDestInfo, int> cases[] = {{{0, 0, 0}, 12}, {{}, 12}, {{}, 17}};
    // Each case shows the file-data error text and leaves the stored destination exactly as set,
    // including the unset one.
    for (const auto& [stored, radioCode] : cases) {
        SCOPED_TRACE(radioCode);
        AppRig rig(0, Radio(radioCode));
        Environ().destination = stored;
        rig.main->BeginCloneRead();
        rig.Settle();
        ASSERT_EQ(rig.boxes.Count(), 1u);
        EXPECT_NE(rig.boxes.Last().Text().find(cmcGTex::Instance().GetText("GI_Mess_FileErr_Data")), std::string::npos);
        EXPECT_EQ(rig.radio.reads, 0);
        EXPECT_EQ(Environ().destination, stored);
    }
}

TEST(CloneRead, TheDestinationChangesOnlyWhenTheReadCompletes)
{
    // The user takes destination 1, but the radio's data lacks an address. The read fails with
    // heading 8, and the stored destination stays 0.
    AppRig rig(0, Radio(1, 2, RadioFault::MissingAddress));
    rig.boxes.Answer(platform::kIdOk);
    rig.main->BeginCloneRead();
    rig.Settle();
    EXPECT_EQ(rig.radio.reads, 1);
    EXPECT_EQ(rig.boxes.Last().Text().substr(0, HeadLine(8).size()), HeadLine(8));
    EXPECT_EQ(Environ().destination.GetCode(), 0);
}

TEST(CloneWrite, ThreeIdentifiesThenTheRadioStoresTheProgramsImage)
{
    struct Case {
        int mapRev;
        const char* key;
    } cases[] = {{2, "GI_Mess_Confirm_CloneWrite"}, {1, "GI_Mess_Confirm_CloneWrite_OldMapRev"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapRev);
        AppRig rig(0, Radio(0, c.mapRev));
        indMain& main = *rig.main;
        // A comment placed at offset 0xDFC0 of the document is looked for at the same offset of
        // the radio's memory after the write.
        std::memcpy(main.CurrentBytes() + 0xDFC0, "WRITE TO RADIO  ", 16);
        main.IsModified();
        rig.boxes.Answer(platform::kIdOk);
        rig.Menu(cell::CL_Menu_Clone_Write);
        rig.Settle();
        ASSERT_GE(rig.boxes.Count(), 1u);
        // The first box is the write question. Its key depends on whether the radio holds the old
        // map revision.
        EXPECT_EQ(rig.boxes.Calls()[0].Text(), CatalogText(c.key));
        EXPECT_EQ(rig.radio.identifies, 3);
        EXPECT_EQ(rig.radio.writes, 1);
        EXPECT_TRUE(rig.radio.writeOk);
        EXPECT_EQ(rig.boxes.Last().Text(), CatalogText("GI_Mess_CloneWrite_Succeeded"));

        // What the radio holds is the document, ordered and converted to the
        // radio's memory map.
        cmcEeprom expected(main.CurrentImage());
        main.BuildOrderTables(expected);
        cmcEeprom converted;
        // The expected memory is converted from the program's current revision to the radio's
        // c.mapRev.
        ConvertMapVersion(converted, expected, kModelCurrent, c.mapRev, kModelCurrent, kMapRevCurrent,
                          main.DefaultImage());
        EXPECT_EQ(rig.radio.Memory(),
                  std::vector<std::uint8_t>(converted.Bytes(), converted.Bytes() + layout::kRadioMemorySize));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig.radio.Memory().data()) + 0xDFC0, 16),
                  "WRITE TO RADIO  ");
        // A write marks the document neither saved nor modified.
        EXPECT_TRUE(main.IsUntitled());
        EXPECT_EQ(main.IsModified(), 1);
    }
}

TEST(CloneWrite, ErrorsOrADeclinedQuestionSendNothing)
{
    struct Case {
        const char* name;
        bool error;
        int answer;  // to the write question
        const char* key;
        int identifies;
    } cases[] = {
        {"error in the data", true, 0, "GI_Mess_DataError", 1},
        {"cancelled", false, platform::kIdCancel, "GI_Mess_Confirm_CloneWrite", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRig rig(0, Radio(0));
        indMain& main = *rig.main;
        const std::vector<std::uint8_t> radioBefore = rig.radio.Memory();
        // The error case stores an invalid in-use channel, so the data check refuses before any
        // question is asked.
        if (c.error) {
            datCh ch(main.CurrentBytes());
            ch.Read(kChSkip, 0);
            ch.freq = 500000000;  // outside every band
            ch.SetInUse(true);
            ch.Write(kChSkip, 0);
        }
        // Answer 0 scripts nothing, because the error box is the only box expected and needs no
        // chosen button.
        if (c.answer)
            rig.boxes.Answer(c.answer);
        main.BeginCloneWrite();
        rig.Settle();
        ASSERT_EQ(rig.boxes.Count(), 1u);
        EXPECT_EQ(rig.boxes.Last().Text(), CatalogText(c.key));
        if (c.error) {
            EXPECT_EQ(rig.boxes.Last().flags, platform::kMbOk | platform::kMbIconStop);
        }
        EXPECT_EQ(rig.radio.identifies, c.identifies);
        EXPECT_EQ(rig.radio.writes, 0);
        // The radio's memory must be byte-for-byte what it held before.
        EXPECT_EQ(rig.radio.Memory(), radioBefore);
    }
}

TEST(CloneWrite, AnotherRadioPluggedInBeforeTheOkIsRefused)
{
    AppRig rig(0, Radio(0));
    BoxHook hook;
    hook.when = CatalogText("GI_Mess_Confirm_CloneWrite");
    // Replacing the radio while the write question is up simulates another radio being plugged in
    // before OK. The write then ends with heading 13 and nothing is written.
    hook.action = [&rig] { rig.radio = testsupport::SimRadio(Radio(1)); };
    hook.Answer(platform::kIdOk);
    rig.main->BeginCloneWrite();
    rig.Settle();
    ASSERT_EQ(hook.Count(), 2u);
    EXPECT_EQ(hook.Last().Text().substr(0, HeadLine(13).size()), HeadLine(13));
    EXPECT_EQ(rig.radio.writes, 0);
}

TEST(CloneWrite, ARadioOfAnotherDestinationMakesTheDataUntitledWhenTaken)
{
    AppRig rig(0, Radio(3));
    indMain& main = *rig.main;
    const std::string path = rig.Path("mine.vqd");
    rig.files.Pick(path);
    ASSERT_EQ(main.SaveFile(true), 0);
    // The rig's saved file name is used to show that taking the radio's destination drops the
    // name.
    rig.boxes.Answer({platform::kIdOk, platform::kIdCancel});  // take it; then no write
    main.BeginCloneWrite();
    rig.Settle();
    ASSERT_EQ(rig.boxes.Count(), 2u);
    EXPECT_EQ(rig.boxes.Calls()[0].Text(), CatalogText("GI_AppMess_ChangeModel"));
    EXPECT_EQ(Environ().destination.GetCode(), 3);
    EXPECT_TRUE(main.IsUntitled());
    EXPECT_EQ(main.IsModified(), 1);
    EXPECT_EQ(rig.radio.writes, 0);
}

TEST(CloneFaults, EachFaultShowsItsMessageAndLeavesTheDocument)
{
    struct Case {
        RadioFault fault;
        bool write;
        int code;
        SimRadioOptions options;
    } cases[] = {
        {RadioFault::NoReply, false, 5, {}},
        {RadioFault::WrongModelWords, false, 5, {}},
        {RadioFault::ShortInfo, false, 11, {}},
        {RadioFault::BadChecksum, false, 6, {}},
        {RadioFault::MissingAddress, false, 8, {}},
        {RadioFault::ExtraAddress, false, 9, {}},
        {RadioFault::WrongEndCount, false, 7, {}},
        {RadioFault::WrongTag, false, 15, {}},
        {RadioFault::BadAck, true, 10, {}},
        {RadioFault::None, false, 14, [] {
             SimRadioOptions o;
             o.mapRevision = 3;  // no revision of this model
             return o;
         }()},
        {RadioFault::None, false, 14, [] {
             SimRadioOptions o;
             o.word2 = 1;  // the older model
             return o;
         }()},
    };
    // The loop is non-const because each case's fault is copied into its options before the rig is
    // built.
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(testsupport::RadioFaultName(c.fault)) + " " + std::to_string(c.code));
        c.options.fault = c.fault;
        AppRig rig(0, c.options);
        indMain& main = *rig.main;
        const std::vector<std::uint8_t> document = rig.RadioPart();
        // Only the write case asks the question, so in the read cases this answer is left unused.
        rig.boxes.Answer(platform::kIdOk);  // the write question
        if (c.write)
            main.BeginCloneWrite();
        else
            main.BeginCloneRead();
        rig.Settle();
        ASSERT_GE(rig.boxes.Count(), 1u);
        // Only the heading prefix is compared, and the stop icon is checked through the icon mask.
        EXPECT_EQ(rig.boxes.Last().Text().substr(0, HeadLine(c.code).size()), HeadLine(c.code));
        EXPECT_EQ(rig.boxes.Last().flags & platform::kMbIconMask, platform::kMbIconStop);
        // Every fault, including the write fault, leaves the document's radio part and its
        // unmodified state as they were.
        EXPECT_EQ(rig.RadioPart(), document);
        EXPECT_EQ(main.IsModified(), 0);
    }
}

// Closes the Clone Info dialog with its button whenever it shows (its own
// event loop runs the timer), after noting what its sheet draws and whether
// the main form waits meanwhile.
class CloneInfoCloser {
public:
    explicit CloneInfoCloser(QWidget* mainForm)
    {
        // A zero-interval timer fires whenever an event loop runs, including the dialog's own
        // loop, so the checks happen while the dialog is up.
        QObject::connect(&timer_, &QTimer::timeout, [this, mainForm] {
            cuiInformation* dialog = clonecmd::CloneInfoDialog();
            if (!dialog || dialog == closing_)
                return;  // none, or closed and not yet gone
            // Remembering the dialog being closed keeps later ticks from counting it again before
            // it is destroyed.
            closing_ = dialog;
            ++shown;
            formEnabled = mainForm->isEnabled();
            cuiGrid* grid = dialog->Sheet()->Grid();
            // The whole sheet is in view when the viewport is at least the grid's total size in
            // both directions.
            wholeSheetShown = grid->viewport()->height() >= grid->TotalHeight()
                              && grid->viewport()->width() >= grid->TotalWidth();
            cuiRecordingCanvas canvas;
            // The visible area is painted into a recording canvas and every drawn text is kept, so
            // Drew can look for it.
            grid->PaintArea({0, 0, grid->viewport()->width(), grid->viewport()->height()}, &canvas);
            for (const auto& op : canvas.OpsOf(cuiRecordingCanvas::OpKind::Text))
                texts.push_back(op.text);
            // The dialog is closed with the first push button that findChild returns.
            dialog->Form()->findChild<QPushButton*>()->click();
        });
        timer_.start(0);
    }
    bool Drew(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }

    int shown = 0;
    bool formEnabled = true;
    bool wholeSheetShown = false;
    std::vector<std::string> texts;

private:
    QTimer timer_;
    cuiInformation* closing_ = nullptr;
};

TEST(CloneInfo, TheDialogShowsTheRadiosCommentAndSerialNumber)
{
    struct Case {
        int radioDestination;
        int answer;  // to the question whether to take the radio's destination
        bool shown;
    } cases[] = {{0, 0, true}, {1, platform::kIdOk, true}, {1, platform::kIdCancel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.radioDestination) + " " + std::to_string(c.answer));
        AppRig rig(0, Radio(c.radioDestination));
        if (c.answer)
            rig.boxes.Answer(c.answer);
        CloneInfoCloser closer(rig.form.get());
        rig.Menu(cell::CL_Menu_Clone_Info);
        rig.Settle();

        EXPECT_EQ(rig.radio.identifies, 1);
        EXPECT_EQ(rig.boxes.Count(), c.answer ? 1u : 0u);
        EXPECT_EQ(closer.shown, c.shown ? 1 : 0);
        // After closing, no dialog remains and the main form is enabled again.
        EXPECT_EQ(clonecmd::CloneInfoDialog(), nullptr);
        EXPECT_TRUE(rig.form->isEnabled());
        if (!c.shown)
            continue;
        EXPECT_FALSE(closer.formEnabled) << "the main form waits for the dialog";
        EXPECT_TRUE(closer.wholeSheetShown) << "every row and column of the sheet in view";
        // The simulated radio's comment and serial number.
        EXPECT_TRUE(closer.Drew("HT-7700AX"));
        EXPECT_TRUE(closer.Drew("669912074565"));
        EXPECT_EQ(Environ().destination.GetCode(), c.radioDestination);
    }
}

TEST(CloneInfo, ABusyManagerStartsNothing)
{
    AppRig rig(0, Radio(0));
    indMain& main = *rig.main;
    CloneInfoCloser closer(rig.form.get());
    // The first call starts the info chain and leaves the manager busy. The second call and the
    // read start nothing, so there is one identify and no read.
    EXPECT_NE(main.BeginCloneInfo(), 0);
    EXPECT_TRUE(main.CloneManager().IsBusy());
    EXPECT_NE(clonecmd::BeginCloneInfo(main), 0);  // busy: nothing more
    main.BeginCloneRead();
    // Settling runs the started info chain to its end, and the closer dismisses the dialog it
    // opens.
    rig.Settle();
    EXPECT_EQ(rig.radio.identifies, 1);
    EXPECT_EQ(rig.radio.reads, 0);
}

}  // namespace
