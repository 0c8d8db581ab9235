#pragma once

#include <string>

#include "main_dialog.h"

// What the main command does in the drawing while the main dialog is closed.
namespace heliaris::dialogs {

// Code 1: lets the user pick one entity ("\nZeichnungsobjekt wählen: ") and gives its layer;
// "\nKein Objekt gewählt!" and the empty text when nothing was picked.
std::string pickLayerFromDrawing();

// Whether an entity on `entityLayer` passes the dialog's object choice: always without the
// choice by layer; with it, when the layers are the same (letter case aside, as layer names
// are) or no layer is chosen.
bool passesLayerChoice(bool byLayer, const CString& chosenLayer, const std::string& entityLayer);

// Code 2: deletes an existing balance after asking (false when the user declined: nothing else
// happens), regenerates, empties the dialog's surface list with the scratch geometry, removes the
// display of earlier runs and lets the user select objects. The selection's size becomes the
// dialog's selection count; the entities that pass the layer choice are its surfaces.
bool selectSurfaces(CHeliarisDlg& dialog);

}  // namespace heliaris::dialogs
