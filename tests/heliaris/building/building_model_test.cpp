// The faces of the house model: corners, heights, ridge, order, layers and edge flags.
#include "heliaris/building/building_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "face_reading.h"

using namespace heliaris::building;
using buildingtest::samePoint;

namespace {

Gebaeude house(double azimut, Dachform form, FirstSeite seite = FirstSeite::Rechts) {
    Gebaeude g;
    g.laenge = 10;
    g.breite = 6;
    g.azimut = azimut;
    g.dachform = form;
    g.firstSeite = seite;
    g.traufe = 3;
    g.first = 6;
    return g;
}

bool allOn(const Flaeche& f, double AcGePoint3d::*axis, double value) {
    for (const AcGePoint3d& p : f.ecken)
        if (std::abs(p.*axis - value) > 1e-9)
            return false;
    return true;
}

TEST(BuildingModel, GableHouseAtAzimuthZero) {
    const std::vector<Flaeche> f = gebaeudeFlaechen(house(0, Dachform::Satteldach));
    ASSERT_EQ(f.size(), 8u);
    // Long walls along x = 0 and x = 6, gables (rectangle + triangle) at y = 10 and y = 0.
    EXPECT_TRUE(allOn(f[0], &AcGePoint3d::x, 0));
    EXPECT_TRUE(allOn(f[1], &AcGePoint3d::y, 10));
    EXPECT_TRUE(allOn(f[2], &AcGePoint3d::y, 10));
    EXPECT_TRUE(allOn(f[3], &AcGePoint3d::x, 6));
    EXPECT_TRUE(allOn(f[4], &AcGePoint3d::y, 0));
    EXPECT_TRUE(allOn(f[5], &AcGePoint3d::y, 0));
    // The ridge (3, 0, 6) to (3, 10, 6): apex of the triangles and top edge of the roof planes.
    const AcGePoint3d r0(3, 0, 6), r1(3, 10, 6);
    EXPECT_TRUE(samePoint(f[2].ecken[1], r1));
    EXPECT_TRUE(samePoint(f[5].ecken[1], r0));
    EXPECT_TRUE(samePoint(f[6].ecken[2], r1));
    EXPECT_TRUE(samePoint(f[6].ecken[3], r0));
    EXPECT_TRUE(samePoint(f[7].ecken[2], r0));
    EXPECT_TRUE(samePoint(f[7].ecken[3], r1));
    // The first wall in full: P0, P1, P1 + T, P0 + T.
    EXPECT_TRUE(samePoint(f[0].ecken[0], AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(samePoint(f[0].ecken[1], AcGePoint3d(0, 10, 0)));
    EXPECT_TRUE(samePoint(f[0].ecken[2], AcGePoint3d(0, 10, 3)));
    EXPECT_TRUE(samePoint(f[0].ecken[3], AcGePoint3d(0, 0, 3)));
    // The triangles repeat their eaves corner; the roof planes start at the eaves.
    EXPECT_TRUE(samePoint(f[2].ecken[2], f[2].ecken[3]));
    EXPECT_TRUE(samePoint(f[6].ecken[0], AcGePoint3d(0, 0, 3)));
    EXPECT_TRUE(samePoint(f[7].ecken[0], AcGePoint3d(6, 10, 3)));

    const FlaechenArt W = FlaechenArt::Wand, D = FlaechenArt::Dach;
    const FlaechenArt arten[] = {W, W, W, W, W, W, D, D};
    const int flags[] = {0, 2, 8, 0, 2, 8, 0, 0};
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].art, arten[i]) << i;
        EXPECT_EQ(f[i].kantenFlags, flags[i]) << i;
    }
    EXPECT_STREQ(layerOf(D), "Dach Heliaris-Geb");
    EXPECT_STREQ(layerOf(W), "Wand Heliaris-Geb");
    EXPECT_EQ(colourOf(D), 1);
    EXPECT_EQ(colourOf(W), 2);
}

