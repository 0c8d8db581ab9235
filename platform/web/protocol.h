#pragma once

#include <optional>
#include <string>

#include "platform/ui/actions.h"
#include "platform/ui/frontend.h"
#include "platform/web/channel.h"

// The messages between the page and the host program (JSON objects with a "type").
//
// Host to page: "print" {text}; "prompt" {text, kind: command|text|entity|selection};
// "scene" {entities}; "dialog" {window, depth, title, pages, active, controls, error};
// "message" {id, text, caption, icon, buttons}; "file" {id, open, title, initialName, filters,
// folder, entries, error}; "closed" {id} (a dialog, message box or file dialog ended);
// "progress" {label, percent}; "progressEnd"; "error" {text}; "bye".
//
// Page to host: "line" {text} (an answer at a prompt; "" is Enter); "cancel" (Esc at a prompt);
// "break" (the user's break while work runs); "action" {window, verb, control, argument} on the
// open dialog, with the verbs of the dialog actions; "answer" {id, value} for a message box;
// "file" {id, path} or {id, cancel: true}, "list" {id, folder} for a file dialog.
namespace web::protocol {

// A text member, or "" when it is missing or not a text.
std::string text(const Json& message, const char* key);
// A whole-number member, or nothing.
std::optional<long long> number(const Json& message, const char* key);

// The open dialog or sheet as the page draws it: every control with its template and state.
Json dialog(const ui::ModalWindow& window, int windowNumber, int depth, const std::string& error);

// The dialog action a page's "action" message asks for; nothing and `error` (German) when the
// message is not a valid action.
std::optional<ui::Action> action(const Json& message, std::string& error);

}  // namespace web::protocol
