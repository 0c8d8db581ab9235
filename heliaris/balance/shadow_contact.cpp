#include "shadow_contact.h"

#include <bit>

namespace heliaris::balance {

namespace convex = geometry::convex;

ShadowOutline::ShadowOutline(convex::Ring r) : ring(std::move(r)), box(cad::boundsOf(ring)) {
    edges.reserve(ring.size());
    for (std::size_t e = 0; e < ring.size(); ++e)
        edges.push_back(convex::Line::through(ring[e], ring[e + 1 == ring.size() ? 0 : e + 1]));
}

namespace {

// True when one of the part's edges has the whole shadow on its right (or on it). Unnormalised:
// a shadow corner is on an edge's left beyond `tol` when its cross product c with the edge is
// positive and c² > tol² · length².
bool apartByPartEdge(const convex::Ring& part, const ShadowOutline& shadow, double tol) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const AcGePoint2d& a = part[i];
        const AcGePoint2d& b = part[i + 1 == part.size() ? 0 : i + 1];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double limit = tol * tol * (ex * ex + ey * ey);
        if (ex == 0.0 && ey == 0.0)
            continue;
        bool allRight = true;
        for (const AcGePoint2d& q : shadow.ring) {
            const double c = ex * (q.y - a.y) - ey * (q.x - a.x);
            if (c > 0.0 && c * c > limit) {
                allRight = false;
                break;
            }
        }
        if (allRight)
            return true;
    }
    return false;
}

}  // namespace

Contact contact(const convex::Ring& part, const ShadowOutline& shadow, double tol) {
    // Separating axes: the shadow's edges, then the part's.
    bool inside = true;
    for (const convex::Line& e : shadow.edges) {
        // Apart when every corner is on the right of (or on) the edge; not inside once one is
        // clearly on the right.
        bool left = false;
        for (const AcGePoint2d& p : part) {
            const double d = e.side(p);
            if (d > tol) {
                left = true;
                if (!inside)
                    break;
            } else if (d < -tol) {
                inside = false;
                if (left)
                    break;
            }
        }
        if (!left)
            return Contact::apart;
    }
    if (inside)
        return Contact::inside;
    return apartByPartEdge(part, shadow, tol) ? Contact::apart : Contact::crossing;
}

Contact contactAcross(const convex::Ring& part, const ShadowOutline& shadow, std::uint64_t edges,
                      double tol, std::uint64_t& crossed) {
    crossed = 0;
    if (shadow.edges.size() > kMarkableEdges)
        return contact(part, shadow, tol);
    for (; edges != 0; edges &= edges - 1) {
        const auto e = static_cast<std::size_t>(std::countr_zero(edges));
        const convex::Line& line = shadow.edges[e];
        bool left = false, right = false;
        for (const AcGePoint2d& p : part) {
            const double d = line.side(p);
            left = left || d > tol;
            right = right || d < -tol;
        }
        if (!left)
            return Contact::apart;
        if (right)
            crossed |= std::uint64_t{1} << e;
    }
    if (crossed == 0)
        return Contact::inside;
    // Across a single edge's line, on the inner side of all others: partly inside.
    if ((crossed & (crossed - 1)) == 0)
        return Contact::crossing;
    return apartByPartEdge(part, shadow, tol) ? Contact::apart : Contact::crossing;
}

