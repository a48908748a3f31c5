#include "mainwindow/Windows.h"

WindowSet& windows() {
    static WindowSet set;
    return set;
}
