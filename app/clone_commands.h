#pragma once
// The Clone commands: Read, Write and Clone Info as chains of clone-manager
// operations (identify, identify again, read or write), linked by
// completions. Every identify reply passes the controller's check; a radio
// of another destination is settled by event 42 (the model controller asks
// or takes it); a write needs a data set without errors and the user's
// consent, and identifies the radio three times before it sends.
class QWidget;
class cuiInformation;
struct dst_CDrv_Result;
class cuiMain;

namespace clonecmd {

// Clone Read: after the save-changes question the radio's memory becomes an
// untitled, modified document.
void BeginCloneRead(cuiMain& main);
// Clone Write: the document, corrected and converted to the radio's map
// revision, goes into the radio. The document is not marked saved.
void BeginCloneWrite(cuiMain& main);
// Clone Info: nonzero when the clone manager is busy (nothing started),
// else the start's result; the controller's ShowCloneInfo completes it.
int BeginCloneInfo(cuiMain& main);
// Clone Info's dialog: the radio's information (the sheet "GI_Sheet_CloneInfo")
// over the main form, which stays disabled until the dialog is closed; returns
// then.
void ShowCloneInfoDialog(QWidget* mainForm);
// The Clone Info dialog while it is up; null otherwise.
cuiInformation* CloneInfoDialog();

// The links of the chains (each does nothing after a failed operation, and
// those that start another also nothing while the manager is busy).
void OnReadIdentifyDone(cuiMain& main, dst_CDrv_Result& result);
void OnWriteIdentifyDone(cuiMain& main, dst_CDrv_Result& result);
void PrepareWriteImage(cuiMain& main, dst_CDrv_Result& result);
void StartCloneWrite(cuiMain& main, dst_CDrv_Result& result);
void OnCloneWriteDone(cuiMain& main, dst_CDrv_Result& result);

// Extra 0xFE bytes before each data frame of a write: 8 when the radio's
// identify reply asks for them, else 0.
int GetWriteWakeUpCount(const cuiMain& main);

}  // namespace clonecmd
