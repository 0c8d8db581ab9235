#pragma once

#include <cstddef>
#include <vector>

// Axis-parallel boxes of a plane sorted into a regular grid: a query names the boxes listed in
// the cells a box crosses instead of testing every box. The cells are about as large as a
// typical box; a box much larger than that (a ground plate under a whole district) is kept
// out of the cells and named by every query, so that it neither coarsens the grid nor fills it.
namespace heliaris::geometry {

class BoxGrid {
  public:
    struct Box {
        double lx = 0, ly = 0, hx = 0, hy = 0;
    };

    BoxGrid() = default;
    explicit BoxGrid(const std::vector<Box>& boxes) { build(boxes); }
    // With `keys` (one per box), every cell lists its boxes in ascending order of their keys
    // (see cells); without, in ascending order of their indices.
    void build(const std::vector<Box>& boxes, const std::vector<double>* keys = nullptr);

    bool empty() const { return start_.empty() && wide_.empty(); }
    // False when every box is wide (or there is none).
    bool hasCells() const { return !start_.empty(); }
    // The cells' area; a box outside it lies in no cell (only wide boxes may reach beyond).
    double lowX() const { return lx_; }
    double lowY() const { return ly_; }
    double highX() const { return lx_ + cell_ * columns_; }
    double highY() const { return ly_ + cell_ * rows_; }
    double cell() const { return cell_; }

    // The boxes kept out of the cells, ascending; every query has to look at them itself.
    const std::vector<std::size_t>& wide() const { return wide_; }

    // Calls `visit(index)` for every box listed in a cell that [lx, hx] × [ly, hy] crosses; a
    // box may be named more than once, and boxes that do not meet the query may be named too.
    // Wide boxes are not named.
    template <class Visit>
    void query(double lx, double ly, double hx, double hy, Visit&& visit) const {
        cells(lx, ly, hx, hy, [&](const std::size_t* begin, const std::size_t* end) {
            for (const std::size_t* e = begin; e != end; ++e)
                visit(*e);
        });
    }

    // Calls `visit(begin, end)` with the list of boxes of every cell that [lx, hx] × [ly, hy]
    // crosses (in the order build gave them), so that a caller can search a cell by its keys.
    template <class Visit>
    void cells(double lx, double ly, double hx, double hy, Visit&& visit) const {
        if (start_.empty() || hx < lx_ || hy < ly_ || lx > highX() || ly > highY())
            return;
        const int c0 = column(lx), c1 = column(hx), r0 = row(ly), r1 = row(hy);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
                visit(entries_.data() + start_[cell], entries_.data() + start_[cell + 1]);
            }
    }

  private:
    int column(double x) const;
    int row(double y) const;

    double lx_ = 0, ly_ = 0, cell_ = 1.0;
    int columns_ = 0, rows_ = 0;
    std::vector<std::size_t> start_;  // per cell (and one past the last): into entries_
    std::vector<std::size_t> entries_;
    std::vector<std::size_t> wide_;  // boxes kept out of the cells
};

}  // namespace heliaris::geometry
