#include "sim/fork_fresh.h"

#include <pthread.h>

#include <map>
#include <vector>

namespace sim {
namespace {

struct Renewals {
    std::mutex mutex;  // held across a fork, so that the child finds the list whole
    std::map<const void*, std::function<void()>> byKey;
    std::vector<const void*> parentsObjects;
};

// Never destroyed: objects are made and unmade by the destructors of other static objects,
// in whatever order the program ends.
Renewals& All() {
    static Renewals* all = [] {
        auto* made = new Renewals;
        ::pthread_atfork([] { All().mutex.lock(); }, [] { All().mutex.unlock(); },
                         [] {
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

// Only in the child, as its renewals run, under the list's lock.
void KeepParentsObject(const void* object) { All().parentsObjects.push_back(object); }

void StopRenewing(const void* key) {
    Renewals& all = All();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byKey.erase(key);
}

}  // namespace sim
