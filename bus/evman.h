#pragma once
// The process-wide event bus. Parts of the program announce numbered events
// (ids in namespace ev) and whoever listens reacts: Send delivers at once,
// Post queues the event for the next 10 ms tick, Ask delivers at once and
// returns the first answer.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "bus/task.h"

// One event as listeners see it; built by the bus, valid during delivery.
struct stEvent {
    enum Mode { Posted = 0, Sent = 1, Asked = 2 };
    int id = 0;
    int mode = Posted;
    int p1 = 0;
    int p2 = 0;
    // Private copy of the sender's data; for texts it includes the
    // terminating zero. Empty when the sender gave none.
    std::string data;

    bool HasData() const { return !data.empty(); }
    int length() const { return static_cast<int>(data.size()); }
    // The data as a text (up to the first zero byte).
    std::string Text() const { return std::string(data.c_str()); }
};

// An answer to an asked event, returned by value.
struct cmcEvAns {
    int value1 = 0;
    int value2 = 0;
    std::string data;  // copy of answer data, or empty
};

class cmcEvMan {
public:
    using Function = void (*)(void* context, const stEvent& event);

    cmcEvMan();   // starts the 10 ms delivery timer
    ~cmcEvMan();  // drops queued events undelivered
    cmcEvMan(const cmcEvMan&) = delete;
    cmcEvMan& operator=(const cmcEvMan&) = delete;

    // The process-wide bus. Create() and Destroy() let start-up and exit
    // place it in their order; Instance() creates it on first use.
    static cmcEvMan& Instance();
    static void Create();
    static void Destroy();

    // Registers a listener at the front (called first). Registering the same
    // function and context again moves it to the front. Null is ignored.
    void Listen(Function function, void* context);
    void Unlisten(Function function, void* context);

    // Member-function listeners: Listen<&T::OnEvent>(this).
    template <auto Method, class T>
    void Listen(T* object) { Listen(&Thunk<Method, T>, object); }
    template <auto Method, class T>
    void Unlisten(T* object) { Unlisten(&Thunk<Method, T>, object); }

    void Send(int id, int p1, int p2);
    void Post(int id, int p1, int p2);
    void SendText(int id, int p1, int p2, const std::string& text);
    void PostText(int id, int p1, int p2, const std::string& text);
    void SendData(int id, int p1, int p2, const void* data, int length);
    void PostData(int id, const void* data, int length);

    // Delivers the event at once as asked; the first answer given (by the
    // most recently registered answering listener), or nothing. Asks made
    // by a listener while answering nest.
    std::optional<cmcEvAns> Ask(int id, int p1, int p2);
    void Answer(int value) { AnswerPair(value, 0); }
    void AnswerPair(int value1, int value2);
    void AnswerData(const void* data, int length);

    bool IsQueued(int id) const;

    // The delivery timer's work: delivers the events queued before this tick.
    void DeliverQueue();

    cmcTask& DeliveryTimer() { return *timer_; }

private:
    struct Listener {
        Function function;
        void* context;
        bool removed;
    };
    struct Queued {
        stEvent event;
        bool newThisTick;
        bool delivered;
    };

    template <auto Method, class T>
    static void Thunk(void* context, const stEvent& event) { (static_cast<T*>(context)->*Method)(event); }

    static std::string Copy(const void* data, int length);
    void Deliver(const stEvent& event);
    void Enqueue(stEvent event);
    void Sweep();

    std::list<Listener> listeners_;
    std::list<Queued> queue_;
    std::vector<std::vector<cmcEvAns>> answers_;  // one answer list per Ask in progress
    cmcTask* timer_;
    int delivering_ = 0;
    bool inQueueDelivery_ = false;
};

