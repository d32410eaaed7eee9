#include "library/database/long_work.h"

#include <utility>

namespace lw {

namespace {

std::function<void()>& Listener()
{
    static std::function<void()> listener;
    return listener;
}

bool ticking = false;

} // namespace

void LongWorkTick()
{
    if (ticking || !Listener()) {
        return;
    }
    struct Ticking {
        Ticking() { ticking = true; }
        ~Ticking() { ticking = false; }
    } during;
    Listener()();
}

std::function<void()> SetLongWorkListener(std::function<void()> listener)
{
    return std::exchange(Listener(), std::move(listener));
}

} // namespace lw
