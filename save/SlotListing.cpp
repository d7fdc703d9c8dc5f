/*
 * Turns a slot's state, as ReadSlot finds it for the running game, into text for outside callers.
 */
#include "save/SlotListing.h"

#include "engine/Engine.h"
#include "save/Slots.h"

extern "C" const char* bix2_slot_listing(int32_t slot) {
    if (!currentEngine || !currentEngine->running) return "the game is not running";
    if (slot < 1 || slot > SAVE_SLOT_COUNT) return "empty";
    return SlotStateText(ReadSlot(currentEngine, slot).state);
}