// Event ids of the bus (the parameter and data meanings are on each id).
namespace ev {
constexpr int ObjectDestroyed = 1;       // S: object p2 is being destroyed
constexpr int UpdateToolBar = 2;         // S: update the tool-bar button states
constexpr int EditorText = 4;            // S/P T: in-place editor text notification (no listener)
constexpr int OpenDebugWindow = 5;       // S: open a free debug window (no sender)
constexpr int OpenImageDebugWindow = 6;  // S: open an image debug window (no sender)
constexpr int ShowDebugCompare = 7;      // S: show the debug compare window (no sender)
constexpr int TakeDebugBase = 8;         // S: take the current image as debug comparison base
constexpr int CellEditState = 9;         // P: p1 = 1 editing began, 0 ended (replay deferred tree change)
constexpr int RefreshMenus = 10;         // S: refresh every menu item
constexpr int RemoveMenuSubItems = 11;   // S: remove sub-items of the menu item with cell id p2
constexpr int FillMenuItem = 12;         // S/P T: fill menu item p2 from section text + "_Body"; p1 the menu
constexpr int AskPopupCellObj = 13;      // A: current cell object of the sheet whose pop-up root is p1
constexpr int AskSelectedRange = 14;     // A: selected index range (first, last)
constexpr int AskSheetParam = 15;        // A: current sheet's parameter text
constexpr int AskSheetCall = 16;         // A: current sheet's call text
constexpr int RedrawSheet = 17;          // S/P: re-read and redraw every cell of the open sheet
constexpr int RedrawCellId = 19;         // P: redraw the cells whose cell id is p2
constexpr int RedrawIndex = 20;          // P: redraw the cells whose index is p2
constexpr int EditorNotify = 23;         // P D: editor notification (no listener)
constexpr int SheetBusy = 24;            // S/P: p2 = 1 busy, 0 free
constexpr int AlignTopRow = 25;          // P: bring the sheet's top row in line with its grid
constexpr int EndEditing = 27;           // S: end in-place editing, close drop-down editors
constexpr int DebugLine = 28;            // S/P T: a line for the free debug window (no sender)
constexpr int RefreshDebugGrid = 29;     // P: refresh the memory debug grid
constexpr int ShowDebugAddress = 30;     // P: show address p2 in the memory debug grid
constexpr int SelectTreeText = 32;       // S D: select the tree node whose text is the data
constexpr int SelectTreeStep = 33;       // S/P: select the previous (p1 != 0) or next tree node
constexpr int ReselectTree = 34;         // S/P: select the selected tree node again
constexpr int AskPopupOwner = 35;        // A: is there a pop-up form whose owner control is p2?
constexpr int DataSetChanged = 36;       // S: the data set changed
constexpr int SwitchLanguage = 37;       // P: switch the language
constexpr int ScanLinkRenamed = 38;      // S: scan link p2 got a new name
constexpr int ReselectCell = 39;         // S/P: select the current cell again after a bulk change
constexpr int IdentifyRadio = 40;        // S: identify the radio now
constexpr int InitialSetupClosed = 41;   // S: Initial Setup closed, show the main window
constexpr int DestinationDiffers = 42;   // S: the radio's destination differs: ask the user
constexpr int MakeImageCurrent = 43;     // S: make the new image current and mark it saved
constexpr int CloneStarts = 47;          // S: a clone operation starts
constexpr int CloneEnded = 48;           // S: a clone operation ended (p1 = 1 success)
constexpr int CloneProgressClosed = 49;  // S: the clone progress form closed
constexpr int PendingChannelInput = 50;  // P D: 24 bytes of pending channel input
constexpr int RefreshGroupNodes = 51;    // S/P: refresh the memory-group node texts
constexpr int DeleteGroupNode = 52;      // P: delete the memory group of tree node p1
constexpr int MoveGroupNode = 53;        // P: move the group of node p1 (p2 != 0: down)
constexpr int RefreshGroupImage = 54;    // S: refresh a memory-group node's image
constexpr int GroupsChanged = 55;        // S D: groups inserted (p1 0), deleted (1), moved (2), cleared (3) from p2
// How the groups of GroupsChanged changed (its p1).
constexpr int kGroupsInserted = 0;
constexpr int kGroupsDeleted = 1;
constexpr int kGroupsMoved = 2;
constexpr int kGroupsCleared = 3;
constexpr int RecountGroups = 56;        // S/P: recount the memory groups in use
constexpr int RedisplayLists = 57;       // S: re-display the list sheets
constexpr int RecomputeColumnCuts = 60;  // P: recompute the column cuts of the list sheets
constexpr int SetTreeNodeText = 63;      // P T: set the text of tree node p2
constexpr int AskListGroup = 64;         // A: (group, first index) of the open list sheet
constexpr int ListRowsAppended = 65;     // S: rows were appended to the open list sheet
constexpr int ListRowsRemoved = 66;      // S: rows were removed from the open list sheet
constexpr int SetupFromRadioDone = 72;   // S: initial setup from the radio finished
constexpr int SetupFromFileDone = 73;    // S: initial setup from a VQD file finished
}  // namespace ev
