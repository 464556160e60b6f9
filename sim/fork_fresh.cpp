#include "sim/fork_fresh.h"

#include <pthread.h>

#include <map>
#include <vector>

namespace sim {
namespace {

struct Taken {
    const void* key;
    std::function<void()> take, give;
};

struct Renewals {
    std::mutex mutex;  // held across a fork, so that the child finds the lists whole
    std::map<const void*, std::function<void()>> byKey;
    std::vector<Taken> taken;  // in the order they were made
    std::vector<const void*> parentsObjects;
};

Renewals& All();

void GiveBack() {
    for (auto lock = All().taken.rbegin(); lock != All().taken.rend(); ++lock) lock->give();
    All().mutex.unlock();
}

// Never destroyed: objects are made and unmade by the destructors of other static objects,
// in whatever order the program ends.
Renewals& All() {
    static Renewals* all = [] {
        auto* made = new Renewals;
        ::pthread_atfork(
            [] {
                All().mutex.lock();
                for (const Taken& lock : All().taken) lock.take();
            },
            [] { GiveBack(); },
            // The forking thread took those locks, and goes on in the child: it gives them back
            // there too, before the child's objects are made anew.
            [] {
                GiveBack();
                All().mutex.lock();
                for (auto& renewal : All().byKey) renewal.second();
                All().mutex.unlock();
            });
        return made;
    }();
    return *all;
}

}  // namespace

void RenewInForkedChild(const void* key, std::function<void()> renew) {
    Renewals& all = All();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byKey[key] = std::move(renew);
}

void TakeAcrossFork(const void* key, std::function<void()> take, std::function<void()> give) {
    Renewals& all = All();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.taken.push_back({key, std::move(take), std::move(give)});
}

void StopTakingAcrossFork(const void* key) {
    Renewals& all = All();
    std::lock_guard<std::mutex> lock(all.mutex);
    for (auto taken = all.taken.begin(); taken != all.taken.end(); ++taken)
        if (taken->key == key) {
            all.taken.erase(taken);
            return;
        }
}

// Only in the child, as its renewals run, under the list's lock.
void KeepParentsObject(const void* object) { All().parentsObjects.push_back(object); }

void StopRenewing(const void* key) {
    Renewals& all = All();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byKey.erase(key);
}

}  // namespace sim
