#include "box_grid.h"

#include <algorithm>

namespace heliaris::geometry {

namespace {

// A box larger than this many typical boxes stays out of the cells.
constexpr double kWideFactor = 16.0;
// The grid has at most this many cells, and at least 1/256 of its extent per cell.
constexpr int kMaxCells = 1 << 16;
constexpr double kMaxCellsAcross = 256.0;

double sizeOf(const BoxGrid::Box& b) {
    return std::max(b.hx - b.lx, b.hy - b.ly);
}

}  // namespace

int BoxGrid::column(double x) const {
    return std::clamp(static_cast<int>((x - lx_) / cell_), 0, columns_ - 1);
}

int BoxGrid::row(double y) const {
    return std::clamp(static_cast<int>((y - ly_) / cell_), 0, rows_ - 1);
}

void BoxGrid::build(const std::vector<Box>& boxes, const std::vector<double>* keys) {
    start_.clear();
    entries_.clear();
    wide_.clear();
    columns_ = rows_ = 0;
    if (boxes.empty())
        return;
    // A typical box: the median size, which a few huge boxes do not move.
    std::vector<double> sizes;
    sizes.reserve(boxes.size());
    for (const Box& b : boxes)
        sizes.push_back(sizeOf(b));
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    const double typical = std::max(*middle, 1e-9);

    std::vector<std::size_t> narrow;
    double hx = 0, hy = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (sizeOf(b) > kWideFactor * typical) {
            wide_.push_back(i);
            continue;
        }
        lx_ = narrow.empty() ? b.lx : std::min(lx_, b.lx);
        ly_ = narrow.empty() ? b.ly : std::min(ly_, b.ly);
        hx = narrow.empty() ? b.hx : std::max(hx, b.hx);
        hy = narrow.empty() ? b.hy : std::max(hy, b.hy);
        narrow.push_back(i);
    }
    if (narrow.empty())
        return;
    const double extent = std::max({hx - lx_, hy - ly_, 1e-9});
    cell_ = std::max(typical, extent / kMaxCellsAcross);
    columns_ = std::min(static_cast<int>((hx - lx_) / cell_) + 1, kMaxCells);
    rows_ = std::min(static_cast<int>((hy - ly_) / cell_) + 1, kMaxCells / columns_ + 1);
    cell_ = std::max({cell_, (hx - lx_) / columns_, (hy - ly_) / rows_}) * (1.0 + 1e-12);

    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    start_.assign(cells + 1, 0);
    for (const std::size_t i : narrow) {
        const Box& b = boxes[i];
        for (int r = row(b.ly); r <= row(b.hy); ++r)
            for (int c = column(b.lx); c <= column(b.hx); ++c)
                ++start_[static_cast<std::size_t>(r) * columns_ + c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        start_[c + 1] += start_[c];
    entries_.resize(start_[cells]);
    std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
    for (const std::size_t i : narrow) {
        const Box& b = boxes[i];
        for (int r = row(b.ly); r <= row(b.hy); ++r)
            for (int c = column(b.lx); c <= column(b.hx); ++c)
                entries_[fill[static_cast<std::size_t>(r) * columns_ + c]++] = i;
    }
    if (keys) {
        const auto byKey = [keys](std::size_t a, std::size_t b) {
            return (*keys)[a] < (*keys)[b] || ((*keys)[a] == (*keys)[b] && a < b);
        };
        for (std::size_t c = 0; c < cells; ++c)
            std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(start_[c]),
                      entries_.begin() + static_cast<std::ptrdiff_t>(start_[c + 1]), byKey);
    }
}

}  // namespace heliaris::geometry
