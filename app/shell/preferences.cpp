/*
 * Assigns every field of another Preferences record; the built-in sizes array, which = cannot
 * assign, goes by std::copy.
 */
#include "app/shell/preferences.h"

#include <algorithm>

// The whole record is copied.
Preferences& Preferences::operator=(const Preferences& other)
{
    first = other.first;
    flag = other.flag;
    second = other.second;
    third = other.third;
    text = other.text;
    std::copy(std::begin(other.sizes), std::end(other.sizes), std::begin(sizes));
    return *this;
}
