#include <gtest/gtest.h>

#include "platform/ui/resource.h"

TEST(DialogTemplates, ReadsControlsWithTheirState) {
    ui::ResourceModule m("test");
    std::string error;
    ASSERT_TRUE(m.addText(
        "# comment\n"
        "dialog 144 \"Heliaris: Bilanzen darstellen\"\n"
        "  combo 1056 \"Darzustellende &Bilanz:\" items \"Sonnenbilanz\" \"Strahlungsbilanz\"\n"
        "  edit 1105 \"\" right limit=9 filter=\"0123456789.,-\"\n"
        "  static 1092 \"Die Fläche wird in der\\naktuellen Bilanz\" disabled hidden\n"
        "  button 1068 \"&Zeigen\" default\n"
        "end\n",
        "t.dlg", error))
        << error;
    const ui::DialogTemplate* d = m.find(144);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title.GetUtf8(), "Heliaris: Bilanzen darstellen");
    ASSERT_EQ(d->controls.size(), 4u);
    EXPECT_EQ(d->controls[0].kind, ui::ControlKind::Combo);
    ASSERT_EQ(d->controls[0].items.size(), 2u);
    EXPECT_EQ(d->controls[0].items[1].GetUtf8(), "Strahlungsbilanz");
    EXPECT_TRUE(d->controls[1].rightAligned);
    EXPECT_EQ(d->controls[1].limit, 9);
    ASSERT_TRUE(d->controls[1].filter.has_value());
    EXPECT_EQ(d->controls[1].filter->GetUtf8(), "0123456789.,-");
    EXPECT_EQ(d->controls[2].caption.GetUtf8(), "Die Fläche wird in der\naktuellen Bilanz");
    EXPECT_TRUE(d->controls[2].disabled);
    EXPECT_TRUE(d->controls[2].hidden);
    EXPECT_TRUE(d->controls[3].defaultButton);
    EXPECT_EQ(m.find(145), nullptr);
}

TEST(DialogTemplates, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"dialog 1 \"A\"\n  slider 5 \"x\"\nend\n",
         "t.dlg, Zeile 2: unbekannte Steuerelementart 'slider'"},
        {"dialog 1 \"A\"\n  edit 5 \"x\" bold\nend\n", "t.dlg, Zeile 2: unbekannte Angabe 'bold'"},
        {"dialog 1 \"A\"\n  edit 5 \"x\n", "t.dlg, Zeile 2: Anführungszeichen nicht geschlossen"},
        {"dialog 1 \"A\"\n  edit 5 \"x\"\n", "t.dlg, Zeile 2: 'end' fehlt am Ende"},
        {"  edit 5 \"x\"\n", "t.dlg, Zeile 1: Steuerelement außerhalb eines Dialogs"},
        {"dialog 1 \"A\"\n  edit 5 \"x\"\n  check 5 \"y\"\nend\n",
         "t.dlg, Zeile 3: Steuerelement 5 ist doppelt"},
        {"dialog x \"A\"\nend\n", "t.dlg, Zeile 1: erwartet: dialog ID \"Titel\""},
        {"dialog 1 \"A\"\n  edit 5 \"x\" limit=viel\nend\n",
         "t.dlg, Zeile 2: limit=viel ist keine Zahl"},
    };
    for (const Case& c : cases) {
        ui::ResourceModule m;
        std::string error;
        EXPECT_FALSE(m.addText(c.text, "t.dlg", error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
        EXPECT_EQ(m.find(1), nullptr) << "a faulty text adds nothing: " << c.text;
    }
}

TEST(DialogTemplates, AMissingFileIsReported) {
    ui::ResourceModule m;
    std::string error;
    EXPECT_FALSE(m.addFile("/nonexistent/x.dlg", error));
    EXPECT_NE(error.find("/nonexistent/x.dlg"), std::string::npos);
}
