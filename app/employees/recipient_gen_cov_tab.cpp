#include "app/employees/recipient_gen_cov_tab.h"

#include "app/employees/employee_editor_frame.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/employees/recipient_gen_messages.h"
#include "app/output/air_groups.h"

#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

// First name, middle initial, last name, SSN, date of birth, all-12 box,
// January to December; line 40 runs downwards.
const std::array<CoveredRowIds, kGenCoveredRows> kGenCoveredRowIds = {{
    {1299,
     1309,
     1300,
     1301,
     1302,
     1303,
     {1304, 1305, 1306, 1307, 1308, 1343, 1344, 1345, 1346, 1347, 1348, 1349}}, // line 23
    {1350,
     1310,
     1351,
     1352,
     1353,
     1354,
     {1355, 1356, 1357, 1358, 1359, 1360, 1362, 1363, 1364, 1365, 1366, 1367}}, // line 24
    {1368,
     1311,
     1369,
     1370,
     1371,
     1372,
     {1373, 1374, 1375, 1376, 1411, 1412, 1413, 1414, 1415, 1416, 1417, 1418}}, // line 25
    {1419,
     1312,
     1420,
     1421,
     1422,
     1423,
     {1424, 1425, 1426, 1427, 1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435}}, // line 26
    {1436,
     1313,
     1437,
     1438,
     1439,
     1440,
     {1441, 1442, 1443, 1444, 1445, 1446, 1447, 1448, 1449, 1450, 1451, 1452}}, // line 27
    {1453,
     1314,
     1454,
     1455,
     1456,
     1457,
     {1458, 1459, 1460, 1461, 1462, 1463, 1464, 1465, 1466, 1467, 1468, 1469}}, // line 28
    {1470,
     1315,
     1471,
     1472,
     1473,
     1474,
     {1475, 1476, 1477, 1478, 1479, 1480, 1481, 1482, 1483, 1484, 1485, 1486}}, // line 29
    {1487,
     1316,
     1488,
     1489,
     1490,
     1491,
     {1492, 1493, 1494, 1495, 1496, 1497, 1498, 1499, 1500, 1501, 1502, 1503}}, // line 30
    {1504,
     1317,
     1505,
     1506,
     1507,
     1508,
     {1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1519, 1520}}, // line 31
    {1521,
     1318,
     1522,
     1523,
     1524,
     1525,
     {1526, 1527, 1528, 1529, 1530, 1531, 1532, 1533, 1534, 1535, 1536, 1537}}, // line 32
    {1538,
     1319,
     1539,
     1540,
     1541,
     1542,
     {1543, 1544, 1545, 1546, 1547, 1548, 1549, 1550, 1551, 1552, 1553, 1554}}, // line 33
    {1555,
     1320,
     1556,
     1557,
     1558,
     1559,
     {1560, 1561, 1562, 1563, 1564, 1565, 1566, 1567, 1568, 1569, 1570, 1571}}, // line 34
    {1572,
     1321,
     1573,
     1574,
     1575,
     1576,
     {1577, 1578, 1579, 1580, 1581, 1582, 1583, 1584, 1585, 1586, 1587, 1588}}, // line 35
    {1589,
     1322,
     1590,
     1591,
     1592,
     1593,
     {1594, 1595, 1596, 1597, 1598, 1599, 1600, 1601, 1602, 1603, 1604, 1605}}, // line 36
    {1606,
     1323,
     1607,
     1608,
     1609,
     1610,
     {1611, 1612, 1613, 1614, 1615, 1616, 1617, 1618, 1619, 1620, 1621, 1622}}, // line 37
    {1623,
     1324,
     1624,
     1625,
     1626,
     1627,
     {1628, 1629, 1630, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638, 1639}}, // line 38
    {1640,
     1325,
     1641,
     1642,
     1643,
     1644,
     {1645, 1646, 1647, 1648, 1649, 1650, 1651, 1652, 1653, 1654, 1655, 1656}}, // line 39
    {1673,
     1326,
     1672,
     1671,
     1670,
     1669,
     {1668, 1667, 1666, 1665, 1664, 1663, 1662, 1661, 1660, 1659, 1658, 1657}}, // line 40
}};

