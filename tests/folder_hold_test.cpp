// The hold of a device folder as a state machine, without files: each row of the table takes
// the hold from one state to another (docs/device-folder.md has the same table) and says what
// the hold asked of its folder on the way, in order.
#include "devicefolder/folder_hold.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "support/loaded_library.h"

namespace {

using devicefolder::FolderFault;
using devicefolder::FolderHold;

// A folder that writes down what the hold asks of it, and fails what a row tells it to.
class RecordingFolder final : public FolderHold::Folder {
public:
    // The log tells a plain take from one that steps aside first, which is how a row proves that
    // the hold gave way to another program.
    bool take(bool stepAside, std::string* error, FolderFault* fault) override {
        note(stepAside ? "take after stepping aside" : "take");
        return answer(takeFails, "held by another program", FolderFault::Busy, error, fault);
    }
    void letGo() override { note("let go"); }
    // Not written to the log, so the expected texts say nothing about when or how often the hold
    // asks this.
    bool othersWait() override { return othersWaiting; }
    bool catchUp(std::string* error, FolderFault* fault) override {
        note("catch up");
        return answer(catchUpFails, "damaged", FolderFault::Unusable, error, fault);
    }
    // The two texts separate the save of a leave, where a moved clock counts, from the save made
    // before a blocking call, where a clock that moved alone waits.
    bool save(bool clockCounts, std::string* error, FolderFault* fault) override {
        note(clockCounts ? "save" : "save (a clock that moved alone waits)");
        return answer(saveFails, "cannot write", FolderFault::None, error, fault);
    }
    void forget() override { note("forget"); }

    // Returns a copy under the lock, because the fork row polls the log from one thread while
    // another thread's enter is still adding to it.
    std::string log() {
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }

    // Atomic because a row sets them on its own thread while the hold may read them on another.
    std::atomic<bool> takeFails{false}, catchUpFails{false}, saveFails{false}, othersWaiting{false};

private:
    void note(const char* call) {
        std::lock_guard<std::mutex> lock(mutex_);
        log_ += (log_.empty() ? "" : ", ") + std::string(call);
    }
    // Both outputs are optional and are filled only on failure; the rows pass null for the fault
    // and compare the error text alone.
    static bool answer(bool fails, const char* why, FolderFault kind, std::string* error, FolderFault* fault) {
        if (!fails) return true;
        if (error != nullptr) *error = why;
        if (fault != nullptr) *fault = kind;
        return false;
    }
    std::mutex mutex_;
    std::string log_;
};

// What the calls of a row returned, in order: "enter", "leave: held by another program"...
struct Row {
    // Declared before the hold, which is built on a reference to it: members are constructed in
    // this order and destroyed in reverse, so the folder outlives the hold.
    RecordingFolder folder;
    FolderHold hold{folder};
    std::string results;

