#include "surface_runner.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "ordered_outcomes.h"

namespace heliaris::balance {

namespace {

// How often the calling thread looks at the user's break while others compute.
constexpr std::chrono::milliseconds kPollPeriod{20};

// Joins the computing threads however the calling thread leaves.
class Crew {
  public:
    explicit Crew(OrderedOutcomes& shared) : shared_(shared) {}
    ~Crew() {
        shared_.halt();
        for (std::thread& t : threads_)
            t.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;
    void add(std::thread t) { threads_.push_back(std::move(t)); }
    void join() {
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }

  private:
    OrderedOutcomes& shared_;
    std::vector<std::thread> threads_;
};

}  // namespace

int coreCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

ThreadRunner::ThreadRunner(int threads) : threads_(threads < 1 ? coreCount() : threads) {}

RunEnd ThreadRunner::runHere(std::size_t count, const Compute& compute, const Take& take,
                             RunContext& context) {
    bool broken = false;
    for (std::size_t i = 0; i < count; ++i) {
        SurfaceWatch watch;
        watch.stop = [&] {
            if (!broken && context.userBreak())
                broken = true;
            return broken;
        };
        watch.progress = [&, i](double share) {
            context.progress((static_cast<double>(i) + share) / static_cast<double>(count));
        };
        SurfaceOutcome outcome = compute(i, watch);
        if (broken || outcome.stopped)
            return RunEnd::broken;
        context.progress(static_cast<double>(i + 1) / static_cast<double>(count));
        if (!take(i, std::move(outcome)))
            return RunEnd::refused;
        if (context.userBreak())
            return RunEnd::broken;
    }
    return RunEnd::completed;
}

RunEnd ThreadRunner::run(std::size_t count, const Compute& compute, const Take& take,
                         RunContext& context) {
    if (threads_ <= 1 || count <= 1)
        return runHere(count, compute, take, context);

    // Outcomes that wait to be written are held in memory: the threads run at most a few
    // surfaces ahead of the one written next.
    OrderedOutcomes shared(count, 4 * static_cast<std::size_t>(threads_));
    RunEnd end = RunEnd::completed;
    {
        Crew crew(shared);
        const std::size_t threads =
            std::min<std::size_t>(count, static_cast<std::size_t>(threads_));
        for (std::size_t t = 0; t < threads; ++t)
            crew.add(std::thread([&] {
                try {
                    while (const std::optional<std::size_t> i = shared.next()) {
                        SurfaceWatch watch;
                        watch.stop = [&] { return shared.stopped(); };
                        watch.progress = [&, index = *i](double share) {
                            shared.progress(index, share);
                        };
                        SurfaceOutcome outcome = compute(*i, watch);
                        shared.deliver(*i, std::move(outcome));
                    }
                } catch (...) {
                    shared.fail(std::current_exception());
                }
            }));
        for (std::size_t k = 0; k < count && end == RunEnd::completed; ++k) {
            std::optional<SurfaceOutcome> outcome;
            while (!outcome) {
                outcome = shared.take(k, kPollPeriod);
                if (shared.error())
                    break;
                if (context.userBreak()) {
                    end = RunEnd::broken;
                    break;
                }
                context.progress(shared.share(k));
            }
            if (!outcome || end != RunEnd::completed)
                break;
            if (outcome->stopped) {
                end = RunEnd::broken;
                break;
            }
            context.progress(static_cast<double>(k + 1) / static_cast<double>(count));
            if (!take(k, std::move(*outcome)))
                end = RunEnd::refused;
        }
        shared.halt();
        crew.join();
    }
    if (const std::exception_ptr error = shared.error())
        std::rethrow_exception(error);
    return end;
}

}  // namespace heliaris::balance
