#include "platform/ui/modal_run.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>

namespace lw::ui {

namespace {
detail::ModalRunner* runner = nullptr;
ModalWatch watch = nullptr;
int depth = 0;

QElapsedTimer& LastEnd()
{
    static QElapsedTimer since;
    return since;
}
} // namespace

int ModalDepth()
{
    return depth;
}

long long SinceModalRunEnded()
{
    return LastEnd().isValid() ? LastEnd().elapsed() : -1;
}

void SetModalWatch(ModalWatch newWatch)
{
    watch = newWatch;
}

int RunModal(QDialog& window)
{
    if (watch != nullptr) {
        watch(window);
    }
    struct Deeper {
        Deeper() { ++depth; }
        ~Deeper()
        {
            --depth;
            if (depth > 0) {
                LastEnd().start();
            }
        }
    } during;
    if (runner != nullptr) {
        return runner->Run(window);
    }
    return window.exec();
}

bool SaveWindowImage(QWidget& window, const char* path)
{
    return window.grab().save(QString::fromUtf8(path), "PNG");
}

namespace detail {
void SetModalRunner(ModalRunner* newRunner)
{
    runner = newRunner;
}
ModalRunner* CurrentModalRunner()
{
    return runner;
}
} // namespace detail

} // namespace lw::ui
