#include <windows.h>

#include "platform/System.h"

void FormatSessionTime(char date[81], char clock[81]) {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    if (!GetDateFormatA(LOCALE_USER_DEFAULT, 0, &utc, "dddd',' MMMM dd yyyy", date, 81)) date[0] = 0;
    if (!GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &utc, "HH':'mm", clock, 81)) clock[0] = 0;
}
