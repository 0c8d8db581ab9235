#pragma once

// The templates of the settings sheet's pages, in the order of their indices.
namespace heliaris::dialogs {

enum : int {
    IDD_EINSTELLEN_ORT = 160,
    IDD_EINSTELLEN_ZEIT = 161,
    IDD_EINSTELLEN_WETTER = 162,
    IDD_EINSTELLEN_DATEIEN = 163,
};

inline constexpr int kPageCount = 4;

}  // namespace heliaris::dialogs
