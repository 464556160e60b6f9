// Who holds a device folder: the threads of one program take turns with it, one export's
// span at a time, and the programs on the folder take turns through its lock across programs.
//
// One rule: a span has the folder from its start to its end. It takes the program's turn (in
// the order the threads asked for it), then the folder's lock across programs, catches up
// with what other programs saved, runs, saves what it changed and lets both go. So whatever
// an export confirmed is in the folder before it returns, whatever the other threads do. A
// span nested in another of its thread's (a window procedure calling the library while an
// export dispatches messages) is inside that span's turn and saves as it ends too. The turn
// is given up in one place only: a blocking call (a wait that lasts real time), after a save;
// the span takes its turn and the folder back after the wait.
//
// A program that let the folder go while another program waited for it steps aside before it
// takes it again, so that the waiting program gets in however busy this one is.
//
// The states and their transitions are a table in docs/device-folder.md.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "devicefolder/folder_fault.h"
#include "sim/fork_fresh.h"

namespace devicefolder {

class FolderHold {
public:
    // What a hold asks of its folder; each is called by the thread whose turn it is.
    class Folder {
    public:
        // The lock across programs, waited for at most the busy timeout; stepAside: another
        // program waited as this one let it go last, and gets in first. False with error and
        // fault when it cannot be had.
        virtual bool take(bool stepAside, std::string* error, FolderFault* fault) = 0;
        virtual void letGo() = 0;
        // Whether another program says it waits for the folder.
        virtual bool othersWait() = 0;
        // Just after take: the device brought up to date with what other programs saved.
        virtual bool catchUp(std::string* error, FolderFault* fault) = 0;
        // Before letGo: what the span changed, kept. clockCounts false: a clock that moved
        // alone (a span giving its turn up for a wait) is kept for the span's end.
        virtual bool save(bool clockCounts, std::string* error, FolderFault* fault) = 0;
        // What the device holds is not what the folder holds: it is read again at the next take.
        virtual void forget() = 0;

    protected:
        ~Folder() = default;
    };

    explicit FolderHold(Folder& folder) : folder_(folder) {}
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // enter false: the span is not entered (error says why). leave false: what the span did
    // is not kept (error says why); the folder is let go all the same.
    bool enter(std::string* error, FolderFault* fault);
    bool leave(std::string* error, FolderFault* fault);
    // Runs wait with the turn and the folder given up, once what the span changed is saved;
    // outside a span, wait just runs. When the folder cannot be taken back, the span goes on
    // without it and its leave fails with the reason.
    void blockingCall(const std::function<void()>& wait);
    // The program ends: waits until no span is inside, blocking calls included; every span
    // after that is refused.
    void close();

private:
    // Each thread's place: the turn's owner runs; the others wait for their ticket. Made
    // afresh in a forked child, whose only thread is the one that forked: the parent's spans
    // are not the child's, and the child takes the folder for itself.
    struct Turns {
        std::mutex guard;
        std::condition_variable changed;
        uint64_t nextTicket = 0, serving = 0;  // the turn goes to the tickets in order
        std::thread::id owner;  // whose span has the turn; none: nobody's
        int depth = 0;          // the owner's spans, nested ones included
        int inside = 0;         // spans entered and not left, of every thread
        bool closing = false;
        // The owner's alone, touched by it only: why its span goes on without the folder,
        // and whether another program waited as the folder was let go last.
        std::string lost;
        FolderFault lostFault = FolderFault::None;
        bool othersWaited = false;
    };

    // Under guard: waits for the calling thread's turn; false when the program is ending,
    // unless the span is resuming after a blocking call.
    bool takeTurn(std::unique_lock<std::mutex>& lock, bool resuming);
    void giveUpTurn();
    // Under guard, with the turn: the folder taken and caught up with.
    bool takeFolder(std::string* error, FolderFault* fault);
    void letFolderGo();

    Folder& folder_;
    sim::ForkFresh<Turns> turns_;
};

}  // namespace devicefolder
