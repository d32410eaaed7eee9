// Benchmark of how soon a message of thousands of lines shows, and how soon
// its last line does: the list of forms a print passed over, an import's
// errors, an e-file's list.
//
// Build optimised in a folder of its own and run (headless is fine):
//   cmake -S . -B build/rel -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/rel -j4 --target message_box_bench
//   QT_QPA_PLATFORM=offscreen build/rel/bin/message_box_bench [lines...]
//
// For each count of lines (2,000, 20,000 and 50,000 unless given) it builds a
// text of a heading line and that many lines indented with two tabs, each
// longer than the box and holding a word longer than the box's line (a
// path), and shows it in the program's message box and in its error dialog.
// A run times DoModal from its call until the box is painted ("shown"), and
// then Ctrl+End pressed on the button that has the focus until the text's
// last line is painted ("ctrl+end"), as a clerk who wants the end of the
// list at once does.
//
// The limit is the box as the program showed a message before its lines
// indented with tabs wrapped under their own start: the same controls, the
// text in the plain text box of the layout, which lays out only the lines in
// view, and no growing to the text; its "ctrl+end" moves its cursor to the
// end. Each line reads
// "<box> <lines> shown <s> limit <s> ratio <r> ctrl+end <s> limit <s>",
// medians of five runs, each run of a box followed by one of its limit, so
// that a machine's load weighs on both alike. The goals: the message box of
// 20,000 lines shown within 2 times its limit, and Ctrl+End within 0.2 s in
// both boxes at every count.

#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "bench/bench_home.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

constexpr int kRuns = 5;
constexpr double kGoal = 2.0;
constexpr int kGoalLines = 20000;
constexpr double kEndGoal = 0.2; // seconds

QString ListText(int lines)
{
    QString text = QStringLiteral("These employees were passed over; their forms were not printed:\n\n");
    for (int n = 0; n < lines; ++n) {
        text += QStringLiteral("\t\tLastname-Doublebarrelled%1, Firstname Middlename (XXX-XX-%2): the form "
                               "could not be written to "
                               "/home/payroll/Documents/Larchwell1095/Exports/2025/"
                               "NorthwesternPrecisionManufacturingAndAssembly_1095C_%1.pdf because another "
                               "program held it open\n")
                    .arg(n)
                    .arg(n % 10000, 4, 10, QLatin1Char('0'));
    }
    text += QStringLiteral("Print them again?");
    return text;
}

// The message box of the earlier way: the controls of the general box, the
// text set in its plain text box, the box left at its layout's size.
const lw::ui::DialogTemplate kPlainBox = {
    105,
    "",
    419,
    134,
    {
        {lw::kBoxButton1, lw::ui::ControlKind::PushButton, "OK", 289, 100, 50, 14, lw::ui::style::kDefault},
        {lw::kBoxDetail, lw::ui::ControlKind::Edit, "", 79, 32, 320, 64,
         lw::ui::style::kMultiLine | lw::ui::style::kReadOnly | lw::ui::style::kVScroll |
             lw::ui::style::kBorder},
        {lw::kBoxHeading, lw::ui::ControlKind::Static, "", 79, 13, 326, 15},
        {lw::kBoxIcon, lw::ui::ControlKind::Icon, "", 15, 14, 21, 20},
        {lw::kBoxPrint, lw::ui::ControlKind::PushButton, "Print", 16, 65, 50, 14},
        {lw::kBoxCopy, lw::ui::ControlKind::PushButton, "Copy", 16, 84, 50, 14},
    },
    lw::ui::window_style::kSizing,
};

class PlainMessageBox : public lw::ui::Dialog {
public:
    PlainMessageBox() : Dialog(kPlainBox) {}
    bool OnInitDialog() override
    {
        SetControlFont(lw::kBoxHeading, lw::ui::MakeFont(QStringLiteral("Arial"), 14));
        SetText(lw::kBoxHeading, lw::messageHeading);
        SetText(lw::kBoxDetail, lw::messageDetail);
        SetCaption(lw::messageCaption);
        SetBackgroundColor(lw::kBoxDetail, Qt::white);
        return true;
    }
};

struct Times {
    double shown = 0;
    double end = 0;
};

