#pragma once

#include <cstdint>
#include <optional>

#include "platform/cad/api/resbuf.h"

namespace heliaris::host {

// Saves a chosen set of system variables, sets working values while it lives and puts the saved
// values back on restore(). A guard that was not restored restores itself when it goes.
class SysVarGuard {
  public:
    enum Flag : std::uint32_t {
        kLayer = 0x00000001,      // CLAYER, saved as text
        kCmdEcho = 0x00000002,    // CMDECHO 0
        kBlipMode = 0x00000004,   // BLIPMODE 0
        kHighlight = 0x00000008,  // HIGHLIGHT 0
        kUcsIcon = 0x00000010,    // UCSICON 0
        kAUnits = 0x00000020,     // AUNITS 0
        kLUnits = 0x00000040,     // LUNITS 1
        kOrthoMode = 0x00000080,  // ORTHOMODE 0
        kOsMode = 0x00000100,     // OSMODE 0
        kSnapMode = 0x00000200,   // SNAPMODE 0
        kThickness = 0x00000400,  // THICKNESS 0.0
        kElevation = 0x00000800,  // ELEVATION 0.0
        kAngDir = 0x00001000,     // ANGDIR 0
        kUndoGroup = 0x00008000,  // "_.UNDO" "_GROUP" ... "_END" while undo records
        kRetVoid = 0x00010000,    // acedRetVoid first
        kExpert = 0x00020000,     // EXPERT 2
        kPlineWid = 0x00040000,   // PLINEWID 0.0
        kPlineGen = 0x00080000,   // PLINEGEN, saved only
        kAttReq = 0x00100000,     // ATTREQ 0
        kCeltScale = 0x00200000,  // CELTSCALE 1.0
        kTextStyle = 0x00400000,  // TEXTSTYLE, saved as text
        kPlineType = 0x00800000,  // PLINETYPE 0
        kSnapStyl = 0x01000000,   // SNAPSTYL, saved only
        kHpBound = 0x02000000,    // HPBOUND 1
        kHpName = 0x04000000,     // HPNAME, saved as text
    };

    explicit SysVarGuard(std::uint32_t flags);
    ~SysVarGuard();
    SysVarGuard(const SysVarGuard&) = delete;
    SysVarGuard& operator=(const SysVarGuard&) = delete;

    void restore();
    std::uint32_t flags() const { return flags_; }

  private:
    enum IntVar {
        PlineType,
        CmdEcho,
        AttReq,
        BlipMode,
        Highlight,
        UcsIcon,
        AUnits,
        OrthoMode,
        OsMode,
        SnapMode,
        AngDir,
        PlineGen,
        HpBound,
        LUnits,
        SnapStyl,
        Expert,
        IntCount
    };
    enum RealVar { Thickness, PlineWid, Elevation, CeltScale, RealCount };

    bool has(std::uint32_t flag) const { return (flags_ & flag) != 0; }
    void saveInt(std::uint32_t flag, IntVar var, std::optional<int> value);
    void saveReal(std::uint32_t flag, RealVar var, std::optional<double> value);
    void putBackInt(std::uint32_t flag, IntVar var);
    void putBackReal(std::uint32_t flag, RealVar var);
    AcResBufPtr saveText(std::uint32_t flag, const char* name);

    std::uint32_t flags_;
    bool restored_ = false;
    std::optional<int> ints_[IntCount];
    std::optional<double> reals_[RealCount];
    AcResBufPtr layer_, textStyle_, hpName_;
};

}  // namespace heliaris::host
