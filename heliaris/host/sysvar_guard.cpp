#include "sysvar_guard.h"

#include "command_env.h"
#include "platform/cad/api/arx.h"
#include "sysvars.h"

namespace heliaris::host {

namespace {

struct IntName {
    const char* name;
    std::optional<int> value;  // set while the guard lives; none: saved only
};
constexpr IntName kInts[] = {
    {"PLINETYPE", 0}, {"CMDECHO", 0},  {"ATTREQ", 0},    {"BLIPMODE", 0},
    {"HIGHLIGHT", 0}, {"UCSICON", 0},  {"AUNITS", 0},    {"ORTHOMODE", 0},
    {"OSMODE", 0},    {"SNAPMODE", 0}, {"ANGDIR", 0},    {"PLINEGEN", {}},
    {"HPBOUND", 1},   {"LUNITS", 1},   {"SNAPSTYL", {}}, {"EXPERT", 2},
};
constexpr const char* kReals[] = {"THICKNESS", "PLINEWID", "ELEVATION", "CELTSCALE"};
constexpr double kRealValues[] = {0.0, 0.0, 0.0, 1.0};

// Undo groups are asked for only while undo records (bit 1 of UNDOCTL).
bool undoRecords() {
    const std::optional<int> undoctl = readIntVar("UNDOCTL");
    return undoctl && (*undoctl & 1) != 0;
}

}  // namespace

void SysVarGuard::saveInt(std::uint32_t flag, IntVar var, std::optional<int> value) {
    if (!has(flag))
        return;
    ints_[var] = readIntVar(kInts[var].name);
    if (value)
        setIntVar(kInts[var].name, *value);
}

void SysVarGuard::saveReal(std::uint32_t flag, RealVar var, std::optional<double> value) {
    if (!has(flag))
        return;
    reals_[var] = readRealVar(kReals[var]);
    if (value)
        writeRealVar(kReals[var], *value);
}

AcResBufPtr SysVarGuard::saveText(std::uint32_t flag, const char* name) {
    if (!has(flag))
        return nullptr;
    AcResBufPtr record(acutNewRb(RTSTR));
    if (!record)
        return nullptr;
    if (acedGetVar(name, record.get()) != RTNORM || record->restype != RTSTR) {
        record->restype = RTSTR;  // nothing was read: an empty record is released as it is
        record->resval.rstring = nullptr;
        return nullptr;
    }
    return record;
}

SysVarGuard::SysVarGuard(std::uint32_t flags) : flags_(flags) {
    if (has(kRetVoid))
        acedRetVoid();
    saveInt(kPlineType, PlineType, kInts[PlineType].value);
    saveInt(kCmdEcho, CmdEcho, kInts[CmdEcho].value);
    if (has(kUndoGroup) && undoRecords())
        acedCommand(RTSTR, "_.UNDO", RTSTR, "_GROUP", RTNONE);
    if (readIntVar("HANDLES").value_or(1) == 0) {
        const QuietCommands quiet;
        acedCommand(RTSTR, "_.HANDLES", RTSTR, "_ON", RTNONE);
    }
    saveInt(kAttReq, AttReq, 0);
    saveInt(kBlipMode, BlipMode, 0);
    saveInt(kHighlight, Highlight, 0);
    saveInt(kUcsIcon, UcsIcon, 0);
    saveInt(kAUnits, AUnits, 0);
    saveInt(kOrthoMode, OrthoMode, 0);
    saveInt(kOsMode, OsMode, 0);
    saveInt(kSnapMode, SnapMode, 0);
    saveInt(kAngDir, AngDir, 0);
    saveInt(kPlineGen, PlineGen, std::nullopt);
    saveInt(kHpBound, HpBound, 1);
    saveInt(kLUnits, LUnits, 1);
    saveInt(kSnapStyl, SnapStyl, std::nullopt);
    saveInt(kExpert, Expert, 2);
    saveReal(kThickness, Thickness, kRealValues[Thickness]);
    saveReal(kPlineWid, PlineWid, kRealValues[PlineWid]);
    saveReal(kElevation, Elevation, kRealValues[Elevation]);
    saveReal(kCeltScale, CeltScale, kRealValues[CeltScale]);
    layer_ = saveText(kLayer, "CLAYER");
    textStyle_ = saveText(kTextStyle, "TEXTSTYLE");
    hpName_ = saveText(kHpName, "HPNAME");
}

SysVarGuard::~SysVarGuard() {
    if (!restored_)
        restore();
}

void SysVarGuard::putBackInt(std::uint32_t flag, IntVar var) {
    if (has(flag) && ints_[var])
        setIntVar(kInts[var].name, *ints_[var]);
}

void SysVarGuard::putBackReal(std::uint32_t flag, RealVar var) {
    if (has(flag) && reals_[var])
        writeRealVar(kReals[var], *reals_[var]);
}

void SysVarGuard::restore() {
    if (restored_)
        return;
    restored_ = true;
    const int echo = getIntVar("CMDECHO");
    setIntVar("CMDECHO", 0);
    putBackInt(kPlineType, PlineType);
    putBackReal(kPlineWid, PlineWid);
    putBackInt(kAttReq, AttReq);
    putBackInt(kPlineGen, PlineGen);
    putBackInt(kBlipMode, BlipMode);
    putBackInt(kHighlight, Highlight);
    putBackInt(kUcsIcon, UcsIcon);
    putBackInt(kAUnits, AUnits);
    putBackInt(kLUnits, LUnits);
    putBackInt(kOrthoMode, OrthoMode);
    putBackInt(kOsMode, OsMode);
    putBackInt(kSnapMode, SnapMode);
    putBackReal(kThickness, Thickness);
    putBackReal(kElevation, Elevation);
    putBackInt(kAngDir, AngDir);
    putBackInt(kHpBound, HpBound);
    putBackInt(kExpert, Expert);
    putBackReal(kCeltScale, CeltScale);
    putBackInt(kSnapStyl, SnapStyl);
    if (layer_ && layer_->resval.rstring) {
        const char* name = layer_->resval.rstring;
        acedCommand(RTSTR, "_.LAYER", RTSTR, "_THAW", RTSTR, name, RTSTR, "_MAKE", RTSTR, name,
                    RTSTR, "", RTNONE);
    }
    layer_.reset();
    if (textStyle_)
        acedSetVar("TEXTSTYLE", textStyle_.get());
    textStyle_.reset();
    if (hpName_)
        acedSetVar("HPNAME", hpName_.get());
    hpName_.reset();
    if (has(kUndoGroup) && undoRecords())
        acedCommand(RTSTR, "_.UNDO", RTSTR, "_END", RTNONE);
    setIntVar("CMDECHO", echo);
    putBackInt(kCmdEcho, CmdEcho);
}

}  // namespace heliaris::host
