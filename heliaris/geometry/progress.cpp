#include "progress.h"

#include "platform/cad/api/aced.h"

namespace heliaris::geometry {

ProgressMeter::ProgressMeter(const char* title, int count)
    : count_(count), step_(count <= 100 ? 1 : count / 100) {
    acedSetStatusBarProgressMeter(title, 0, 100);
}

ProgressMeter::~ProgressMeter() {
    acedRestoreStatusBar();
}

void ProgressMeter::done(int index) {
    if (count_ <= 0 || (index + 1) % step_ != 0)
        return;
    acedSetStatusBarProgressMeterPos(static_cast<int>(100L * (index + 1) / count_));
}

}  // namespace heliaris::geometry
