#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "heliaris/geometry/convex2d.h"
#include "platform/cad/region/polygon2d.h"

// How convex parts of a surface lie against a step's shadows: convex counter-clockwise rings in
// the plane coordinates of the surface.
namespace heliaris::balance {

// A shadow with its box and the lines of its edges.
struct ShadowOutline {
    geometry::convex::Ring ring;
    cad::Box2d box;
    std::vector<geometry::convex::Line> edges;

    explicit ShadowOutline(geometry::convex::Ring r);
};

enum class Contact { apart, inside, crossing };

// True when two boxes share no interior point.
inline bool apart(const cad::Box2d& a, const cad::Box2d& b) {
    return a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
}

// How a convex part lies against one shadow: apart (at most touching), inside it, or crossing
// its outline. Points closer to an edge than `tol` count as on it.
Contact contact(const geometry::convex::Ring& part, const ShadowOutline& shadow, double tol);

// The most edges of a shadow that a mask of edges can name.
inline constexpr std::size_t kMarkableEdges = 64;

// How a convex part lies against one shadow, looking only at the shadow's edges `edges` (bit i:
// edge i), the part lying on the inner side of all others; `crossed` gets the edges whose lines
// cross the part. A shadow of more than kMarkableEdges edges is looked at whole (`crossed` 0).
Contact contactAcross(const geometry::convex::Ring& part, const ShadowOutline& shadow,
                      std::uint64_t edges, double tol, std::uint64_t& crossed);

// How a convex part with the box `box` lies against the union of a step's shadows: inside one of
// them, apart from all, or crossing (which includes a part covered by several together).
Contact contact(const geometry::convex::Ring& part, const cad::Box2d& box,
                const std::vector<ShadowOutline>& shadows, double tol);

// The same against some of a step's shadows, as picked for a part of the surface.
Contact contact(const geometry::convex::Ring& part, const cad::Box2d& box,
                std::span<const ShadowOutline* const> shadows, double tol);

// Cuts a convex part by the shadows, in turn, into convex pieces outside all of them (`lit`) and
// inside one (`shaded`). Pieces not larger than `sliver` are dropped.
void cutByShadows(const geometry::convex::Ring& part, const cad::Box2d& box,
                  const std::vector<ShadowOutline>& shadows, double tol, double sliver,
                  std::vector<geometry::convex::Ring>& lit,
                  std::vector<geometry::convex::Ring>& shaded);

void cutByShadows(const geometry::convex::Ring& part, const cad::Box2d& box,
                  std::span<const ShadowOutline* const> shadows, double tol, double sliver,
                  std::vector<geometry::convex::Ring>& lit,
                  std::vector<geometry::convex::Ring>& shaded);

// The area of a convex part outside one shadow whose edges other than `edges` (bit i: edge i)
// have the part on their inner side. `rest`, `left` and `right` are room for the cuts.
double litAreaAcross(const geometry::convex::Ring& part, const ShadowOutline& shadow,
                     std::uint64_t edges, double tol, double sliver, geometry::convex::Ring& rest,
                     geometry::convex::Ring& left, geometry::convex::Ring& right);

// The area of a convex part outside all the shadows.
double litArea(const geometry::convex::Ring& part, const cad::Box2d& box,
               const std::vector<ShadowOutline>& shadows, double tol, double sliver);

}  // namespace heliaris::balance
