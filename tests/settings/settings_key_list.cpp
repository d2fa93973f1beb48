// Prints every key that the exit save and the options save write, one a line.
#include "settings/options_table.h"
#include "settings/window_keys.h"

#include <cstdio>

int main() {
    for (const WindowKeyRow& row : WindowKeyRows())
        std::printf("%s\n", row.key.data());
    for (const OptionRow& row : OptionRows()) {
        if (row.stored)
            std::printf("%s\n", row.key.data());
    }
    return 0;
}
