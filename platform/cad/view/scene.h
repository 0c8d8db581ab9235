#pragma once

#include <string>
#include <vector>

#include "colour_index.h"
#include "platform/cad/ge/matrix3d.h"

class AcDbDatabase;

// What a view of the drawing draws, in world coordinates: filled planar areas, lines and texts.
namespace cad::view {

// Filled areas are stacked by kind where they lie in one plane: a region over the face it was
// made from, a hatch over its region.
enum class FillKind { Face, Region, Hatch };

struct Fill {
    std::vector<std::vector<AcGePoint3d>> loops;  // outer loops and holes (even-odd)
    AcGeVector3d normal;                          // unit normal of the plane
    Rgb colour;
    FillKind kind = FillKind::Face;
    unsigned edgeMask = ~0u;  // edges of the first loop that show as lines (bit i: edge i)
};

struct Stroke {
    std::vector<AcGePoint3d> points;
    bool closed = false;
    Rgb colour;
};

// A text: lines (split at "\n") in the plane of xAxis and yAxis (unit vectors), placed at origin
// by the attachment point (1 top left ... 9 bottom right, as multi-line text counts them).
struct Label {
    AcGePoint3d origin;
    AcGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double height = 1.0;
    std::string text;  // UTF-8
    int attachment = 7;
    Rgb colour;
};

struct Scene {
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    std::vector<Label> labels;
    bool empty() const { return fills.empty() && strokes.empty() && labels.empty(); }
};

// Everything visible in model space: entities that are not invisible and whose layer is on and
// thawed; block references drawn with their contents (nested ones too), entities on layer "0"
// and in colour ByBlock taking the reference's layer and colour.
Scene collectModelSpace(const AcDbDatabase& db);

// The plain text of multi-line text contents: format codes removed, "\P" as a line break.
std::string plainMTextContents(const std::string& contents);

}  // namespace cad::view
