#pragma once
// The File commands of the main controller that need the window: the
// save-changes question, the open and save dialogs, and the writing of the
// document as a clone file in the current format or in an older one.
#include <string>

class cmcEeprom;
class cuiMain;

namespace filecmd {

// Where the clone comment sits in the image, and its length.
constexpr int kCloneCommentAddress = 0xDFC0;
constexpr int kCloneCommentLength = 16;

// The question about a modified document (the controller answers 6 itself
// when nothing is modified). flag: the question does not name the file and
// saving goes through the Save As dialog. 6 saved, 7 no, 2 cancel (also when
// the save did not succeed, so the command that asked stops).
int AskSaveChanges(cuiMain& main, int flag);

// The open dialog: the result of the controller's OpenFile, or 1 when the
// dialog was cancelled.
int ShowOpenDialog(cuiMain& main);

// Save (saveAs: through the dialog): 0 written, 1 not.
int SaveFile(cuiMain& main, bool saveAs);
// The save dialog: WriteFile's result, or 1 when cancelled.
int SaveFileAs(cuiMain& main);

// Writes the document as a clone file of (model, mapRev): 0 written,
// 1 failed or cancelled, -1 the user declined the older format and wants to
// choose again. A file that cannot be written is left as it was and the
// document keeps its name, format and modified state.
int WriteFile(cuiMain& main, const std::string& path, int model, int mapRev);

// The comment a clone file carries: the image's 16 comment bytes, each byte
// outside 32..126 a blank, trailing blanks removed.
std::string CloneComment(const cmcEeprom& image);

}  // namespace filecmd
