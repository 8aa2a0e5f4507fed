#pragma once
// The main window's help and small dialogs: the help pages (contents, and
// the context help of a cell, also by F1 on a sheet's cell), the About box,
// the repeater-list import question, and the developer windows that bus
// events 5, 6 and 7 open (free debug window, image debug window, debug
// compare window).
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "model/main_ui.h"

class QWidget;
class cuiAboutBox;
class cuiHtmlHelp;
class cuiImageList;
class cuiSheet;
class indMain;
struct stEvent;

class cuiMainDialogs : public QObject {
public:
    struct Host {
        QWidget* form = nullptr;
        const cuiImageList* largeImages = nullptr;
        const cuiImageList* treeImages = nullptr;
        std::function<cuiSheet*()> sheet;     // the open sheet, or null
        std::function<QWidget*()> treePanel;  // where the debug compare window goes
    };

    cuiMainDialogs(indMain& main, Host host);
    ~cuiMainDialogs() override;

    // The commands of the controller done here (Help, AboutDialog,
    // AskRepeaterImport); false for any other, `result` as MainCommand says.
    bool RunCommand(MainCommand command, int argument, int& result);

    // topic -1: the contents; else the page of that topic number.
    void ShowHelp(int topic);
    void ShowAbout();
    // The context help of the open sheet's current cell (what F1 does there).
    void ShowCellHelp();

    cuiHtmlHelp& Help() const { return *help_; }
    cuiAboutBox* AboutBox() const;

    void OnEvent(const stEvent& event);

protected:
    // F1 on a sheet's grid is the context help of its current cell; the main
    // menu's F1 (the contents) acts everywhere else.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsSheetGrid(QObject* object) const;

    indMain& main_;
    Host host_;
    std::unique_ptr<cuiHtmlHelp> help_;
    QPointer<cuiAboutBox> about_;
};
