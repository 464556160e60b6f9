// What a forked child must not take over from its parent: the locks and waits of the
// parent's other threads. Only the forking thread goes on in the child, so a lock another
// thread held as the process forked would stay held there for ever, and a condition a thread
// waited on would wait for nobody. Such objects are made anew in the child, before fork
// returns there: free, with nobody waiting. The parent's own are left alone: the child never
// touches what a thread of the parent was using.
//
// A Python worker process, a test's child, a daemon that forks: the library may be loaded in
// any of them, with threads inside it as it forks.
#pragma once

#include <functional>
#include <mutex>

namespace sim {

// Runs renew in the child of every fork, alone, until the registration goes (at most once
// per key). Each renewal makes only its own object anew: it must not wait for anything.
void RenewInForkedChild(const void* key, std::function<void()> renew);
void StopRenewing(const void* key);
// Keeps what a child left of its parent's (never used again, never destroyed) for the life
// of the child, so that it is not taken for memory lost.
void KeepParentsObject(const void* object);

// A lock that threads hold only for one step (the device's kernel): a fork takes it first, in
// the order the locks were made, so that the child finds whole what it guards, and gives it
// back in the parent after. It must not be held while waiting for anything else.
void TakeAcrossFork(const void* key, std::function<void()> take, std::function<void()> give);
void StopTakingAcrossFork(const void* key);

// An object of T that a forked child has afresh (T made anew); the parent's is left as it
// was, unused by the child. What the parent's other threads held of it is gone with them.
template <class T>
class ForkFresh {
public:
    ForkFresh() : object_(new T()) {
        // The object the child leaves behind was the parent's: a thread of the parent may be
        // inside it, so it is neither destroyed nor used here again.
        RenewInForkedChild(this, [this] {
            KeepParentsObject(object_);
            object_ = new T();
        });
    }
    ~ForkFresh() {
        StopRenewing(this);
        delete object_;
    }
    ForkFresh(const ForkFresh&) = delete;
    ForkFresh& operator=(const ForkFresh&) = delete;

    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }

private:
    T* object_;
};

// A mutex that a forked child has free, whoever held it in the parent. OneStep: a mutex held
// only for one step, which a fork takes first (TakeAcrossFork).
class ForkFreshMutex {
public:
    enum Kind { Any, OneStep };
    explicit ForkFreshMutex(Kind kind = Any) {
        if (kind == OneStep) TakeAcrossFork(this, [this] { lock(); }, [this] { unlock(); });
    }
    ~ForkFreshMutex() { StopTakingAcrossFork(this); }
    ForkFreshMutex(const ForkFreshMutex&) = delete;
    ForkFreshMutex& operator=(const ForkFreshMutex&) = delete;

    void lock() { mutex_->lock(); }
    void unlock() { mutex_->unlock(); }
    bool try_lock() { return mutex_->try_lock(); }

private:
    ForkFresh<std::mutex> mutex_;
};

}  // namespace sim
