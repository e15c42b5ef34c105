/*
 * Sorts a range of rows in place by recursive quicksort, swapping whole rows so that their columns
 * stay together. Each call draws a random pivot, parks it at the high end, partitions the rest,
 * puts the pivot between the two parts and sorts both.
 */
#include "config/holiday_sort.h"

#include <utility>

namespace orb::config {

void SortRows(std::vector<ListRow>& rows, int low, int high, int method, RandomSequence& random,
              const std::function<void()>& on_step) {
    if (low >= high) return;
    // Plain text order is calendar order only while month and day have two digits: "07/04" sorts
    // before "12/25".
    const int k = method == kSortByDate ? kRowDate : kRowName;
    auto key = [&rows, k](int i) -> const std::string& { return rows[i][k]; };
    auto swap_rows = [&rows](int a, int b) { std::swap(rows[a], rows[b]); };
    auto step = [&on_step] {
        if (on_step) on_step();
    };

    step();
    if (high - low == 1) {
        if (key(low) > key(high)) {
            swap_rows(low, high);
            step();
        }
        return;
    }

    swap_rows(high, RandomInt(random, low, high));
    const std::string pivot = key(high);
    step();
    int i = low;
    int j = high;
    do {
        // Each pass scans again from both ends; the swaps of earlier passes keep it short.
        i = low;
        j = high;
        step();
        while (i < j && key(i) <= pivot) ++i;
        while (j > i && key(j) >= pivot) --j;
        if (i < j) swap_rows(i, j);
    } while (i < j);
    // Here i equals j, on a row greater than the pivot or on high itself. Keys 3, 1, 2 with pivot
    // 2 become 1, 3, 2 in the loop and 1, 2, 3 here.
    swap_rows(i, high);

    if (i - low < high - i) {
        SortRows(rows, low, i - 1, method, random, on_step);
        SortRows(rows, i + 1, high, method, random, on_step);
    } else {
        SortRows(rows, i + 1, high, method, random, on_step);
        SortRows(rows, low, i - 1, method, random, on_step);
    }
}

}  // namespace orb::config
