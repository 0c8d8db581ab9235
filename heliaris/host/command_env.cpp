#include "command_env.h"

#include "platform/cad/api/arx.h"
#include "sysvars.h"

namespace heliaris::host {

QuietCommands::QuietCommands() : echo_(getIntVar("CMDECHO")) {
    setIntVar("CMDECHO", 0);
}

QuietCommands::~QuietCommands() {
    setIntVar("CMDECHO", echo_);
}

int ucsToWorld() {
    const QuietCommands quiet;
    return acedCommand(RTSTR, "_UCS", RTSTR, "_W", RTNONE) == RTNORM ? 1 : 0;
}

int ucsByThreePoints(const ads_point origin, const ads_point onX, const ads_point onXY) {
    const QuietCommands quiet;
    if (!ucsToWorld())
        return 0;
    return acedCommand(RTSTR, "_UCS", RTSTR, "_3", RT3DPOINT, origin, RT3DPOINT, onX, RT3DPOINT,
                       onXY, RTNONE) == RTNORM
               ? 1
               : 0;
}

int ucsByZAxis(const ads_point origin, const ads_point onZ) {
    const QuietCommands quiet;
    if (!ucsToWorld())
        return 0;
    return acedCommand(RTSTR, "_UCS", RTSTR, "_ZA", RT3DPOINT, origin, RT3DPOINT, onZ, RTNONE) ==
                   RTNORM
               ? 1
               : 0;
}

int ucsToView() {
    const QuietCommands quiet;
    if (!ucsToWorld())
        return 0;
    return acedCommand(RTSTR, "_UCS", RTSTR, "_V", RTNONE) == RTNORM ? 1 : 0;
}

void regen() {
    const QuietCommands quiet;
    acedCommand(RTSTR, "_regen", RTNONE);
}

void saveUcs(const char* name) {
    const QuietCommands quiet;
    acedCommand(RTSTR, "BKS", RTSTR, "SP", RTSTR, name, RTNONE);
}

void restoreUcs(const char* name) {
    const QuietCommands quiet;
    ucsToWorld();
    acedCommand(RTSTR, "BKS", RTSTR, "HO", RTSTR, name, RTNONE);
}

void deleteUcs(const char* name) {
    const QuietCommands quiet;
    acedCommand(RTSTR, "BKS", RTSTR, "L", RTSTR, name, RTNONE);
}

void setUcsIcon(int value) {
    const QuietCommands quiet;
    setIntVar("UCSICON", value);
}

void setOrthoMode(int value) {
    const QuietCommands quiet;
    setIntVar("ORTHOMODE", value);
}

void setSnapMode(int value) {
    const QuietCommands quiet;
    setIntVar("SNAPMODE", value);
}

void shadedView() {
    setIntVar("SHADEDGE", 1);
    acedCommand(RTSTR, "_shade", RTNONE);
}

void undoControl(bool on) {
    const QuietCommands quiet;
    acedCommand(RTSTR, "ZURÜCK", RTNONE);
    const int undoctl = getIntVar("UNDOCTL");  // asked while the command waits for its option
    if (on) {
        if (undoctl == 0)
            acedCommand(RTSTR, "G", RTNONE);
        else
            acedCommand(RTSTR, "S", RTSTR, "G", RTNONE);
    } else {
        if (undoctl != 0)
            acedCommand(RTSTR, "S", RTSTR, "N", RTNONE);
        else
            acedCommand(RTSTR, "N", RTNONE);
    }
}

}  // namespace heliaris::host
