#pragma once

#include "platform/cad/api/adscodes.h"

// Quiet host commands: each reads CMDECHO, sets it to 0, drives the host command and puts
// CMDECHO back — also when the host rejects the command.
namespace heliaris::host {

// CMDECHO at 0 for the lifetime of the object, then back to the value it had.
class QuietCommands {
  public:
    QuietCommands();
    ~QuietCommands();
    QuietCommands(const QuietCommands&) = delete;
    QuietCommands& operator=(const QuietCommands&) = delete;

  private:
    int echo_;
};

// UCS operations: 1 when the host accepted the command, else 0.
int ucsToWorld();
int ucsByThreePoints(const ads_point origin, const ads_point onX, const ads_point onXY);
int ucsByZAxis(const ads_point origin, const ads_point onZ);
int ucsToView();

void regen();
// Named UCSs, through the German command "BKS" and its option letters.
void saveUcs(const char* name);
void restoreUcs(const char* name);  // the world UCS first, then the named one
void deleteUcs(const char* name);

void setUcsIcon(int value);
void setOrthoMode(int value);
void setSnapMode(int value);

// SHADEDGE 1 and "_shade".
void shadedView();

// Undo recording on or off through the undo command "ZURÜCK".
void undoControl(bool on);

}  // namespace heliaris::host
