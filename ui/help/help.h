#pragma once
// The program's help: HTML topic pages, one folder per language, shown in
// two windows of our own. The contents window opens at the contents page
// ("index.htm"); the topic window is a small window that opens at the mouse
// cursor with one topic (the context help of a cell) and is reused for the
// next topic, keeping the size the user gave it.
//
// A topic is a page name such as "1270.htm". The topic table (a text file,
// one "topic page[#anchor]" per line) sends topics to the place of a page
// that explains them; a topic that the table does not name is looked for as
// a page of its own. Topic names holding "/", "\" or ".." are refused, so a
// topic can only ever name a page of the help folder.
//
// The pages are built into the program as a resource (":/help/en",
// ":/help/ja", the table ":/help/topics.txt").
//
// Help stays usable beside a modal dialog: while one shows, the help
// windows count as its own windows. So they never own a box or dialog
// themselves, and they keep the program running no longer than its main form.
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "settings/placement.h"

class QObject;
class QTextBrowser;
class cuiHelpWindow;

namespace help {

// Result codes of the show operations.
constexpr int kShown = 0;
constexpr int kNoHelpFile = 1;  // the help folder is missing
constexpr int kNoTopic = 2;     // the folder has no page for the topic

constexpr const char* kTopicTable = ":/help/topics.txt";
constexpr const char* kContentsPage = "index.htm";

// The help folder of a language (0 English, 1 Japanese).
QString LanguageFolder(int language);
// Whether a topic name may be looked up: not empty, no "/", "\" or "..".
bool IsSafeTopicName(std::string_view name);
// The URL of a page of a help folder (a resource folder ":/..." or a folder
// on disk), with its anchor when there is one.
QUrl PageUrl(const QString& folder, const QString& page);

// Where the topic window goes: w x h at the cursor (cx, cy), centred
// horizontally on it and with its top at the cursor; above the cursor when
// it would reach below the work area and fits there, else ending at the
// work area's bottom; pushed left to end at the work area's right edge.
// The top-left corner.
QPoint PlaceTopicWindow(int cx, int cy, int w, int h, const stRect& workArea);

}  // namespace help

class cuiHtmlHelp {
public:
    // `topicTable`: the topic table file.
    explicit cuiHtmlHelp(QString topicTable = QString::fromLatin1(help::kTopicTable));
    // Closes every help window.
    ~cuiHtmlHelp();
    cuiHtmlHelp(const cuiHtmlHelp&) = delete;
    cuiHtmlHelp& operator=(const cuiHtmlHelp&) = delete;

    // The contents page of a help folder; `window` (may be null) receives
    // the contents window or null. Code 1 shows its message.
    int ShowContents(const QString& folder, QPointer<QWidget>* window = nullptr);
    // The topic in the topic window at the mouse cursor. Code 1 and 2 show
    // their messages; after code 2 a topic window that was open shows again.
    int ShowContext(const QString& folder, const std::string& topic, QPointer<QWidget>* window = nullptr);

    // The page (with its anchor) that explains a topic in a folder; empty
    // when the topic is refused or the folder has no such page.
    QString ResolveTopic(const QString& folder, const std::string& topic) const;

    QWidget* ContentsWindow() const;
    QWidget* TopicWindow() const;
    QTextBrowser* ContentsBrowser() const;
    QTextBrowser* TopicBrowser() const;
    void CloseAll();

    // Keeps the help windows usable beside the modal dialog that shows.
    void EnableHelpWindows(QWidget* dialog);

    // The mouse cursor's position on the desktop (tests set their own).
    std::function<QPoint()> cursorPosition;
    // The window the contents window first opens centred over (null: the
    // active window).
    void SetPlaceOver(QWidget* window) { placeOver_ = window; }

private:
    class ModalWatcher;

    void LoadTopicTable() const;
    void ReportError(const QString& folder, int code);
    cuiHelpWindow* EnsureWindow(std::unique_ptr<cuiHelpWindow>& window, bool topicWindow);
    void FollowModalDialogs(QWidget* window);
    // The help windows belong to `dialog`, else to the topmost modal dialog
    // other than `leaving`, else to nobody.
    void FollowDialog(QWidget* dialog, QWidget* leaving);

    QString topicTablePath_;
    mutable bool tableLoaded_ = false;
    mutable std::map<std::string, QString> topics_;  // topic -> page[#anchor], read on first use
    std::unique_ptr<cuiHelpWindow> contents_;
    std::unique_ptr<cuiHelpWindow> topic_;
    std::unique_ptr<ModalWatcher> watcher_;
    QPointer<QWidget> placeOver_;
};
