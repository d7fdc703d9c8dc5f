// What the load screen would list a slot as, for a caller outside the game's code (the
// browser's page, which brings a player's file into a slot and keeps it only if ready).
#pragma once
#include <cstdint>

// "" when the slot's file would be listed as ready for the running game, else the
// reason in the player's words ("empty", "damaged", "newer version", "other game",
// "the game is not running").
extern "C" const char* bix2_slot_listing(int32_t slot);
