#pragma once

#include <ctime>
#include <string>

#include "heliaris/settings/settings.h"
#include "platform/cad/ge/point3d.h"

// The texts of the calculation protocol and of the run time (UTF-8, "\n" line ends; the file
// writer converts).
namespace heliaris::balance {

// " 20030705-090407" for 5 July 2003 at 09:04:07 (leading blank).
std::string timeStamp(const std::tm& now);
// "00:01:05[hh:mm:ss]", preceded by "%i Tag(e) " from one whole day on.
std::string runTimeText(long long seconds);
// Hours as "%i:%.2i" with truncated hours and minutes.
std::string hoursText(double hours);

std::string protocolHead(const ZeitEinstellungen& zeit, const OrtEinstellungen& ort,
                         const WetterEinstellungen& wetter);

// What a surface block reports.
struct SurfaceReport {
    std::string handle;
    int number = 0;
    AcGePoint3d position;
    double azimuth = 0.0, tilt = 0.0;  // degrees
    double area = 0.0;                 // sum of the region areas
    double maxEnergy = 0.0, maxDirect = 0.0, maxDiffuse = 0.0;
    double meanEnergy = 0.0;   // 0 without area
    double maxSunshine = 0.0;  // greatest region sunshine
    double meanSunshine = 0.0;
    double runMaxSunshine = 0.0;  // the run's maximum after this surface
    int days = 0;
    bool snapshot = false;
};
std::string protocolSurface(const SurfaceReport& r);

std::string protocolClosing(double maxEnergy, double maxSunshine, const std::string& runTime);

}  // namespace heliaris::balance
