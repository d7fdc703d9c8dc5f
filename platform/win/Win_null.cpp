#include <cstdio>

#include "platform/win/Win.h"
#include "platform/win/WinNull.h"

std::vector<RecordedMessageBox>& WIN_NullMessageBoxes() {
    static std::vector<RecordedMessageBox> boxes;
    return boxes;
}

void WIN_MessageBox(WindowHandle, const char* text, const char* caption, int32_t icon) {
    WIN_NullMessageBoxes().push_back({text, caption, icon});
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
