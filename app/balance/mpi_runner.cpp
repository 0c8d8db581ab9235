#include "mpi_runner.h"

#include <mpi.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "heliaris/balance/ordered_outcomes.h"
#include "heliaris/balance/outcome_wire.h"

namespace batch {

namespace {

using heliaris::balance::RunEnd;
using heliaris::balance::SurfaceOutcome;
using heliaris::balance::SurfaceWatch;

constexpr int kTagWork = 1;    // rank 0 to a worker: the index of a surface, or kStop
constexpr int kTagResult = 2;  // a worker to rank 0: an encoded outcome
constexpr std::int64_t kStop = -1;

void sendWork(int rank, std::int64_t index) {
    MPI_Send(&index, 1, MPI_INT64_T, rank, kTagWork, MPI_COMM_WORLD);
}

std::string receiveResult(int source, MPI_Status& status) {
    int size = 0;
    MPI_Probe(source, kTagResult, MPI_COMM_WORLD, &status);
    MPI_Get_count(&status, MPI_BYTE, &size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    MPI_Recv(bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, kTagResult, MPI_COMM_WORLD,
             MPI_STATUS_IGNORE);
    return bytes;
}

}  // namespace

MpiRunner::MpiRunner(int ranks) : ranks_(ranks), released_(static_cast<std::size_t>(ranks)) {}

void MpiRunner::release() {
    for (int r = 1; r < ranks_; ++r)
        if (!released_[static_cast<std::size_t>(r)]) {
            sendWork(r, kStop);
            released_[static_cast<std::size_t>(r)] = true;
        }
}

RunEnd MpiRunner::run(std::size_t count, const Compute& compute, const Take& take,
                      heliaris::balance::RunContext& context) {
    // No window: this thread both hands out the work and takes the outcomes, so it must never
    // wait for the window to move. The outcomes that wait behind a slow surface are therefore
    // not bounded; every rank computes one surface at a time.
    heliaris::balance::OrderedOutcomes shared(count);

    // Rank 0 computes too, on a thread of its own; only this thread talks to the other ranks.
    std::thread local([&] {
        try {
            SurfaceWatch watch;
            watch.stop = [&] { return shared.stopped(); };
            while (const std::optional<std::size_t> i = shared.next())
                shared.deliver(*i, compute(*i, watch));
        } catch (...) {
            shared.fail(std::current_exception());
        }
    });

    std::vector<bool> busy(static_cast<std::size_t>(ranks_));
    const auto feed = [&](int rank) {
        if (const std::optional<std::size_t> i = shared.next()) {
            sendWork(rank, static_cast<std::int64_t>(*i));
            busy[static_cast<std::size_t>(rank)] = true;
        } else {
            sendWork(rank, kStop);
            busy[static_cast<std::size_t>(rank)] = false;
            released_[static_cast<std::size_t>(rank)] = true;
        }
    };
    for (int r = 1; r < ranks_; ++r)
        if (!released_[static_cast<std::size_t>(r)])
            feed(r);

    RunEnd end = RunEnd::completed;
    std::string wireError;
    std::size_t taken = 0;
    while (taken < count && end == RunEnd::completed && !shared.stopped()) {
        // Outcomes of the other ranks, and new work for them.
        for (int flag = 1; flag;) {
            MPI_Status status;
            MPI_Iprobe(MPI_ANY_SOURCE, kTagResult, MPI_COMM_WORLD, &flag, &status);
            if (!flag)
                break;
            const std::string bytes = receiveResult(status.MPI_SOURCE, status);
            std::optional<heliaris::balance::DecodedOutcome> d =
                heliaris::balance::decodeOutcome(bytes);
            busy[static_cast<std::size_t>(status.MPI_SOURCE)] = false;
            if (!d || d->index >= count) {
                wireError = "Rang " + std::to_string(status.MPI_SOURCE) +
                            " lieferte ein unlesbares Ergebnis.";
                shared.halt();
                break;
            }
            shared.deliver(d->index, std::move(d->outcome));
            feed(status.MPI_SOURCE);
        }
        // The next outcome in order, if it is there (or comes within a moment).
        if (std::optional<SurfaceOutcome> outcome =
                shared.take(taken, std::chrono::milliseconds(1))) {
            if (outcome->stopped)
                end = RunEnd::broken;
            else if (!take(taken, std::move(*outcome)))
                end = RunEnd::refused;
            ++taken;
            context.progress(static_cast<double>(taken) / static_cast<double>(count));
        }
        if (end == RunEnd::completed && context.userBreak())
            end = RunEnd::broken;
    }
    shared.halt();
    local.join();
    // Ranks still at work finish their surface; then they are told to stop.
    for (int r = 1; r < ranks_; ++r)
        if (busy[static_cast<std::size_t>(r)]) {
            MPI_Status status;
            receiveResult(r, status);
            sendWork(r, kStop);
            released_[static_cast<std::size_t>(r)] = true;
        }
    if (const std::exception_ptr error = shared.error())
        std::rethrow_exception(error);
    if (!wireError.empty())
        throw std::runtime_error(wireError);
    return end;
}

void serveSurfaces(const heliaris::balance::BalanceJob& job) {
    for (;;) {
        std::int64_t index = kStop;
        MPI_Recv(&index, 1, MPI_INT64_T, 0, kTagWork, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        if (index < 0)
            return;
        if (static_cast<std::size_t>(index) >= job.surfaces.size()) {
            // The drawings of the ranks differ: nothing this rank computes can be trusted.
            MPI_Abort(MPI_COMM_WORLD, 3);
            return;
        }
        const std::size_t i = static_cast<std::size_t>(index);
        const SurfaceOutcome outcome =
            heliaris::balance::computeSurface(job.inputs, job.surfaces[i]);
        const std::string bytes = heliaris::balance::encodeOutcome(i, outcome);
        MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, 0, kTagResult,
                 MPI_COMM_WORLD);
    }
}

}  // namespace batch
