#pragma once
// The commands of the controller that this folder carries out for the main
// window's cuiMainUi::RunCommand: the save-changes question, open and save,
// the COM-port dialog, Clone Read, Write and Info, and the Initial Setup
// dialog. The window's dispatch hands these entries here.
#include "model/main_ui.h"

class QWidget;
class indMain;

// True when the command is one of those above; its result is then in
// `result` (see MainCommand). mainForm: the main window (may be null).
bool RunFileAndCloneCommand(indMain& main, QWidget* mainForm, MainCommand command, int argument, int& result);
