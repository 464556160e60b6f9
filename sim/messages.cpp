/*
 * Messages wait in one queue per thread until that thread dispatches them, one a call, oldest
 * first. A message whose window has a procedure goes to it; others are logged. One lock guards
 * queues, procedures and log, while the window classes have none of their own: the platform's
 * calls reach them under the device's kernel lock.
 */
#include "sim/messages.h"

#include "sim/registry.h"
#include "sim/seam_text.h"

namespace sim {

void MessageQueues::post(std::thread::id thread, const Message& message) {
    std::lock_guard<ForkFreshMutex> lock(mutex_);
    queues_[thread].push_back(message);
}

void MessageQueues::setWindowProcedure(void* window, Procedure procedure) {
    std::lock_guard<ForkFreshMutex> lock(mutex_);
    procedures_[window] = std::move(procedure);
}

bool MessageQueues::dispatchOne() {
    Message message;
    Procedure procedure;
    {
        std::lock_guard<ForkFreshMutex> lock(mutex_);
        ++peeks;
        // A thread that never had a message posted leaves no queue behind.
        auto queue = queues_.find(std::this_thread::get_id());
        if (queue == queues_.end()) return false;
        // Never empty here: post fills a queue as it makes it, and the dispatch that takes the
        // last message erases it.
        message = queue->second.front();
        queue->second.pop_front();
        if (queue->second.empty()) queues_.erase(queue);
        auto it = procedures_.find(message.window);
        // Copied, so the procedure may replace its own window's entry while it runs.
        if (message.window != nullptr && it != procedures_.end()) procedure = it->second;
        else dispatched.push_back(message);
    }
    // Outside the lock: a window procedure may call the library, which may dispatch again.
    if (procedure) procedure(message);
    return true;
}

std::size_t MessageQueues::pending(std::thread::id thread) const {
    std::lock_guard<ForkFreshMutex> lock(mutex_);
    auto it = queues_.find(thread);
    return it == queues_.end() ? 0 : it->second.size();
}

bool WindowClasses::add(const platform::WindowClass& windowClass) {
    if (refuse || windowClass.className == nullptr) return false;
    const std::u16string name = FromSeam(windowClass.className);
    // Names compare without letter case: after "Main", "MAIN" is refused.
    if (find(name) != nullptr) return false;
    classes.push_back({name, windowClass.style, windowClass.procedure, windowClass.classExtraBytes,
                       windowClass.windowExtraBytes, windowClass.instance});
    return true;
}

const RegisteredClass* WindowClasses::find(std::u16string_view name) const {
    // The result points into the vector, so a later add may leave it dangling.
    for (const auto& c : classes)
        if (FoldCase(c.name) == FoldCase(name)) return &c;
    return nullptr;
}

}  // namespace sim
