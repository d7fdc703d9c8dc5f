#include <clocale>
#include <ctime>
#include <locale.h>

#include "platform/System.h"

void FormatSessionTime(char date[81], char clock[81]) {
    locale_t loc = newlocale(LC_TIME_MASK, "", locale_t(0));
    if (!loc) loc = newlocale(LC_TIME_MASK, "C", locale_t(0));
    const time_t now = std::time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    if (!strftime_l(date, 81, "%A, %B %d %Y", &utc, loc)) date[0] = 0;
    if (!strftime_l(clock, 81, "%H:%M", &utc, loc)) clock[0] = 0;
    freelocale(loc);
}
