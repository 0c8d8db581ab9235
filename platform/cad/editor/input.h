#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "document.h"
#include "token.h"

// Reading the inputs of host commands.
namespace cad::editor {

// Whether the token is one of the option names (any case, with or without "_").
bool isOption(const Token& token, std::initializer_list<const char*> names);
// A point in UCS coordinates: a point input or a typed "x,y[,z]" / "@dx,dy".
std::optional<AcGePoint3d> pointOf(const Token& token, const Document& doc);
std::optional<double> realOf(const Token& token);
std::optional<long> intOf(const Token& token);
// An entity: an entity input, "#handle", or "L" (the last one).
AcDbObjectId entityOf(const Token& token, Document& doc);
// Entities for a selection prompt: as entityOf, a set, or "ALL"/"ALLE". False when the token is
// none of these.
bool selectionOf(const Token& token, Document& doc, std::vector<AcDbObjectId>& out);
// Records a point as the last one given (LASTPOINT).
void rememberPoint(Document& doc, const AcGePoint3d& ucsPoint);

}  // namespace cad::editor
