#pragma once

#include <string>
#include <string_view>

// Binary DXF: the same tags as ASCII DXF in another encoding. After the sentinel come the tags,
// each a group code (two bytes, little-endian; one byte in R12 files, where 255 announces a
// two-byte code) and a value in the form its code calls for: text up to a NUL byte, doubles and
// integers as little-endian bytes, a Boolean as one byte, binary data as a length byte and the
// bytes. Handles are text.
namespace cad::dxf {

// True when `bytes` start with the sentinel of a binary DXF file.
bool isBinaryDxf(std::string_view bytes);

// The tags of a binary DXF file as ASCII DXF text (a group code line and a value line each, LF
// line ends; text is left in the file's code page). False with a German reason in `error` (the
// byte offset included) when the data end inside a tag or carry a code outside 0..1071.
bool binaryDxfToText(std::string_view bytes, std::string& text, std::string& error);

}  // namespace cad::dxf
