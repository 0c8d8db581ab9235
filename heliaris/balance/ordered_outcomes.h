#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "surface_run.h"

// The hand-over between whoever computes a run's surfaces (threads of this process, or the
// processes of an MPI job) and the calling thread that takes their outcomes in the surfaces'
// order: which surface is computed next, the outcomes that wait to be taken, the stop of the run
// and the first error on a computing thread.
namespace heliaris::balance {

class OrderedOutcomes {
  public:
    // `window`: at most this many surfaces are given out beyond the last one taken, so that the
    // outcomes waiting to be taken stay few; without one, every surface may be given out.
    explicit OrderedOutcomes(std::size_t count,
                             std::size_t window = std::numeric_limits<std::size_t>::max());

    // The next surface to compute, waiting while the window is full; none when all are given
    // out or the run stops. Under a window, the thread that takes must not call it: the window
    // moves only when outcomes are taken.
    std::optional<std::size_t> next();
    void deliver(std::size_t index, SurfaceOutcome&& outcome);
    // The outcome of surface `index`, the next one to take, waiting for it up to `patience`;
    // none when it is not there by then or the run stopped.
    std::optional<SurfaceOutcome> take(std::size_t index, std::chrono::milliseconds patience);

    // Ends the run: nothing more is given out, and whoever waits wakes.
    void halt();
    bool stopped() const { return stop_.load(std::memory_order_relaxed); }
    // Ends the run with the error of a computing thread; the first error is kept.
    void fail(std::exception_ptr error);
    std::exception_ptr error() const;

    // How far the computation of surface `index` is (0 to 1), and the share of the whole run
    // done: the surfaces taken and the parts of those in work.
    void progress(std::size_t index, double share);
    double share(std::size_t taken) const;

  private:
    std::size_t count_, window_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0, taken_ = 0;
    std::vector<std::optional<SurfaceOutcome>> ready_;
    std::vector<std::atomic<double>> done_;
    std::exception_ptr error_;
};

}  // namespace heliaris::balance
