#pragma once
// The question before a repeater list is imported: which of the three
// methods the import uses. The program's dialog lives in the layer above;
// it installs itself here at start-up. Until one is installed, a plain
// OK/Cancel box names the method stored in the settings.
//
// Methods ("Repeater Import" setting, indEnviron::repeaterImport):
//   0  merge: keep the list's order and its USE(FROM) flags
//   1  replace, keeping the USE(FROM) flags of the repeaters that stay
//   2  rewrite all
constexpr int kRptImportMerge = 0;
constexpr int kRptImportKeepUseFrom = 1;
constexpr int kRptImportRewrite = 2;

class cmcRptImportModeQuestion {
public:
    virtual ~cmcRptImportModeQuestion() = default;
    // Shows the choice with the stored method selected. After OK the chosen
    // method is the stored setting and the answer is true; Cancel or closing
    // the question gives false and leaves the setting as it was.
    virtual bool AskRepeaterImportMode() = 0;
};

// Installs a question (null: the plain box) and returns the previous one.
cmcRptImportModeQuestion* SetRptImportModeQuestion(cmcRptImportModeQuestion* question);

// Asks the installed question; true to go on with the import.
bool AskRepeaterImportMode();
