// Making an element kind's record: zero-filled, or null when memory runs out, after
// the kind's own failure text has been logged as an Error.
#pragma once
#include <new>

#include "engine/DebugLog.h"
#include "engine/Engine.h"

template <class T>
T* NewRecord(Engine* engine, const char* failure) {
    T* record = new (std::nothrow) T{};
    if (!record) Log(engine->log, Error, failure);
    return record;
}
