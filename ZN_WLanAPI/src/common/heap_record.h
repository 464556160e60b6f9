// A large working record of one call on the heap instead of the stack: a Windows CE thread has
// 64 KB of stack, and a frame over one 4 KB page defeats the kernel's structured exception
// handling. Zero-filled when made, freed when the scope ends; a call whose record could not be
// had fails before it changes anything.
#pragma once

#include <cstring>

#include "platform/platform.h"

namespace znwlan {

template <class Record>
class HeapRecord {
public:
    HeapRecord() : record_(static_cast<Record*>(platform::MemoryAllocate(sizeof(Record)))) {
        if (record_ != NULL) std::memset(record_, 0, sizeof(Record));
    }
    ~HeapRecord() { platform::MemoryFree(record_); }
    // False: the heap had no room; the record must not be used.
    bool allocated() const { return record_ != NULL; }
    Record& operator*() const { return *record_; }
    Record* operator->() const { return record_; }

private:
    HeapRecord(const HeapRecord&);
    HeapRecord& operator=(const HeapRecord&);

    Record* record_;
};

}  // namespace znwlan
