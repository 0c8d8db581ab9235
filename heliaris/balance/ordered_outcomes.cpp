#include "ordered_outcomes.h"

namespace heliaris::balance {

OrderedOutcomes::OrderedOutcomes(std::size_t count, std::size_t window)
    : count_(count), window_(window), ready_(count), done_(count) {
    for (auto& d : done_)
        d.store(0.0, std::memory_order_relaxed);
}

std::optional<std::size_t> OrderedOutcomes::next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock,
                  [&] { return stop_.load() || next_ >= count_ || next_ - taken_ < window_; });
    if (stop_.load() || next_ >= count_)
        return std::nullopt;
    return next_++;
}

void OrderedOutcomes::deliver(std::size_t index, SurfaceOutcome&& outcome) {
    {
        std::lock_guard lock(mutex_);
        ready_[index] = std::move(outcome);
    }
    changed_.notify_all();
}

std::optional<SurfaceOutcome> OrderedOutcomes::take(std::size_t index,
                                                    std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, patience, [&] { return ready_[index].has_value() || stop_.load(); });
    if (!ready_[index])
        return std::nullopt;
    std::optional<SurfaceOutcome> out = std::move(ready_[index]);
    ready_[index].reset();
    taken_ = index + 1;
    lock.unlock();
    changed_.notify_all();  // the window moved on
    return out;
}

void OrderedOutcomes::halt() {
    {
        std::lock_guard lock(mutex_);
        stop_.store(true);
    }
    changed_.notify_all();
}

void OrderedOutcomes::fail(std::exception_ptr error) {
    {
        std::lock_guard lock(mutex_);
        if (!error_)
            error_ = error;
        stop_.store(true);
    }
    changed_.notify_all();
}

std::exception_ptr OrderedOutcomes::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void OrderedOutcomes::progress(std::size_t index, double share) {
    done_[index].store(share, std::memory_order_relaxed);
}

double OrderedOutcomes::share(std::size_t taken) const {
    double sum = static_cast<double>(taken);
    for (std::size_t i = taken; i < count_; ++i)
        sum += done_[i].load(std::memory_order_relaxed);
    return sum / static_cast<double>(count_);
}

}  // namespace heliaris::balance