namespace {

// The Instructions page asks for dates as YYYY/MM/DD.
constexpr CoveredRowsSetup kGenCoveredSetup = {kGenCoveredRowIds.data(), kGenCoveredRows,
                                               kGenCoveredNameBase,      kGenCoveredLastNameBase,
                                               kGenCoveredMonthsBase,    true};
static_assert(CoveredInitialByte(kGenCoveredMonthsBase, kGenCoveredRows, kGenCoveredRows) + 1 ==
              kGenCoveredIndividualByte);
static_assert(kGenCoveredIndividualByte + 1 == kGenRecipientValidityBytes);

constexpr std::array<int, kGenCoveredRows> kRowY = {28,  46,  64,  82,  100, 118, 136, 155, 173,
                                                    191, 209, 227, 245, 263, 281, 299, 317, 336};
constexpr std::array<int, 12> kMonthX = {467, 487, 507, 527, 546, 566, 586, 605, 625, 644, 664, 684};
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, kGenCoveredRows> kLineLabels = {"23.", "24.", "25.", "26.", "27.", "28.",
                                                                  "29.", "30.", "31.", "32.", "33.", "34.",
                                                                  "35.", "36.", "37.", "38.", "39.", "40."};

lw::ui::DialogTemplate BuildCoveredTemplate()
{
    std::vector<ControlTemplate> controls = {
        {kNoId, ControlKind::GroupBox, "", 23, 0, 681, 352},
        {kNoId, ControlKind::Static, "Covered Individual(s)", 41, 4, 103, 9},
        {kNoId, ControlKind::Static, "First Name", 41, 13, 103, 9},
        {kNoId, ControlKind::Static, "Middle", 147, 4, 30, 9},
        {kNoId, ControlKind::Static, "(initial)", 147, 13, 30, 9},
        {kNoId, ControlKind::Static, "Last Name", 180, 13, 99, 9},
        {kNoId, ControlKind::Static, "SSN or other TIN", 284, 13, 60, 9},
        {kNoId, ControlKind::Static, "DOB(YYYY-MM-DD)", 347, 1, 62, 9},
        {kNoId, ControlKind::Static, "(If SSN or other TIN is not available)", 347, 9, 62, 18},
        {kNoId, ControlKind::Static, "Covered all 12 Months", 412, 4, 48, 18, style::kCenter},
    };
    for (std::size_t month = 0; month < 12; ++month) {
        controls.push_back({kNoId, ControlKind::Static, kMonthNames[month], kMonthX[month] - 3, 13, 18, 9});
    }
    const auto edit = [](int id, int x, int y, int width, unsigned extra = 0) {
        return ControlTemplate{
            id, ControlKind::Edit, "", x, y, width, 14, style::kBorder | style::kHScroll | extra};
    };
    for (std::size_t row = 0; row < kGenCoveredRowIds.size(); ++row) {
        const CoveredRowIds& ids = kGenCoveredRowIds[row];
        const int y = kRowY[row];
        // Line 23's date of birth and boxes sit one unit lower.
        const int lower = row == 0 ? 1 : 0;
        controls.push_back({kNoId, ControlKind::Static, kLineLabels[row], 28, y + 2, 12, 9});
        controls.push_back(edit(ids.firstName, 41, y, 103));
        controls.push_back(edit(ids.middleInitial, 150, y, 16, style::kCenter));
        controls.push_back(edit(ids.lastName, 180, y, 99));
        controls.push_back(edit(ids.ssn, 284, y, 56));
        controls.push_back(edit(ids.dateOfBirth, 347, y + lower, 51));
        controls.push_back({ids.allMonths, ControlKind::CheckBox, "", 416, y + 2 + lower, 9, 9});
        for (std::size_t month = 0; month < 12; ++month) {
            controls.push_back(
                {ids.months[month], ControlKind::CheckBox, "", kMonthX[month], y + 2 + lower, 9, 9});
        }
    }
    return {161, "", 731, 361, std::move(controls), lw::ui::window_style::kNoCaption};
}

const lw::ui::DialogTemplate& CoveredTemplate()
{
    static const lw::ui::DialogTemplate page = BuildCoveredTemplate();
    return page;
}

} // namespace

RecipientGENCovTab::RecipientGENCovTab(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(CoveredTemplate(), frame),
      rows_(*this, kGenCoveredSetup, [this] { MarkEmployeeModified(); })
{
}

bool RecipientGENCovTab::OnInitDialog()
{
    EmployeeEditorPage::OnInitDialog();
    rows_.SetUpEdits(EditFont());
    return true;
}

bool RecipientGENCovTab::ValidateFields()
{
    rows_.CopyToRecord(currentGENEmployee, false, false);
    std::vector<unsigned char>& validity = Frame().State().fieldValidity;
    rows_.Check(validity);
    // Whether a row holds both names decides it; the month boxes do not.
    validity.at(kGenCoveredIndividualByte) =
        lw::air::HoldsCoveredIndividual(currentGENEmployee, kGenCoveredRows) ? 1 : 0;
    return true;
}

void RecipientGENCovTab::SaveToRecord()
{
    rows_.CopyToRecord(currentGENEmployee, true, true);
}

void RecipientGENCovTab::LoadFromRecord()
{
    rows_.LoadFromRecord(currentGENEmployee);
    ShowStartOfTexts();
}

void RecipientGENCovTab::ShowValidity()
{
    rows_.ShowValidity(employeeEditMode == 1);
    // No covered individual at all: line 23's names are where one goes.
    if (employeeEditMode == 1 && Frame().State().fieldValidity.at(kGenCoveredIndividualByte) == 0) {
        const CoveredRowIds& first = kGenCoveredRowIds.front();
        PaintFieldText(*this, first.firstName, true);
        PaintFieldText(*this, first.lastName, true);
    }
}

} // namespace lw