    // The error goes to said() by reference and is read only after enter() has returned, so the
    // text is the one this call left. On success it is ignored, and an older message does not
    // show.
    void enter() { add(said("enter", hold.enter(&error_, nullptr), error_)); }
    void leave() { add(said("leave", hold.leave(&error_, nullptr), error_)); }
    // A span of the calling thread from start to end, and what its calls returned.
    std::string span() {
        // A string of its own rather than error_, since a span can run on a second thread while
        // the row's thread is making calls too.
        std::string error;
        const std::string entered = said("enter", hold.enter(&error, nullptr), error);
        return entered + ", " + said("leave", hold.leave(&error, nullptr), error);
    }
    void spanOfAnotherThread() {
        std::string other;
        // Joined before the result is added, so the other thread's whole span is over when this
        // returns and the results string is not written by two threads at once.
        std::thread([&] { other = span(); }).join();
        add(other);
    }
    void add(const std::string& said) { results += (results.empty() ? "" : ", ") + said; }

private:
    static std::string said(const char* call, bool done, const std::string& error) {
        return std::string(call) + (done ? "" : ": " + error);
    }
    std::string error_;
};

// Long enough for a thread that does not wait to have gone on; no result depends on it.
void LetOthersRun() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// The texts in from, event and to only name the row in a failure message. The run function has to
// bring the hold into the starting state itself, and its log and results therefore include the
// steps that lead there.
struct Transition {
    const char* from;
    const char* event;
    const char* to;
    std::function<void(Row&)> run;  // from a fresh hold, through `from`, to the event and past it
    const char* asked;              // of the folder, in order
    const char* results;
};

const Transition kTransitions[] = {
    {"free", "enter", "held (1)", [](Row& r) { r.enter(); }, "take, catch up", "enter"},
    {"free", "enter, the folder held past the busy timeout", "free",
     [](Row& r) {
         r.folder.takeFails = true;
         r.enter();
         r.folder.takeFails = false;
         r.enter();  // the turn was given back
     },
     "take, take, catch up", "enter: held by another program, enter"},
    {"free", "enter, a damaged folder", "free",
     [](Row& r) {
         // The take succeeded before the catch-up failed, so the folder has to be let go again.
         // After a failed take, as in the row above, there is nothing to let go.
         r.folder.catchUpFails = true;
         r.enter();
     },
     "take, catch up, let go", "enter: damaged"},
    {"held (1)", "enter on the same thread", "held (2)",
     [](Row& r) {
         r.enter();
         r.enter();
     },
     "take, catch up", "enter, enter"},
    {"held (2)", "leave", "held (1)",
     [](Row& r) {
         // Only the first enter reaches the folder. The inner leave already saves but does not let
         // go, as the outer span still holds the folder.
         r.enter();
         r.enter();
         r.leave();
     },
     "take, catch up, save", "enter, enter, leave"},
    {"held (1)", "leave", "free",
     [](Row& r) {
         r.enter();
         r.leave();
     },
     "take, catch up, save, let go", "enter, leave"},
    {"held (1)", "leave, the save fails", "free",
     [](Row& r) {
         r.enter();
         // A failed save does not keep the folder: it is let go all the same, and the leave
         // reports the error.
         r.folder.saveFails = true;
         r.leave();
     },
     "take, catch up, save, let go", "enter, leave: cannot write"},
    {"held (1)", "leave while another program waits", "free, stepping aside at the next take",
     [](Row& r) {
         r.enter();
         // Seen by the first leave, which makes the next take step aside. It is cleared before the
         // second leave, so the third take is a plain one again: stepping aside lasts for one
         // take.
         r.folder.othersWaiting = true;
         r.leave();
         r.folder.othersWaiting = false;
         r.enter();
         r.leave();
         r.enter();
     },
     "take, catch up, save, let go, take after stepping aside, catch up, save, let go, take, catch up",
     "enter, leave, enter, leave, enter"},
    {"held (1)", "enter on another thread", "held (1); that thread's turn comes after",
     [](Row& r) {
         r.enter();
         std::string otherSaid;
         // The other thread's words go to a string of their own and are added after the join, so
         // the order of the results does not depend on scheduling.
         std::thread other([&] { otherSaid = r.span(); });
         LetOthersRun();
         r.leave();
         other.join();
         r.add(otherSaid);
     },
     "take, catch up, save, let go, take, catch up, save, let go", "enter, leave, enter, leave"},
    {"held (1)", "a blocking call", "waiting, then held (1)",
     [](Row& r) {
         r.enter();
         // The other thread enters and leaves inside the wait. This works only because the hold
         // saves and lets go first; if it kept its turn, the other thread would wait for it and
         // the join would not return.
         r.hold.blockingCall([&] { r.spanOfAnotherThread(); });
         r.leave();
     },
     "take, catch up, save (a clock that moved alone waits), let go, take, catch up, save, let go, take, "
     "catch up, save, let go",
     "enter, enter, leave, leave"},
    {"held (1)", "a blocking call whose save fails", "held (1) through the wait",
     [](Row& r) {
         r.enter();
         // Work that could not be saved must not be given up, so the hold skips letting go and
         // taking back. The final leave saves again, now with success, and so reports no error.
         r.folder.saveFails = true;
         r.hold.blockingCall([] {});
         r.folder.saveFails = false;
         r.leave();
     },
     "take, catch up, save (a clock that moved alone waits), save, let go", "enter, leave"},
    {"waiting", "the folder cannot be taken back", "lost (1), then free",
     [](Row& r) {
         r.enter();
         // Set inside the wait, after the folder was let go, so that it is the taking back that
         // fails. The hold then forgets what it had and the leave reports the failure; the next
         // enter starts afresh with a take.
         r.hold.blockingCall([&] { r.folder.takeFails = true; });
         r.folder.takeFails = false;
         r.leave();
         r.enter();
     },
     "take, catch up, save (a clock that moved alone waits), let go, take, forget, take, catch up",
     "enter, leave: held by another program, enter"},
    {"lost (1)", "a blocking call and an enter on the same thread", "lost (2), then free",
     [](Row& r) {
         r.enter();
         r.hold.blockingCall([&] { r.folder.takeFails = true; });
         r.folder.takeFails = false;
         // Once lost, the hold asks nothing more of the folder, although takes would succeed
         // again. The nested enter is still counted and returns success, and both leaves report
         // the loss.
         r.hold.blockingCall([] {});
         r.enter();
         r.leave();
         r.leave();
     },
     "take, catch up, save (a clock that moved alone waits), let go, take, forget",
     "enter, enter, leave: held by another program, leave: held by another program"},
    {"free", "close", "closed",
     [](Row& r) {
         // Closing a free hold does not touch the folder, and the refused enter afterwards does
         // not either, so the log stays empty.
         r.hold.close();
         r.enter();
     },
     "", "enter: the program is ending"},
    {"held (1)", "close on another thread", "closed once the span has left",
     [](Row& r) {
         r.enter();
         std::atomic<bool> closed{false};
         std::thread closer([&] {
             r.hold.close();
             closed = true;
         });
         LetOthersRun();
         // Adds an entry the expected results do not have, so the row fails if close() returns
         // while the span is still open.
         if (closed) r.add("closed before the leave");
         r.leave();
         closer.join();
         r.enter();
     },
     "take, catch up, save, let go", "enter, leave, enter: the program is ending"},
    {"waiting", "close on another thread", "held (1) again, then closed",
     [](Row& r) {
         r.enter();
         std::thread closer;
         r.hold.blockingCall([&] {
             // The thread is joined only after the leave. Joining it inside the wait would never
             // end, because close() waits for this span, and the span cannot leave before the wait
             // is over.
             closer = std::thread([&] { r.hold.close(); });
             LetOthersRun();
         });
         r.leave();
         closer.join();
     },
     "take, catch up, save (a clock that moved alone waits), let go, take, catch up, save, let go",
     "enter, leave"},
    {"held (1) by another thread", "fork: in the child", "free",
     [](Row& r) {
         std::mutex step;
         // Locked before the thread starts, so the holder stops between its enter and its leave
         // and is sure to hold the folder at the moment of the fork.
         std::unique_lock<std::mutex> parked(step);
         std::thread holder([&] {
             r.enter();
             std::lock_guard<std::mutex> wait(step);
             r.leave();
         });
         while (r.folder.log() != "take, catch up") std::this_thread::yield();
         // The child has only the forking thread, so the holder will never leave there and the
         // hold must count as free. The child's log is a copy that starts with the parent's "take,
         // catch up", and its own enter adds the same two calls again.
         const pid_t child = testsupport::StartProgram([&] {
             ::alarm(10);  // waiting for the parent's thread would be waiting for ever
             r.enter();
             ::_exit(r.folder.log() == "take, catch up, take, catch up" ? 0 : 1);
         });
         // Must come before the join, as the holder waits for this mutex before it leaves. What
         // the child asked of its folder stays in the child's memory and is missing from the
         // expected log.
         parked.unlock();
         holder.join();
         r.add(testsupport::EndedWell(child) ? "the child entered" : "the child did not enter");
     },
     "take, catch up, save, let go", "enter, leave, the child entered"},
};

TEST(FolderHold, EveryTransitionOfTheTable) {
    for (const Transition& t : kTransitions) {
        // A new folder and a new hold for each row, so a closed or lost hold does not reach the
        // next one.
        Row row;
        t.run(row);
        const std::string name = std::string(t.from) + " --" + t.event + "--> " + t.to;
        EXPECT_EQ(row.folder.log(), t.asked) << name;
        EXPECT_EQ(row.results, t.results) << name;
    }
}

}  // namespace
