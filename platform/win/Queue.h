// The thread's message queue, shared by both window backends.
#pragma once
#include <deque>

#include "platform/win/Win.h"

std::deque<WinMessage>& WIN_Queue();
