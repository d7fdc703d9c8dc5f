// What the null window backend lets a test see and drive.
#pragma once
#include <string>
#include <vector>

struct RecordedMessageBox {
    std::string text;
    std::string caption;
    int icon;
};

// Every message box shown since the last clear, oldest first.
std::vector<RecordedMessageBox>& WIN_NullMessageBoxes();
