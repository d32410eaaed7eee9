#include "app/output/print_layouts.h"

#include <algorithm>

namespace lw::print {

namespace {

constexpr WX_FORMAT At(int x, int y, int width)
{
    WX_FORMAT entry;
    entry.height = 1;
    entry.width = static_cast<std::int16_t>(width);
    entry.xCoord = static_cast<std::int16_t>(x);
    entry.yCoord = static_cast<std::int16_t>(y);
    return entry;
}

// Month check boxes, January to December.
constexpr std::array<int, 12> kMonths1095BFirst = {584, 623, 664, 703, 743, 784,
                                                   824, 864, 904, 944, 984, 1024};
constexpr std::array<int, 12> kMonths1095BContinuation = {585, 625, 664, 704, 744, 784,
                                                          824, 864, 904, 944, 984, 1024};
constexpr std::array<int, 12> kMonths1095C = {585, 625, 665, 705, 745, 786, 826, 866, 906, 946, 986, 1026};

struct RowShape {
    std::array<int, 6> x; // first, middle and last name, SSN, date of birth, all 12 months
    std::array<int, 6> width;
    int monthWidth;
    int checkDrop; // the check boxes sit this much lower than the texts
};

constexpr RowShape kRow1095BFirst = {{70, 175, 204, 310, 430, 538}, {120, 120, 120, 100, 150, 120}, 120, 2};
constexpr RowShape kRow1095BContinuation = {
    {70, 175, 204, 310, 430, 538}, {120, 120, 225, 100, 150, 120}, 120, 2};
constexpr RowShape kRow1095C = {{70, 175, 200, 310, 430, 535}, {10, 10, 10, 10, 150, 120}, 120, 4};

template <std::size_t N>
constexpr void PutRow(std::array<WX_FORMAT, N>& table, int base, int y, const RowShape& shape,
                      const std::array<int, 12>& months)
{
    for (int column = 0; column < kRowAllMonths; ++column) {
        table[base + column] = At(shape.x[column], y, shape.width[column]);
    }
    const int checks = y + shape.checkDrop;
    table[base + kRowAllMonths] = At(shape.x[kRowAllMonths], checks, shape.width[kRowAllMonths]);
    for (int month = 0; month < 12; ++month) {
        table[base + kRowJanuary + month] = At(months[month], checks, shape.monthWidth);
    }
}

constexpr std::array<WX_FORMAT, 9> k1094B = {{
    At(65, 180, 150),  // filer's name
    At(600, 180, 150), // EIN
    At(65, 230, 150),  // contact's name
    At(600, 230, 150), // contact's phone
    At(65, 275, 150),  // street
    At(490, 275, 150), // city
    At(65, 325, 120),  // state or province
    At(490, 325, 120), // country and ZIP code
    At(650, 365, 120), // total number of Forms 1095-B
}};

constexpr std::array<WX_FORMAT, 24> k1094CFirst = {{
    At(782, 70, 150),  // CORRECTED
    At(70, 167, 150),  // name
    At(645, 168, 150), // EIN
    At(70, 203, 150),  // street
    At(70, 235, 150),  // city
    At(465, 235, 150), // state
    At(645, 235, 150), // country and ZIP code
    At(70, 267, 150),  // contact
    At(645, 267, 120), // contact's phone
    At(70, 301, 75),   // designated government entity: name
    At(645, 301, 100), // EIN
    At(70, 334, 10),   // street
    At(70, 368, 10),   // city
    At(465, 368, 10),  // state
    At(645, 368, 10),  // country and ZIP code
    At(70, 400, 10),   // contact
    At(645, 400, 10),  // contact's phone
    At(935, 469, 100), // line 18
    At(1024, 496, 10), // line 19
    At(935, 548, 10),  // line 20
    At(943, 586, 10),  // line 21, Yes
    At(1013, 586, 10), // line 21, No
    At(63, 670, 10),   // line 22, box A
    At(763, 670, 10),  // line 22, box D
}};

constexpr std::array<WX_FORMAT, 65> Make1094CSecond()
{
    std::array<WX_FORMAT, 65> table{};
    for (int c = 0; c <= 12; ++c) {
        table[Part3Entry(c, 0)] = At(240, 170 + 50 * c, 120); // offer indicator Yes
        table[Part3Entry(c, 1)] = At(350, 170 + 50 * c, 10);  // offer indicator No
        table[Part3Entry(c, 2)] = At(470, 168 + 50 * c, 100); // full-time employee count
        table[Part3Entry(c, 3)] = At(640, 168 + 50 * c, 150); // total employee count
        table[Part3Entry(c, 4)] = At(800, 170 + 50 * c, 120); // aggregated group indicator
    }
    return table;
}

constexpr std::array<int, 15> kPart4Rows = {180, 214, 248, 282, 316, 350, 384, 416,
                                            450, 481, 515, 549, 583, 617, 649};

constexpr std::array<WX_FORMAT, 60> Make1094CThird()
{
    std::array<WX_FORMAT, 60> table{};
    for (int k = 1; k <= 30; ++k) {
        const bool left = k <= 15;
        const int y = kPart4Rows[(k - 1) % 15];
        table[Part4Entry(k, 0)] = At(left ? 100 : 590, y, 120);
        table[Part4Entry(k, 1)] = At(left ? 410 : 910, y, 10);
    }
    return table;
}

constexpr std::array<WX_FORMAT, 134> Make1095BFirst()
{
    std::array<WX_FORMAT, 134> table = {{
        At(783, 70, 150),  // VOID
        At(783, 103, 160), // CORRECTED
        At(73, 166, 190),  // responsible individual: first name
        At(233, 166, 190), // middle name
        At(429, 166, 190), // last name
        At(615, 166, 150), // SSN
        At(825, 166, 150), // date of birth
        At(73, 199, 150),  // street
        At(425, 199, 150), // city
        At(615, 199, 150), // state or province
        At(825, 199, 120), // country and ZIP code
        At(565, 234, 75),  // origin of the policy
        At(615, 339, 100), // not printed
        At(73, 282, 10),   // sponsoring employer: name
        At(825, 282, 10),  // EIN
        At(73, 315, 10),   // street
        At(425, 315, 10),  // city
        At(615, 315, 10),  // state
        At(825, 315, 10),  // country and ZIP code
        At(73, 367, 120),  // issuer: name
        At(615, 367, 120), // EIN
        At(825, 367, 120), // contact's phone
        At(73, 399, 120),  // street
        At(425, 399, 120), // city
        At(615, 399, 120), // state
        At(825, 399, 120), // country and ZIP code
    }};
    for (int r = 1; r <= 6; ++r) {
        PutRow(table, CoveredRowBase1095B(r), 502 + 50 * (r - 1), kRow1095BFirst, kMonths1095BFirst);
    }
    return table;
}

constexpr std::array<WX_FORMAT, 221> Make1095BContinuation()
{
    std::array<WX_FORMAT, 221> table = {{
        At(60, 100, 150),  // responsible individual: first name
        At(232, 100, 150), // middle name
        At(415, 100, 150), // last name
        At(600, 100, 150), // SSN
        At(815, 100, 150), // date of birth
    }};
    for (int r = 7; r <= 18; ++r) {
        PutRow(table, CoveredRowBase1095B(r), 202 + 50 * (r - 7), kRow1095BContinuation,
               kMonths1095BContinuation);
    }
    return table;
}

constexpr std::array<WX_FORMAT, 71> Make1095CFirst()
{
    std::array<WX_FORMAT, 71> table = {{
        At(783, 87, 155),  // VOID
        At(783, 120, 155), // CORRECTED
        At(63, 185, 150),  // employee: first name
        At(200, 185, 150), // middle initial
        At(250, 185, 150), // last name
        At(378, 185, 150), // SSN
        At(63, 217, 150),  // street
        At(63, 250, 150),  // city
        At(235, 250, 150), // state or province
        At(378, 250, 150), // country and ZIP code
        At(563, 185, 120), // employer: name
        At(878, 185, 75),  // EIN
        At(563, 217, 100), // street
        At(563, 250, 10),  // city
        At(722, 250, 10),  // state or province
        At(878, 250, 10),  // country and ZIP code
        At(878, 217, 10),  // contact's phone
        At(626, 269, 10),  // age on January 1
        At(952, 269, 10),  // plan start month
    }};
    for (int c = 0; c <= 12; ++c) {
        table[Part2Entry(c, 14)] = At(155 + 70 * c, 317, 10);
        table[Part2Entry(c, 15)] = At(155 + 70 * c, 368, 10);
        table[Part2Entry(c, 16)] = At(155 + 70 * c, 417, 120);
        table[Part2Entry(c, 17)] = At(145 + 70 * c, 465, 120);
    }
    return table;
}

constexpr std::array<WX_FORMAT, 235> Make1095CThird()
{
    std::array<WX_FORMAT, 235> table{};
    table[0] = At(959, 80, 10); // self-insured coverage
    for (int r = 1; r <= 13; ++r) {
        PutRow(table, CoveredRowBase1095C(r), 150 + 50 * (r - 1), kRow1095C, kMonths1095C);
    }
    return table;
}

constexpr auto k1094CSecond = Make1094CSecond();
constexpr auto k1094CThird = Make1094CThird();
constexpr auto k1095BFirst = Make1095BFirst();
constexpr auto k1095BContinuation = Make1095BContinuation();
constexpr auto k1095CFirst = Make1095CFirst();
constexpr auto k1095CThird = Make1095CThird();

} // namespace

std::span<const WX_FORMAT> BuiltInLayout(int page)
{
    switch (page) {
    case kLayout1094B:
        return k1094B;
    case kLayout1094CFirst:
        return k1094CFirst;
    case kLayout1094CSecond:
        return k1094CSecond;
    case kLayout1094CThird:
        return k1094CThird;
    case kLayout1095BFirst:
        return k1095BFirst;
    case kLayout1095BContinuation:
        return k1095BContinuation;
    case kLayout1095CFirst:
        return k1095CFirst;
    case kLayout1095CThird:
        return k1095CThird;
    default:
        return {};
    }
}

} // namespace lw::print

WX_FORMAT* selectFormLayout(int page, WX_FORMAT* layout)
{
    const auto table = lw::print::BuiltInLayout(page);
    std::copy(table.begin(), table.end(), layout);
    return layout;
}
