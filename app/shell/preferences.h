#pragma once
// A small settings record the program carries but never creates, copies or
// reads; its fields keep their constructor's defaults.

#include <array>

class Preferences {
public:
    Preferences() = default;
    Preferences(const Preferences&) = default;
    Preferences& operator=(const Preferences& other);
    ~Preferences() {}

    int first = 1;
    bool flag = false;
    int second = 0;
    int third = 10;
    std::array<char, 128> text{};
    int sizes[6] = {155, 100, 75, 155, 0, 90};
};