// Runs the dialog once with a script that notes when it is painted, presses
// Ctrl+End (on the plain box: moves its cursor to the end) and notes when
// the last line is painted; false when the text box does not hold the whole
// text or its last line is not in view.
bool TimeRun(lw::ui::Dialog& dialog, int textId, const QString& text, bool plain, Times& times)
{
    bool whole = false;
    Clock::time_point start;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Window().repaint();
        times.shown = std::chrono::duration<double>(Clock::now() - start).count();
        whole = run.Text(textId) == text;
        auto* box = qobject_cast<QPlainTextEdit*>(dialog.Control(textId));
        const Clock::time_point pressed = Clock::now();
        if (!plain) {
            run.PressKey(Qt::ControlModifier | Qt::Key_End);
        } else if (box != nullptr) {
            box->moveCursor(QTextCursor::End);
        }
        run.Window().repaint();
        times.end = std::chrono::duration<double>(Clock::now() - pressed).count();
        if (box != nullptr) {
            QTextCursor last(box->document());
            last.movePosition(QTextCursor::End);
            whole = whole && box->viewport()->rect().contains(box->cursorRect(last));
        } else {
            whole = false;
        }
        run.End(lw::ui::IDCANCEL);
    });
    start = Clock::now();
    dialog.DoModal();
    return whole && script.Problems().empty();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Row {
    Times box;
    Times limit;
};

// Medians of the runs, each run of the box followed by one of the limit.
bool Measure(const std::function<bool(Times&)>& box, const std::function<bool(Times&)>& limit, Row& row)
{
    std::vector<double> shown[2];
    std::vector<double> end[2];
    for (int run = 0; run < kRuns; ++run) {
        Times times[2];
        if (!box(times[0]) || !limit(times[1])) {
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            shown[i].push_back(times[i].shown);
            end[i].push_back(times[i].end);
        }
    }
    row.box = {Median(shown[0]), Median(end[0])};
    row.limit = {Median(shown[1]), Median(end[1])};
    return true;
}

void Print(const char* name, int lines, const Row& row)
{
    std::printf("%-12s %6d shown %.4f s limit %.4f s ratio %.2f ctrl+end %.4f s limit %.4f s\n", name, lines,
                row.box.shown, row.limit.shown, row.limit.shown > 0 ? row.box.shown / row.limit.shown : 0.0,
                row.box.end, row.limit.end);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<int> counts = CountsFromArgs(argc, argv, {2000, 20000, 50000});
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string home = MakeBenchHome("lw-message-bench");
    if (home.empty()) {
        return 1;
    }
    bool whole = true;
    {
        QApplication app(argc, argv);
        PlainMessageBox plain;
        std::printf("medians of %d runs; goals: the message box of %d lines shown within %.0fx its limit, "
                    "Ctrl+End within %.1f s\n",
                    kRuns, kGoalLines, kGoal, kEndGoal);
        const QString heading = QStringLiteral("Some forms were not printed");
        const QString caption = QStringLiteral("Print");
        // The boxes timed, each with the globals its text is passed in.
        struct Box {
            const char* name;
            lw::ui::Dialog& dialog;
            int textId;
            std::function<void(const QString&)> pass;
            bool plain = false;
        };
        const auto message = [&](const QString& text) {
            lw::SetMessageBoxText(caption, heading, text, lw::kMessageInformation, 0);
        };
        const Box limitBox{"limit", plain, lw::kBoxDetail, message, true};
        const Box boxes[] = {
            {"message-box", lw::messageBox, lw::kBoxDetail, message},
            {"error-dialog", lw::errorDialog, lw::kErrorText,
             [&](const QString& text) { lw::setMessage(nullptr, caption, text, 0); }},
        };
        for (auto lines = counts.begin(); whole && lines != counts.end(); ++lines) {
            const QString text = ListText(*lines);
            const auto runOf = [&text](const Box& box) {
                return [&box, &text](Times& times) {
                    box.pass(text);
                    return TimeRun(box.dialog, box.textId, text, box.plain, times);
                };
            };
            for (const Box& box : boxes) {
                Row row;
                whole = Measure(runOf(box), runOf(limitBox), row);
                if (!whole) {
                    std::fprintf(stderr, "message_box_bench: the %s did not show the whole text or its end\n",
                                 box.name);
                    break;
                }
                Print(box.name, *lines, row);
                if (*lines == kGoalLines && &box.dialog == &lw::messageBox) {
                    std::printf("goal shown %s\n",
                                row.box.shown <= kGoal * row.limit.shown ? "met" : "missed");
                }
                std::printf("goal ctrl+end %s\n", row.box.end <= kEndGoal ? "met" : "missed");
            }
        }
    }
    std::filesystem::remove_all(home);
    return whole ? 0 : 1;
}
