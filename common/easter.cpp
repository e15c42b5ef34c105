#include "common/easter.h"

namespace orb {

Date WesternEaster(int year) {
    int a = year % 19;  // place in the 19-year lunar cycle
    int b = year / 100;
    int c = year % 100;
    int d = b / 4;
    int e = b % 4;
    int f = (b + 8) / 25;
    int g = (b - f + 1) / 3;
    int h = (19 * a + b - d - g + 15) % 30;  // days from 21 March to the paschal full moon, nearly
    int i = c / 4;
    int k = c % 4;
    int l = (32 + 2 * e + 2 * i - h - k) % 7;  // days on to the Sunday after it
    int m = (a + 11 * h + 22 * l) / 451;
    int n = h + l - 7 * m + 114;
    return Date{year, n / 31, n % 31 + 1};
}

}  // namespace orb
