#include "config/holiday_sort.h"

#include <utility>

#include "common/utilities.h"
#include "config/spinner.h"

namespace orb::config {

void SortRows(ProgramState& state, int low, int high, int method) {
    if (low >= high) return;
    auto& rows = state.holiday.list_rows;
    const int k = method == kSortByDate ? kRowDate : kRowName;
    auto key = [&rows, k](int i) -> const std::string& { return rows[i][k]; };
    auto swap_rows = [&rows](int a, int b) { std::swap(rows[a], rows[b]); };

    Spinner(state);
    if (high - low == 1) {
        if (key(low) > key(high)) {
            swap_rows(low, high);
            Spinner(state);
        }
        return;
    }

    swap_rows(high, RandomInt(state.random, low, high));
    const std::string pivot = key(high);
    Spinner(state);
    int i = low;
    int j = high;
    do {
        // Each pass scans again from both ends; the swaps of earlier passes keep it short.
        i = low;
        j = high;
        Spinner(state);
        while (i < j && key(i) <= pivot) ++i;
        while (j > i && key(j) >= pivot) --j;
        if (i < j) swap_rows(i, j);
    } while (i < j);
    swap_rows(i, high);

    if (i - low < high - i) {
        SortRows(state, low, i - 1, method);
        SortRows(state, i + 1, high, method);
    } else {
        SortRows(state, i + 1, high, method);
        SortRows(state, low, i - 1, method);
    }
}

}  // namespace orb::config
