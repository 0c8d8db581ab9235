#include "render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cad::view {

namespace {

constexpr const char* kFont = "DejaVu Sans";
constexpr double kCapHeight = 0.73;     // cap height of the font per unit of its size
constexpr double kLineSpacing = 1.667;  // baseline to baseline, in text heights

std::size_t codePoints(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::vector<std::string_view> linesOf(const std::string& text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.data() + start,
                           (end == std::string::npos ? text.size() : end) - start);
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// Corners of the box a label is likely to take (text widths estimated), for fitting the view.
template <class F>
void forLabelCorners(const Label& l, F&& f) {
    const std::vector<std::string_view> lines = linesOf(l.text);
    std::size_t longest = 0;
    for (std::string_view s : lines)
        longest = std::max(longest, codePoints(s));
    const double w = 0.65 * l.height * static_cast<double>(longest);
    const double h = l.height * (1.0 + kLineSpacing * static_cast<double>(lines.size() - 1));
    const int col = (l.attachment - 1) % 3, row = (l.attachment - 1) / 3;
    const double a0 = -w * col / 2.0;
    const double b0 = row == 0 ? -h : row == 1 ? -h / 2.0 : 0.0;
    for (double a : {a0, a0 + w})
        for (double b : {b0, b0 + h})
            f(l.origin + l.xAxis * a + l.yAxis * b);
}

template <class F>
void forEveryPoint(const Scene& scene, F&& f) {
    for (const Fill& fill : scene.fills)
        for (const auto& loop : fill.loops)
            for (const AcGePoint3d& p : loop)
                f(p);
    for (const Stroke& s : scene.strokes)
        for (const AcGePoint3d& p : s.points)
            f(p);
    for (const Label& l : scene.labels)
        forLabelCorners(l, f);
}

void setColour(cairo_t* cr, const Rgb& c, double factor = 1.0) {
    cairo_set_source_rgb(cr, c.r * factor / 255.0, c.g * factor / 255.0, c.b * factor / 255.0);
}

// One thing to draw, with the key that orders it: its farthest depth (rounded to the drawing's
// precision, so that what lies in one plane compares equal), then its kind, then its place in
// the drawing.
struct Item {
    std::int64_t far;
    std::uint8_t kind;  // 0 face, 1 region, 2 hatch, 3 line, 4 text
    std::uint32_t index;
    friend bool operator<(const Item& a, const Item& b) {
        if (a.far != b.far)
            return a.far < b.far;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.index < b.index;
    }
};

class Painter {
  public:
    Painter(cairo_t* cr, const Scene& scene, const ViewOptions& options, const ViewFrame& frame,
            const Placement& place, bool sampled)
        : cr_(cr),
          scene_(scene),
          options_(options),
          frame_(frame),
          place_(place),
          sampled_(sampled) {}

    void run() {
        double lo = std::numeric_limits<double>::max(), hi = -lo;
        forEveryPoint(scene_, [&](const AcGePoint3d& p) {
            const double d = frame_.depth(p);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        });
        if (lo > hi)
            return;
        const double span = std::max({hi - lo, 1.0 / place_.scale(), 1e-9});
        quantum_ = span * 1e-9;
        origin_ = lo;

        std::vector<Item> items;
        items.reserve(scene_.fills.size() + scene_.strokes.size() + scene_.labels.size());
        for (std::uint32_t i = 0; i < scene_.fills.size(); ++i) {
            const Fill& f = scene_.fills[i];
            double far = std::numeric_limits<double>::max();
            for (const AcGePoint3d& p : f.loops.front())
                far = std::min(far, frame_.depth(p));
            items.push_back({key(far), static_cast<std::uint8_t>(f.kind), i});
        }
        for (std::uint32_t i = 0; i < scene_.strokes.size(); ++i) {
            double far = std::numeric_limits<double>::max();
            for (const AcGePoint3d& p : scene_.strokes[i].points)
                far = std::min(far, frame_.depth(p));
            items.push_back({key(far), 3, i});
        }
        for (std::uint32_t i = 0; i < scene_.labels.size(); ++i)
            items.push_back({key(frame_.depth(scene_.labels[i].origin)), 4, i});
        std::sort(items.begin(), items.end());

        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        for (const Item& item : items) {
            if (item.kind < 3)
                drawFill(scene_.fills[item.index]);
            else if (item.kind == 3)
                drawStroke(scene_.strokes[item.index]);
            else
                drawLabel(scene_.labels[item.index]);
        }
    }

  private:
    std::int64_t key(double depth) const {
        return static_cast<std::int64_t>(std::floor((depth - origin_) / quantum_));
    }

    void moveTo(const AcGePoint3d& p) {
        const AcGePoint2d c = place_.toCanvas(p);
        cairo_move_to(cr_, c.x, c.y);
    }
    void lineTo(const AcGePoint3d& p) {
        const AcGePoint2d c = place_.toCanvas(p);
        cairo_line_to(cr_, c.x, c.y);
    }

    void outline(const Fill& f) {
        for (const auto& loop : f.loops) {
            moveTo(loop.front());
            for (std::size_t i = 1; i < loop.size(); ++i)
                lineTo(loop[i]);
            cairo_close_path(cr_);
        }
    }

    void drawFill(const Fill& f) {
        cairo_new_path(cr_);
        outline(f);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        const bool solid = options_.style == Style::Shaded || f.kind == FillKind::Hatch;
        if (solid)
            setColour(cr_, f.colour,
                      options_.style == Style::Shaded ? lightFactor(f.normal, frame_) : 1.0);
        else
            setColour(cr_, options_.background);
        if (sampled_) {
            // Sampled without smoothing, neighbouring areas leave no seam between them.
            cairo_fill(cr_);
        } else {
            // A thin outline in the same colour closes the seams that smoothing leaves.
            cairo_fill_preserve(cr_);
            cairo_set_line_width(cr_, 0.6);
            cairo_stroke(cr_);
        }
        if (solid)
            return;  // shaded areas show without edges
        const auto& loop = f.loops.front();
        for (std::size_t i = 0; i < loop.size(); ++i) {
            if (f.kind == FillKind::Face && i < 32 && (f.edgeMask & (1u << i)) == 0)
                continue;
            moveTo(loop[i]);
            lineTo(loop[(i + 1) % loop.size()]);
        }
        for (std::size_t k = 1; k < f.loops.size(); ++k) {
            moveTo(f.loops[k].front());
            for (std::size_t i = 1; i < f.loops[k].size(); ++i)
                lineTo(f.loops[k][i]);
            cairo_close_path(cr_);
        }
        setColour(cr_, f.colour);
        cairo_set_line_width(cr_, 1.0);
        cairo_stroke(cr_);
    }

    void drawStroke(const Stroke& s) {
        cairo_new_path(cr_);
        moveTo(s.points.front());
        for (std::size_t i = 1; i < s.points.size(); ++i)
            lineTo(s.points[i]);
        if (s.closed)
            cairo_close_path(cr_);
        setColour(cr_, s.colour);
        cairo_set_line_width(cr_, 1.0);
        cairo_stroke(cr_);
    }

    void drawLabel(const Label& l) {
        const double s = place_.scale();
        const double xx = s * l.xAxis.dotProduct(frame_.x());
        const double xy = -s * l.yAxis.dotProduct(frame_.x());
        const double yx = -s * l.xAxis.dotProduct(frame_.y());
        const double yy = s * l.yAxis.dotProduct(frame_.y());
        if (std::fabs(xx * yy - xy * yx) < s * s * 1e-3)
            return;  // the text plane is seen edge-on
        const AcGePoint2d at = place_.toCanvas(l.origin);
        cairo_matrix_t m;
        cairo_matrix_init(&m, xx, yx, xy, yy, at.x, at.y);
        cairo_save(cr_);
        cairo_transform(cr_, &m);
        cairo_set_font_size(cr_, l.height / kCapHeight);
        setColour(cr_, l.colour);
        const std::vector<std::string_view> lines = linesOf(l.text);
        const double step = l.height * kLineSpacing;
        const double block = l.height + step * static_cast<double>(lines.size() - 1);
        const int col = (l.attachment - 1) % 3, row = (l.attachment - 1) / 3;
        // Baseline of the first line, measured upwards from the attachment point.
        const double first = row == 0   ? -l.height
                             : row == 1 ? block / 2.0 - l.height
                                        : block - l.height;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string line(lines[k]);
            cairo_text_extents_t ext;
            cairo_text_extents(cr_, line.c_str(), &ext);
            const double a = -ext.x_advance * col / 2.0;
            const double b = first - step * static_cast<double>(k);
            cairo_move_to(cr_, a, -b);
            cairo_show_text(cr_, line.c_str());
        }
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    const Scene& scene_;
    const ViewOptions& options_;
    const ViewFrame& frame_;
    const Placement& place_;
    bool sampled_;
    double quantum_ = 1.0;
    double origin_ = 0.0;
};

}  // namespace

Placement::Placement(const Scene& scene, const ViewFrame& frame, double width, double height)
    : frame_(frame) {
    double umin = std::numeric_limits<double>::max(), umax = -umin, vmin = umin, vmax = -umin;
    forEveryPoint(scene, [&](const AcGePoint3d& p) {
        const double u = frame.u(p), v = frame.v(p);
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    });
    if (umin > umax) {
        umin = vmin = -1.0;
        umax = vmax = 1.0;
    }
    const double margin = 0.04 * std::min(width, height);
    const double du = std::max(umax - umin, 1e-9), dv = std::max(vmax - vmin, 1e-9);
    scale_ = std::min((width - 2 * margin) / du, (height - 2 * margin) / dv);
    if (!(scale_ > 0.0) || !std::isfinite(scale_))
        scale_ = 1.0;
    u0_ = (umin + umax) / 2.0 - width / 2.0 / scale_;
    v0_ = (vmin + vmax) / 2.0 + height / 2.0 / scale_;
}

AcGePoint2d Placement::toCanvas(const AcGePoint3d& p) const {
    return {(frame_.u(p) - u0_) * scale_, (v0_ - frame_.v(p)) * scale_};
}

double lightFactor(const AcGeVector3d& normal, const ViewFrame& frame) {
    // Light from over the viewer's left shoulder; both sides of an area are lit alike.
    const AcGeVector3d light = (frame.z() - frame.x() * 0.25 + frame.y() * 0.35).normal();
    return std::min(1.0, 0.5 + 0.6 * std::fabs(normal.dotProduct(light)));
}

void drawScene(cairo_t* cr, const Scene& scene, const ViewOptions& options, double width,
               double height) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    setColour(cr, options.background);
    cairo_fill(cr);
    const ViewFrame frame(options.direction);
    const Placement place(scene, frame, width, height);
    Painter(cr, scene, options, frame, place, false).run();
    cairo_restore(cr);
}

void drawSceneSampled(cairo_t* cr, const Scene& scene, const ViewOptions& options, int width,
                      int height) {
    // Two samples per pixel along each axis, unless the sampled picture would be too large;
    // then the picture is drawn directly, smoothed.
    constexpr double kMaxSampledPixels = 80e6;
    if (4.0 * width * height > kMaxSampledPixels) {
        drawScene(cr, scene, options, width, height);
        return;
    }
    constexpr int k = 2;
    cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * k, height * k);
    cairo_t* bc = cairo_create(big);
    cairo_set_antialias(bc, CAIRO_ANTIALIAS_NONE);
    cairo_scale(bc, k, k);
    cairo_rectangle(bc, 0, 0, width, height);
    setColour(bc, options.background);
    cairo_fill(bc);
    const ViewFrame frame(options.direction);
    const Placement place(scene, frame, width, height);
    Painter(bc, scene, options, frame, place, true).run();
    cairo_destroy(bc);
    cairo_surface_flush(big);

    cairo_save(cr);
    cairo_scale(cr, 1.0 / k, 1.0 / k);
    cairo_set_source_surface(cr, big, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(big);
}

}  // namespace cad::view
