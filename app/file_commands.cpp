/*
 * Implements the file commands: the save-changes question, opening, saving and writing the
 * document. SaveFile and SaveFileAs both end in WriteFile. WriteFile asks about older formats,
 * runs the data check, corrects the image and converts a copy, then writes it through the file
 * writer. On success it updates the document's path, format and saved state. WriteFile returns -1
 * when the user wants another format, and SaveFile then reopens the save-as dialog until it gets 0
 * (written) or 1 (cancelled or failed).
 */
#include "app/file_commands.h"

#include <QCursor>
#include <QGuiApplication>

#include <cstdint>

#include "app/file_dialog.h"
#include "bus/evman.h"
#include "catalog/gtex.h"
#include "image/eeprom.h"
#include "image/versions.h"
#include "link/vqdfile.h"
#include "model/cuimain.h"
#include "platform/msgbox.h"
#include "settings/dialog_folder.h"
#include "settings/environ.h"
#include "settings/msgbox.h"

namespace filecmd {
namespace {

QWidget* Owner(cuiMain& main) { return main.GetUi() ? main.GetUi()->ActiveWindow() : nullptr; }

// The text after the last slash; a path without a slash is returned whole, because npos + 1 is 0.
std::string FileNamePart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The hourglass while a file is written.
class WaitCursor {
public:
    WaitCursor()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() { Restore(); }
    // Restores at most once, so an early Restore and the destructor do not pop the override cursor
    // twice.
    void Restore()
    {
        if (qGuiApp && !restored_)
            QGuiApplication::restoreOverrideCursor();
        restored_ = true;
    }

private:
    bool restored_ = false;
};

// The older-format question: 6 go on, 7 choose again, 2 stop.
int AskOlderFormat(cuiMain& main, int model, int mapRev)
{
    std::string caption;
    std::string text;
    // A different model is asked about first; the map-revision question appears only for the
    // current model.
    if (model != kModelCurrent) {
        GetModelCaption(caption, model);
        text = FormatCatalogText(GetCatalogText(cmcGTex::Instance(), "GI_Mess_SaveOldModel"), {caption});
    } else {
        GetMapRevCaption(caption, mapRev);
        text = FormatCatalogText(GetCatalogText(cmcGTex::Instance(), "GI_Mess_SaveOldMapRev"), {caption});
    }
    return ShowAppMessageBox(Owner(main), text,
                             platform::kMbYesNoCancel | platform::kMbIconExclamation | platform::kMbDefButton2);
}

}  // namespace

int AskSaveChanges(cuiMain& main, int flag)
{
    cmcGTex& catalog = cmcGTex::Instance();
    // A nonzero flag uses the write-file text; zero names the current document's file.
    const std::string text =
        flag ? catalog.GetLine("GI_Mess_Confirm_WriteFile", 0)
             : FormatCatalogText(catalog.GetLine("GI_Mess_Confirm_WriteAnother", 0),
                                 {FileNamePart(main.GetDocumentPath())});
    const int answer =
        ShowAppMessageBox(Owner(main), text, platform::kMbYesNoCancel | platform::kMbIconExclamation);
    if (answer != platform::kIdYes)
        return answer;
    // Yes saves, through Save As when untitled or flagged; a failed or cancelled save turns the
    // answer into Cancel so the caller stops too.
    return SaveFile(main, main.IsUntitled() || flag != 0) == 0 ? platform::kIdYes : platform::kIdCancel;
}

int ShowOpenDialog(cuiMain& main)
{
    main.EndCellEditing();
    cmcGTex& catalog = cmcGTex::Instance();
    stFileDialogRequest request;
    request.owner = Owner(main);
    request.defaultExtension = catalog.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = catalog.GetLine("GI_Sys_Dialog_FOpen", 1);
    request.folder = FileDialogFolder();
    std::string path;
    if (!FileDialogs().GetOpenFileName(request, path))
        return 1;
    return main.OpenFile(path);
}

int SaveFile(cuiMain& main, bool saveAs)
{
    int r = saveAs ? SaveFileAs(main)
                   : WriteFile(main, main.GetDocumentPath(), main.GetSaveModel(), main.GetSaveMapRev());
    // -1 means "choose again" from the format question, so the save-as dialog reopens until the
    // user writes or cancels.
    while (r == -1)
        r = SaveFileAs(main);
    return r == 0 ? 0 : 1;
}

int SaveFileAs(cuiMain& main)
{
    cmcGTex& catalog = cmcGTex::Instance();
    stFileDialogRequest request;
    request.owner = Owner(main);
    request.defaultExtension = catalog.GetLine("GI_Sys_Dialog_FSave", 0);
    request.filter = catalog.GetLine("GI_Sys_Dialog_FSave", 1);
    // Preselects the filter that matches the document's save format.
    request.filterIndex = GetMapFilterIndex(main.GetSaveModel(), main.GetSaveMapRev());
    request.fileName = FileNamePart(main.GetDocumentPath());
    request.folder = FileDialogFolder();
    std::string path;
    int filterIndex = request.filterIndex;
    if (!FileDialogs().GetSaveFileName(request, path, filterIndex))
        return 1;
    int model = kModelCurrent;
    int mapRev = kMapRevCurrent;
    // The chosen filter sets the model and revision, which start at the current format.
    GetMapVersionOfFilterIndex(model, mapRev, filterIndex);
    return WriteFile(main, path, model, mapRev);
}

int WriteFile(cuiMain& main, const std::string& path, int model, int mapRev)
{
    main.EndCellEditing();
    const bool currentFormat = model == kModelCurrent && mapRev == kMapRevCurrent;
    if (!currentFormat) {
        const int answer = AskOlderFormat(main, model, mapRev);
        // Cancel stops with 1; No returns -1 so SaveFile reopens save-as; Yes goes on.
        if (answer == platform::kIdCancel)
            return 1;
        if (answer == platform::kIdNo)
            return -1;
    }

    // Errors leave the file without its digest line, so that the radio does
    // not take it; warnings ask whether to correct them first.
    std::uint32_t errors = 0, warnings = 0;
    main.RunWarningCheck(&errors, &warnings);
    bool digest = true;
    bool secondPass = false;
    if (errors > 0) {
        ShowAppMessageBox(Owner(main), GetCatalogText(cmcGTex::Instance(), "GI_Mess_Confirm_ErrMark"),
                          platform::kMbOk | platform::kMbIconExclamation);
        digest = false;
    } else if (warnings > 0) {
        secondPass = ShowAppMessageBox(Owner(main), GetCatalogText(cmcGTex::Instance(), "GI_Mess_Confirm_WarnMark"),
                                       platform::kMbYesNo | platform::kMbIconExclamation |
                                           platform::kMbDefButton2) == platform::kIdYes;
        // With warnings, the digest is written only when the user agrees to correct them.
        digest = secondPass;
    }
    cmcEeprom& current = main.CurrentImage();
    main.CorrectChannels(current);
    // Channel correction always runs; correction with notices runs only after Yes to the warning
    // question.
    if (secondPass)
        main.CorrectAndNotify(current);

    // Ordering and conversion work on copies; the document's image stays as it is unless the
    // older-format reload below replaces it.
    cmcEeprom ordered(current);
    main.BuildOrderTables(ordered);
    cmcEeprom converted;
    ConvertMapVersion(converted, ordered, model, mapRev, kModelCurrent, kMapRevCurrent, main.DefaultImage());

    cmcVqdFile file;
    file.SetImage(&converted);
    file.SetModelWord(main.GetModelCode());
    file.SetVersionWord(model);
    file.SetBytesPerLine(64);
    file.SetDigest(digest, main.GetDigestKey());
    file.SetEtcData(static_cast<int>(Environ().EncodeEtcData()));
    file.SetMapRev(mapRev);
    // The comment is taken from the document's image, not from the converted one.
    file.SetComment(CloneComment(current));
    WaitCursor wait;
    // The writer replaces the file only once the new one is complete.
    const VqdResult code = file.Write(path, GetMapFileRanges(model, mapRev));
    if (code != VqdResult::Ok) {
        // The cursor is restored before the error box so the hourglass does not stay over it.
        wait.Restore();
        ShowVqdFileError(code);
        return 1;
    }

    cmcEvMan& bus = cmcEvMan::Instance();
    if (currentFormat) {
        bus.Send(ev::RecountGroups, 0, 0);
    } else {
        // The document keeps only what the older format holds (the written
        // image brought back up), so saving it again in the current format
        // brings back nothing that was dropped.
        ConvertMapVersion(current, converted, kModelCurrent, kMapRevCurrent, model, mapRev, main.DefaultImage());
        main.OnImageLoaded(current);
        bus.Post(ev::RedrawSheet, 0, 0);
        bus.Send(ev::DataSetChanged, 0, 0);
        bus.Send(ev::ReselectCell, 0, 0);
    }
    // Keeps the trailing slash; a path without any slash gives an empty folder.
    main.SetInitialFolder(path.substr(0, path.find_last_of('/') + 1));
    main.SetFileName(path);
    Environ().recent.AddFront(path);
    main.SetSaveFormat(model, mapRev);
    main.MarkSaved();
    main.ClearStateFlags();
    return 0;
}

std::string CloneComment(const cmcEeprom& image)
{
    // Starts as spaces, so a short or missing image gives an empty comment after trimming.
    std::string comment(kCloneCommentLength, ' ');
    const std::uint8_t* bytes = image.Bytes();
    if (bytes && image.GetSize() >= kCloneCommentAddress + kCloneCommentLength)
        for (int i = 0; i < kCloneCommentLength; ++i) {
            const std::uint8_t b = bytes[kCloneCommentAddress + i];
            // Bytes outside 32..126 become spaces; e.g. 'A', 0x00, 'B' give "A B".
            comment[static_cast<std::size_t>(i)] = b >= 32 && b <= 126 ? static_cast<char>(b) : ' ';
        }
    // Trims trailing spaces; an all-space comment becomes empty because npos + 1 is 0.
    comment.erase(comment.find_last_not_of(' ') + 1);
    return comment;
}

}  // namespace filecmd
