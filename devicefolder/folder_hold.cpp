#include "devicefolder/folder_hold.h"

namespace devicefolder {
namespace {

bool Refused(std::string* error, FolderFault* fault, const std::string& why, FolderFault kind) {
    if (error != nullptr) *error = why;
    if (fault != nullptr) *fault = kind;
    return false;
}

}  // namespace

bool FolderHold::takeTurn(std::unique_lock<std::mutex>& lock, bool resuming) {
    Turns& turns = *turns_;
    const uint64_t ticket = turns.nextTicket++;
    turns.changed.wait(lock, [&] { return turns.serving == ticket; });
    // A span coming back from a blocking call is inside already: the end waits for it.
    if (turns.closing && !resuming) {
        ++turns.serving;
        turns.changed.notify_all();
        return false;
    }
    turns.owner = std::this_thread::get_id();
    return true;
}

void FolderHold::giveUpTurn() {
    Turns& turns = *turns_;
    turns.owner = std::thread::id();
    turns.depth = 0;
    turns.lost.clear();
    turns.lostFault = FolderFault::None;
    ++turns.serving;
    turns.changed.notify_all();
}

bool FolderHold::takeFolder(std::string* error, FolderFault* fault) {
    Turns& turns = *turns_;
    if (!folder_.take(turns.othersWaited, error, fault)) return false;
    turns.othersWaited = false;
    if (!folder_.catchUp(error, fault)) {
        folder_.letGo();
        return false;
    }
    return true;
}

void FolderHold::letFolderGo() {
    Turns& turns = *turns_;
    turns.othersWaited = folder_.othersWait();
    folder_.letGo();
}

bool FolderHold::enter(std::string* error, FolderFault* fault) {
    Turns& turns = *turns_;
    std::unique_lock<std::mutex> lock(turns.guard);
    if (turns.owner == std::this_thread::get_id()) {
        ++turns.depth;
        ++turns.inside;
        return true;
    }
    if (!takeTurn(lock, false)) return Refused(error, fault, "the program is ending", FolderFault::Unusable);
    lock.unlock();
    // The folder is taken with the turn held but not the guard: the other threads wait for
    // their turn, and the end of the program for the spans inside, meanwhile.
    const bool taken = takeFolder(error, fault);
    lock.lock();
    if (!taken) {
        giveUpTurn();
        return false;
    }
    turns.depth = 1;
    ++turns.inside;
    return true;
}

bool FolderHold::leave(std::string* error, FolderFault* fault) {
    Turns& turns = *turns_;
    std::unique_lock<std::mutex> lock(turns.guard);
    // A forked child's thread leaving a span its parent entered: the span was the parent's.
    if (turns.owner != std::this_thread::get_id() || turns.depth == 0) return true;
    const bool outermost = --turns.depth == 0;
    lock.unlock();
    bool kept = false;
    if (!turns.lost.empty()) {
        kept = Refused(error, fault, turns.lost, turns.lostFault);
    } else {
        kept = folder_.save(true, error, fault);
    }
    if (outermost) {
        if (turns.lost.empty()) {
            letFolderGo();
        } else {
            // What the span did after it lost the folder is not the folder's.
            folder_.forget();
        }
    }
    lock.lock();
    --turns.inside;
    if (outermost) giveUpTurn();
    else if (turns.inside == 0) turns.changed.notify_all();
    return kept;
}

void FolderHold::blockingCall(const std::function<void()>& wait) {
    Turns& turns = *turns_;
    std::unique_lock<std::mutex> lock(turns.guard);
    if (turns.owner != std::this_thread::get_id()) {
        lock.unlock();
        wait();
        return;
    }
    // The span's own part of the turn, which the other spans meanwhile do not touch.
    const int depth = turns.depth;
    std::string lost = turns.lost;
    const FolderFault lostFault = turns.lostFault;
    lock.unlock();
    // A save that fails keeps the turn and the folder through the wait: the span's leave
    // tries again and says why.
    const bool givenUp = !lost.empty() || folder_.save(false, nullptr, nullptr);
    if (givenUp) {
        if (lost.empty()) letFolderGo();
        lock.lock();
        giveUpTurn();
        lock.unlock();
    }
    wait();
    if (!givenUp) return;
    lock.lock();
    takeTurn(lock, true);
    turns.depth = depth;
    lock.unlock();
    turns.lost = lost;
    turns.lostFault = lostFault;
    if (turns.lost.empty() && !takeFolder(&turns.lost, &turns.lostFault) && turns.lost.empty())
        turns.lost = "the device folder could not be taken back after a wait";
}

void FolderHold::close() {
    Turns& turns = *turns_;
    std::unique_lock<std::mutex> lock(turns.guard);
    turns.closing = true;
    const std::thread::id self = std::this_thread::get_id();
    turns.changed.wait(lock, [&] { return turns.inside == 0 || turns.owner == self; });
}

}  // namespace devicefolder