namespace {

const ShadowOutline& outline(const ShadowOutline& s) {
    return s;
}
const ShadowOutline& outline(const ShadowOutline* s) {
    return *s;
}

// Against all shadows of a range (outlines or pointers to them).
template <class Shadows>
Contact contactAll(const convex::Ring& part, const cad::Box2d& box, const Shadows& shadows,
                   double tol) {
    Contact whole = Contact::apart;
    for (const auto& each : shadows) {
        const ShadowOutline& shadow = outline(each);
        if (apart(box, shadow.box))
            continue;
        const Contact c = contact(part, shadow, tol);
        if (c == Contact::inside)
            return c;
        if (c == Contact::crossing)
            whole = c;
    }
    return whole;
}

// Cuts from `rest`, along the edges of a shadow it crosses, the convex pieces outside it, handing
// each larger than `sliver` to outside(piece, area); `rest` keeps what lies inside the shadow.
// `left` and `right` are room for the cuts.
template <class Outside>
void peelOutside(convex::Ring& rest, const ShadowOutline& shadow, double tol, double sliver,
                 convex::Ring& left, convex::Ring& right, Outside&& outside) {
    for (const convex::Line& edge : shadow.edges) {
        if (rest.empty())
            break;
        convex::splitByLine(rest, edge, tol, left, right);
        if (!right.empty()) {
            const double a = convex::signedArea(right);
            if (a > sliver)
                outside(right, a);
        }
        rest.swap(left);
    }
}

template <class Shadows>
void cutByAll(const convex::Ring& part, const cad::Box2d& box, const Shadows& shadows, double tol,
              double sliver, std::vector<convex::Ring>& lit, std::vector<convex::Ring>& shaded) {
    lit.assign(1, part);
    std::vector<convex::Ring> next;
    convex::Ring rest, left, right;
    for (const auto& each : shadows) {
        const ShadowOutline& shadow = outline(each);
        if (apart(box, shadow.box))
            continue;
        next.clear();
        for (convex::Ring& piece : lit) {
            const Contact c = contact(piece, shadow, tol);
            if (c == Contact::apart) {
                next.push_back(std::move(piece));
                continue;
            }
            if (c == Contact::inside) {
                shaded.push_back(std::move(piece));
                continue;
            }
            rest = std::move(piece);
            peelOutside(rest, shadow, tol, sliver, left, right,
                        [&](const convex::Ring& outside, double) { next.push_back(outside); });
            if (!rest.empty() && convex::signedArea(rest) > sliver)
                shaded.push_back(std::move(rest));
        }
        lit.swap(next);
        if (lit.empty())
            break;
    }
}

}  // namespace

Contact contact(const convex::Ring& part, const cad::Box2d& box,
                const std::vector<ShadowOutline>& shadows, double tol) {
    return contactAll(part, box, shadows, tol);
}

Contact contact(const convex::Ring& part, const cad::Box2d& box,
                std::span<const ShadowOutline* const> shadows, double tol) {
    return contactAll(part, box, shadows, tol);
}

void cutByShadows(const convex::Ring& part, const cad::Box2d& box,
                  const std::vector<ShadowOutline>& shadows, double tol, double sliver,
                  std::vector<convex::Ring>& lit, std::vector<convex::Ring>& shaded) {
    cutByAll(part, box, shadows, tol, sliver, lit, shaded);
}

void cutByShadows(const convex::Ring& part, const cad::Box2d& box,
                  std::span<const ShadowOutline* const> shadows, double tol, double sliver,
                  std::vector<convex::Ring>& lit, std::vector<convex::Ring>& shaded) {
    cutByAll(part, box, shadows, tol, sliver, lit, shaded);
}

double litAreaAcross(const convex::Ring& part, const ShadowOutline& shadow, std::uint64_t edges,
                     double tol, double sliver, convex::Ring& rest, convex::Ring& left,
                     convex::Ring& right) {
    double area = 0.0;
    const convex::Ring* from = &part;
    for (; edges != 0 && !from->empty(); edges &= edges - 1) {
        const auto e = static_cast<std::size_t>(std::countr_zero(edges));
        convex::splitByLine(*from, shadow.edges[e], tol, left, right);
        if (!right.empty()) {
            const double a = convex::signedArea(right);
            if (a > sliver)
                area += a;
        }
        rest.swap(left);
        from = &rest;
    }
    return area;
}

double litArea(const convex::Ring& part, const cad::Box2d& box,
               const std::vector<ShadowOutline>& shadows, double tol, double sliver) {
    // Mostly one shadow reaches a small part: its lit pieces are those beside the shadow's
    // edges, summed as they come without keeping them.
    const ShadowOutline* only = nullptr;
    int reaching = 0;
    for (const ShadowOutline& shadow : shadows)
        if (!apart(box, shadow.box) && ++reaching == 1)
            only = &shadow;
    if (reaching == 1) {
        const Contact c = contact(part, *only, tol);
        if (c != Contact::crossing)
            return c == Contact::apart ? 0.0 + convex::signedArea(part) : 0.0;
        double area = 0.0;
        convex::Ring rest = part, left, right;
        peelOutside(rest, *only, tol, sliver, left, right,
                    [&](const convex::Ring&, double a) { area += a; });
        return area;
    }
    std::vector<convex::Ring> lit, shaded;
    cutByShadows(part, box, shadows, tol, sliver, lit, shaded);
    double area = 0.0;
    for (const convex::Ring& r : lit)
        area += convex::signedArea(r);
    return area;
}

}  // namespace heliaris::balance