TEST(BuildingModel, AzimuthTurnsLengthAndWidth) {
    struct Case {
        double azimut;
        AcGePoint3d p1, p3;  // P0 + L·l, P0 + B·w
    };
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {0, {0, 10, 0}, {6, 0, 0}},
        {90, {10, 0, 0}, {0, -6, 0}},
        {180, {0, -10, 0}, {-6, 0, 0}},
        {45, {10 * s, 10 * s, 0}, {6 * s, -6 * s, 0}},
    };
    for (const Case& c : cases) {
        Gebaeude g = house(c.azimut, Dachform::Satteldach);
        g.einfuegepunkt = AcGePoint3d(100, 200, 5);
        const AcGeVector3d at = g.einfuegepunkt - AcGePoint3d();
        const std::vector<Flaeche> f = gebaeudeFlaechen(g);
        EXPECT_TRUE(samePoint(f[0].ecken[0], g.einfuegepunkt)) << c.azimut;
        EXPECT_TRUE(samePoint(f[0].ecken[1], c.p1 + at)) << c.azimut;
        EXPECT_TRUE(samePoint(f[3].ecken[3], c.p3 + at)) << c.azimut;
        // Ridge above the middle of the P0 gable, F over Z.
        const AcGePoint3d r0 = g.einfuegepunkt + (c.p3 - AcGePoint3d()) * 0.5;
        EXPECT_TRUE(samePoint(f[5].ecken[1], AcGePoint3d(r0.x, r0.y, 5 + 6))) << c.azimut;
    }
}

TEST(BuildingModel, MonoPitchRoofRidgeSides) {
    struct Case {
        FirstSeite seite;
        double hA, hB;  // height of the P0–P1 wall and of the P3–P2 wall
    };
    for (const Case& c : {Case{FirstSeite::Links, 5, 3}, Case{FirstSeite::Rechts, 3, 5}}) {
        Gebaeude g = house(0, Dachform::Pultdach, c.seite);
        g.first = 5;
        const std::vector<Flaeche> f = gebaeudeFlaechen(g);
        ASSERT_EQ(f.size(), 5u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(f[i].art, FlaechenArt::Wand);
            EXPECT_EQ(f[i].kantenFlags, 0);
        }
        EXPECT_EQ(f[4].art, FlaechenArt::Dach);
        EXPECT_DOUBLE_EQ(f[0].ecken[2].z, c.hA);  // P1 + hA
        EXPECT_DOUBLE_EQ(f[2].ecken[1].z, c.hB);  // P2 + hB
        // One roof plane: its four corners are coplanar and it falls from hA to hB across x.
        const Flaeche& roof = f[4];
        const AcGeVector3d n =
            (roof.ecken[1] - roof.ecken[0]).crossProduct(roof.ecken[3] - roof.ecken[0]);
        EXPECT_NEAR(n.dotProduct(roof.ecken[2] - roof.ecken[0]), 0.0, 1e-9);
        EXPECT_DOUBLE_EQ(roof.ecken[0].z, c.hA);
        EXPECT_DOUBLE_EQ(roof.ecken[1].z, c.hA);
        EXPECT_DOUBLE_EQ(roof.ecken[2].z, c.hB);
        EXPECT_DOUBLE_EQ(roof.ecken[3].z, c.hB);
        EXPECT_DOUBLE_EQ(roof.ecken[2].x, 6);
    }
}

TEST(BuildingModel, OnlyPositiveLengthWidthAndRidgeHeightBuild) {
    struct Case {
        double laenge, breite, traufe, first;
        bool ok;
    };
    const double nan = std::nan("");
    const Case cases[] =
        {
            {10, 6, 3, 6, true},   {0, 6, 3, 6, false},    {10, 0, 3, 6, false},
            {10, 6, 3, 0, false},  {-1, 6, 3, 6, false},   {10, 6, 0, 6, true},
            {10, 6, 8, 6, true},  // ridge below the eaves: an inverted roof, still made
            {nan, 6, 3, 6, false}, {10, 6, nan, 6, false},
        };
    for (const Case& c : cases) {
        Gebaeude g = house(0, Dachform::Satteldach);
        g.laenge = c.laenge;
        g.breite = c.breite;
        g.traufe = c.traufe;
        g.first = c.first;
        EXPECT_EQ(isBuildable(g), c.ok)
            << c.laenge << " " << c.breite << " " << c.traufe << " " << c.first;
    }
}

}  // namespace
