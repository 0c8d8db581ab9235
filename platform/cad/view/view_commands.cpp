// The view commands of the host: VPOINT sets the current view direction, PICTURE writes a view
// of model space as a PNG, SVG or PDF file.
#include <memory>

#include "canvas_file.h"
#include "picture.h"
#include "platform/cad/editor/command.h"
#include "platform/cad/editor/document.h"
#include "platform/cad/editor/input.h"
#include "platform/cad/editor/processor.h"

namespace cad::view {

namespace {

using editor::Context;
using editor::Result;
using editor::Token;

constexpr const char* kViewKeywords =
    "Oben/Unten/Links/Rechts/Vorne/Hinten/SWiso/SOiso/NOiso/NWiso";

std::string formatDirection(const AcGeVector3d& d) {
    return editor::formatValue(AcGePoint3d(d.x, d.y, d.z));
}

// A direction typed as "x,y,z" (or given as a point); nullopt for anything else or zero length.
std::optional<AcGeVector3d> directionOf(const Token& t) {
    std::optional<AcGePoint3d> p;
    if (const auto* point = std::get_if<AcGePoint3d>(&t.value))
        p = *point;
    else if (t.text())
        p = editor::parsePoint(*t.text(), AcGePoint3d::kOrigin);
    if (!p || p->asVector().isZeroLength())
        return std::nullopt;
    return p->asVector();
}

class VpointCommand : public editor::Command {
  public:
    std::string prompt(const Context& ctx) const override {
        return std::string("Ansichtspunkt angeben oder [") + kViewKeywords + "] <" +
               formatDirection(currentViewDirection(ctx.doc)) + ">: ";
    }
    Result feed(const Token& t, Context& ctx) override {
        if (t.isEnter())
            return Result::done();
        std::optional<AcGeVector3d> d = t.text() ? standardViewDirection(*t.text()) : std::nullopt;
        if (!d)
            d = directionOf(t);
        if (!d)
            return Result::retry("\nAnsichtspunkt oder Optionsschlüsselwort erforderlich.");
        ctx.doc.vars().set("VIEWDIR", AcGePoint3d(d->x, d->y, d->z), true);
        return Result::done();
    }
    bool recorded() const override { return false; }
};

class PictureCommand : public editor::Command {
  public:
    std::string prompt(const Context&) const override {
        switch (state_) {
            case State::View:
                return std::string("Ansicht angeben oder [Aktuell/") + kViewKeywords +
                       "] <Aktuell>: ";
            case State::Style:
                return "Darstellung angeben [Schattiert/Drahtmodell] <Schattiert>: ";
            case State::Size:
                return "Bildgröße in Pixeln angeben (Breite,Höhe) <" + std::to_string(width_) +
                       "," + std::to_string(height_) + ">: ";
            case State::File:
                return "Dateiname für das Bild eingeben (.png, .svg oder .pdf): ";
        }
        return "";
    }

    Result start(Context& ctx) override {
        options_.direction = currentViewDirection(ctx.doc);
        return Result::more();
    }

    Result feed(const Token& t, Context& ctx) override {
        switch (state_) {
            case State::View:
                if (!t.isEnter() && !editor::isOption(t, {"A", "AKTUELL", "CURRENT"})) {
                    std::optional<AcGeVector3d> d =
                        t.text() ? standardViewDirection(*t.text()) : std::nullopt;
                    if (!d)
                        d = directionOf(t);
                    if (!d)
                        return Result::retry(editor::msg::kInvalidKeyword);
                    options_.direction = *d;
                }
                state_ = State::Style;
                return Result::more();
            case State::Style:
                if (editor::isOption(t, {"D", "DRAHTMODELL", "WIREFRAME", "W"}))
                    options_.style = Style::Wireframe;
                else if (!t.isEnter() && !editor::isOption(t, {"S", "SCHATTIERT", "SHADED"}))
                    return Result::retry(editor::msg::kInvalidKeyword);
                state_ = State::Size;
                return Result::more();
            case State::Size:
                if (!t.isEnter()) {
                    const std::optional<AcGeVector3d> size = directionOf(t);
                    if (!size || size->z != 0.0 || !validSide(size->x) || !validSide(size->y))
                        return Result::retry(
                            "\nBreite und Höhe als ganze Zahlen von 16 bis 10000 erwartet.");
                    width_ = static_cast<int>(size->x);
                    height_ = static_cast<int>(size->y);
                }
                state_ = State::File;
                return Result::more();
            case State::File: {
                if (t.isEnter() || !t.text())
                    return Result::retry("\nDateiname erwartet.");
                const std::filesystem::path path = *t.text();
                if (!canvasFormatOf(path))
                    return Result::retry("\nDateiendung .png, .svg oder .pdf erwartet.");
                const text::FileResult r =
                    writeViewPicture(ctx.doc.database(), path, options_, width_, height_);
                if (!r.ok)
                    return Result::error("\nBild kann nicht geschrieben werden: " + r.message);
                ctx.print("\nBild geschrieben: " + path.string());
                return Result::done();
            }
        }
        return Result::error("");
    }
    bool recorded() const override { return false; }

  private:
    static bool validSide(double v) { return v >= 16 && v <= 10000 && v == static_cast<int>(v); }

    enum class State { View, Style, Size, File };
    State state_ = State::View;
    ViewOptions options_;
    int width_ = kDefaultPictureWidth;
    int height_ = kDefaultPictureHeight;
};

template <class T>
std::unique_ptr<editor::Command> make() {
    return std::make_unique<T>();
}

}  // namespace

void registerViewCommands(editor::CommandProcessor& p) {
    p.add({"VPOINT", "-APUNKT", "APUNKT"}, make<VpointCommand>);
    p.add({"PICTURE", "BILD"}, make<PictureCommand>);
}

}  // namespace cad::view
