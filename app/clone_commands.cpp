/*
 * Runs the Clone Read, Write and Info commands as chains of asynchronous clone-manager operations,
 * where each completion callback checks its result and starts the next step. Read identifies the
 * radio, identifies it again when the destinations differ and the difference was accepted, and
 * then reads the ranges of the radio's map revision. Write identifies, checks the data and asks
 * for consent, identifies to build the converted write image, then identifies once more and sends.
 * The chains share state kept on cuiMain: the identify reply, the first and second identify flags,
 * and the remembered destination and map revision. The Clone Info dialog is tracked by a
 * file-level pointer while a local event loop waits for it to close.
 */
#include "app/clone_commands.h"

#include <QEventLoop>
#include <QPointer>

#include <cstdint>
#include <string>

#include "app/frm_main.h"
#include "bus/evman.h"
#include "catalog/gtex.h"
#include "image/versions.h"
#include "link/cloneman.h"
#include "model/cuimain.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/msgbox.h"
#include "ui/menus/flector.h"

namespace clonecmd {
namespace {

QWidget* Owner(cuiMain& main) { return main.GetUi() ? main.GetUi()->ActiveWindow() : nullptr; }

// The map revision is byte 1 of the radio's last identify reply, so each step reads it again from
// the latest reply.
int RadioMapRev(const cuiMain& main) { return main.GetIdentifyReply()[1]; }

// A link that starts the next operation goes on only after a good result
// and with the manager idle.
bool MayContinue(cuiMain& main, const dst_CDrv_Result& result)
{
    // Ends a chain after any failed operation, and also when another operation already holds the
    // manager.
    return result.code == CloneResult::Ok && !main.CloneManager().IsBusy();
}

// A fresh command: no revision remembered, the first identify to come.
void StartChain(cuiMain& main)
{
    // Reset before every command, so state left by an earlier chain cannot steer this one.
    main.SetRememberedMapRev(0);
    main.firstIdentify = 1;
    main.secondIdentify = 0;
    main.CloneManager().SetModelWords(main.GetModelCode(), 0);
}

void StartRead(cuiMain& main)
{
    const int mapRev = RadioMapRev(main);
    indCloneMan& man = main.CloneManager();
    // Image size and read ranges both follow the radio's map revision, so an older radio is read
    // in its own layout.
    man.SetImageSize(GetMapImageSize(kModelCurrent, mapRev));
    // The callbacks capture main by reference, so main must outlive every operation it starts.
    man.StartRead(GetMapReadRanges(mapRev), [&main](dst_CDrv_Result& r) { main.ApplyCloneReadImage(r); });
}

}  // namespace

void BeginCloneRead(cuiMain& main)
{
    // Cancel in the save question or a busy manager stops the command before anything goes to the
    // radio.
    if (main.AskSaveChanges(0) == platform::kIdCancel || main.CloneManager().IsBusy())
        return;
    // The program's destination is saved at the start so the second identify can be compared
    // against it.
    main.RememberedDestination() = Environ().destination;
    StartChain(main);
    main.CloneManager().StartIdentify([&main](dst_CDrv_Result& r) { OnReadIdentifyDone(main, r); });
}

void OnReadIdentifyDone(cuiMain& main, dst_CDrv_Result& result)
{
    if (!MayContinue(main, result))
        return;
    if (main.firstIdentify) {
        const auto& reply = main.GetIdentifyReply();
        const bool differs = Environ().CompareInfoWithDestination(reply) != 0;
        // Sent on every first identify; its first argument is 1 for a read, and
        // OnWriteIdentifyDone sends 0.
        cmcEvMan::Instance().Send(ev::DestinationDiffers, 1, 0);
        if (differs) {
            // Accepted: the remembered destination is now the radio's. A
            // second identify makes sure the same radio is read.
            if (indEnviron::CompareInfoDestination(reply, main.RememberedDestination()) != 0)
                return;
            main.firstIdentify = 0;
            main.secondIdentify = 1;
            // The second identify re-enters this function with firstIdentify cleared, so it falls
            // through to StartRead.
            main.CloneManager().StartIdentify([&main](dst_CDrv_Result& r) { OnReadIdentifyDone(main, r); });
            return;
        }
    }
    StartRead(main);
}

void BeginCloneWrite(cuiMain& main)
{
    main.EndCellEditing();
    if (main.CloneManager().IsBusy())
        return;
    StartChain(main);
    main.CloneManager().SetRangePause(10);
    main.CloneManager().StartIdentify([&main](dst_CDrv_Result& r) { OnWriteIdentifyDone(main, r); });
}

void OnWriteIdentifyDone(cuiMain& main, dst_CDrv_Result& result)
{
    if (!MayContinue(main, result))
        return;
    const int mapRev = RadioMapRev(main);
    // Remembered before any question, so the later links use the radio's revision.
    main.SetRememberedMapRev(mapRev);
    cmcEvMan& bus = cmcEvMan::Instance();
    bus.Send(ev::DestinationDiffers, 0, 0);
    if (Environ().CompareInfoWithDestination(main.GetIdentifyReply()) != 0)
        return;  // the user kept the program's destination
    bus.Send(ev::RecountGroups, 0, 0);
    bus.Send(ev::RedrawSheet, 0, 0);

    std::uint32_t errors = 0, warnings = 0;
    main.RunWarningCheck(&errors, &warnings);
    // Errors block the write; warnings only change the confirmation text.
    if (errors > 0) {
        ShowAppMessageBox(Owner(main), GetCatalogText(cmcGTex::Instance(), "GI_Mess_DataError"),
                          platform::kMbOk | platform::kMbIconStop);
        return;
    }
    // The key is built from parts: with warnings and an older radio revision it becomes
    // "GI_Mess_DataWarn_OldMapRev".
    std::string key = warnings > 0 ? "GI_Mess_DataWarn" : "GI_Mess_Confirm_CloneWrite";
    if (mapRev != kMapRevCurrent)
        key += "_OldMapRev";
    if (ShowAppMessageBox(Owner(main), GetCatalogText(cmcGTex::Instance(), key),
                          platform::kMbOkCancel | platform::kMbIconExclamation) != platform::kIdOk)
        return;
    main.firstIdentify = 0;
    main.CloneManager().StartIdentify([&main](dst_CDrv_Result& r) { PrepareWriteImage(main, r); });
}

void PrepareWriteImage(cuiMain& main, dst_CDrv_Result& result)
{
    if (!MayContinue(main, result))
        return;
    // Channels are corrected in the document itself; records and order tables are changed only in
    // a copy.
    main.CorrectChannels(main.CurrentImage());
    cmcEeprom copy(main.CurrentImage());
    main.CorrectRecords(copy);
    main.BuildOrderTables(copy);
    // Converts the copy from the current map revision to the radio's, filling from the default
    // image, into main's write image.
    ConvertMapVersion(main.WriteImage(), copy, kModelCurrent, RadioMapRev(main), kModelCurrent, kMapRevCurrent,
                      main.DefaultImage());
    main.CloneManager().StartIdentify([&main](dst_CDrv_Result& r) { StartCloneWrite(main, r); });
}

void StartCloneWrite(cuiMain& main, dst_CDrv_Result& result)
{
    if (!MayContinue(main, result))
        return;
    indCloneMan& man = main.CloneManager();
    // The size comes from the document's current image, not from the converted write image.
    man.SetImageSize(main.CurrentImage().GetSize());
    man.SetDataWakeUpCount(GetWriteWakeUpCount(main));
    man.StartWrite(main.WriteImage(), GetMapWriteRanges(RadioMapRev(main)),
                   [&main](dst_CDrv_Result& r) { OnCloneWriteDone(main, r); });
}

void OnCloneWriteDone(cuiMain& main, dst_CDrv_Result& result)
{
    // Only success shows a message here.
    if (result.code == CloneResult::Ok)
        ShowAppMessageBox(Owner(main), GetCatalogText(cmcGTex::Instance(), "GI_Mess_CloneWrite_Succeeded"),
                          platform::kMbOk | platform::kMbIconInformation);
}

int BeginCloneInfo(cuiMain& main)
{
    // Busy returns 1, the same value a successful start gives.
    if (main.CloneManager().IsBusy())
        return 1;
    StartChain(main);
    return main.CloneManager().StartIdentify([&main](dst_CDrv_Result& r) { main.ShowCloneInfo(r); }) ? 1 : 0;
}

namespace {
// Non-null while the info dialog is open; a second call returns at once.
cuiInformation* g_cloneInfoDialog = nullptr;
}  // namespace

void ShowCloneInfoDialog(QWidget* mainForm)
{
    if (g_cloneInfoDialog)
        return;
    cmcGTex& catalog = cmcGTex::Instance();
    const auto* form = dynamic_cast<const TForm1*>(mainForm);
    // Tree images come only from a TForm1 main form; otherwise the dialog gets none.
    auto* dialog = new cuiInformation(mainForm, catalog.GetLine("GI_Sys_AppTitle", 0), &catalog, "GI_Sheet_CloneInfo",
                                      form ? &form->TreeImages() : nullptr);
    g_cloneInfoDialog = dialog;
    // The dialog goes with its form; the loop may still run a few events after.
    QPointer<QWidget> dialogForm = dialog->Form();
    QEventLoop loop;
    // Destroying the form clears the pointer and quits the loop, so the function returns only
    // after the dialog is gone.
    QObject::connect(dialogForm, &QObject::destroyed, &loop, [&loop] {
        g_cloneInfoDialog = nullptr;
        loop.quit();
    });
    if (dialogForm)
        loop.exec();
}

cuiInformation* CloneInfoDialog() { return g_cloneInfoDialog; }

int GetWriteWakeUpCount(const cuiMain& main)
{
    return indEnviron::IsInfoLongWakeUp(main.GetIdentifyReply()) ? 8 : 0;
}

}  // namespace clonecmd
