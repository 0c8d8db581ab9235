#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "platform/cad/dxf/handle_check.h"
#include "platform/cad/dxf/tag_reader.h"
#include "platform/cad/dxf/tag_value.h"
#include "platform/cad/dxf/tag_writer.h"
#include "tests/platform/cad/dxf/dxf_text.h"
#include "tests/platform/cad/dxf/ezdxf_harness.h"

// Drawings written by ezdxf must read as ezdxf reads them; what we write back must pass ezdxf's
// audit and read in ezdxf exactly like the original.
namespace {

using cad::dxf::Tag;
using cad::dxf::ValueType;
using dxftest::describe;
using dxftest::runTool;

// All tags of a file in file order, with the section frame.
std::vector<Tag> flatten(const cad::dxf::DxfFile& file) {
    std::vector<Tag> tags = file.leadingComments;
    const auto frame = [&](std::string_view name, const std::vector<Tag>& inner) {
        tags.push_back(Tag::text(0, "SECTION"));
        tags.push_back(Tag::text(2, std::string(name)));
        tags.insert(tags.end(), inner.begin(), inner.end());
        tags.push_back(Tag::text(0, "ENDSEC"));
    };
    if (file.header) {
        frame("HEADER", file.header->toTags());
    }
    for (const cad::dxf::Section& s : file.sections) {
        frame(s.name, s.tags);
    }
    tags.push_back(Tag::text(0, "EOF"));
    return tags;
}

// Compares one tag with ezdxf's text of it: numbers by value, text exactly.
bool sameValue(const Tag& tag, std::string_view theirs) {
    const std::string_view trimmed = cad::dxf::trimBlanks(theirs);
    switch (tag.type()) {
        case ValueType::String:
            return tag.code() == 0 ? tag.str() == trimmed : tag.str() == theirs;
        case ValueType::Binary:
            return tag.str() == trimmed;
        case ValueType::Double: {
            double v = 0;
            const auto r = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), v);
            return r.ptr == trimmed.data() + trimmed.size() && v == tag.real();
        }
        case ValueType::Handle: {
            std::uint64_t v = 0;
            std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), v, 16);
            return v == tag.handle();
        }
        default: {
            std::int64_t v = 0;
            std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), v);
            return v == tag.integer();
        }
    }
}

void expectSameTagsAsEzdxf(const std::filesystem::path& path, const cad::dxf::DxfFile& file) {
    const dxftest::ToolRun run = runTool({"tags", path.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Tag> ours = flatten(file);
    std::istringstream lines(run.output);
    std::string line;
    std::size_t i = 0;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        ASSERT_LT(i, ours.size()) << "ezdxf has more tags, from: " << line;
        const int code = std::stoi(line.substr(0, tab));
        const std::string value = line.substr(tab + 1);
        ASSERT_EQ(ours[i].code(), code) << "tag " << i << " (line " << ours[i].line() << ")";
        ASSERT_TRUE(sameValue(ours[i], value))
            << "tag " << i << " code " << code << " line " << ours[i].line() << ": ours «"
            << ours[i].valueText() << "», ezdxf «" << value << "»";
        ++i;
    }
    EXPECT_EQ(i, ours.size());
}

class EzdxfSample : public ::testing::TestWithParam<const char*> {};

TEST_P(EzdxfSample, ReadsWhatEzdxfWritesAndWritesWhatEzdxfReadsAlike) {
    HELIARIS_REQUIRE_EZDXF();
    dxftest::ScratchDir dir;
    const auto original = dir / "ezdxf.dxf";
    const auto ours = dir / "ours.dxf";
    const dxftest::ToolRun made =
        runTool({"make-sample", "mixed", original.string(), "--version", GetParam()});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const auto read = cad::dxf::readDxfFile(original);
    ASSERT_TRUE(read.ok()) << describe(read.diagnostics);
    EXPECT_TRUE(read.diagnostics.empty()) << describe(read.diagnostics);
    expectSameTagsAsEzdxf(original, *read.file);
    EXPECT_TRUE(cad::dxf::checkHandles(*read.file).empty())
        << describe(cad::dxf::checkHandles(*read.file));

    const auto written = cad::dxf::writeDxfFile(*read.file, ours);
    ASSERT_TRUE(written.ok) << written.message;
    const dxftest::ToolRun audit = runTool({"audit", ours.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.output;

    const dxftest::ToolRun before = runTool({"dump", original.string()});
    const dxftest::ToolRun after = runTool({"dump", ours.string()});
    ASSERT_EQ(before.exitCode, 0) << before.output;
    ASSERT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(after.output, before.output);

    // And our file reads back to the same tags.
    const auto again = cad::dxf::readDxfFile(ours);
    ASSERT_TRUE(again.ok()) << describe(again.diagnostics);
    EXPECT_EQ(flatten(*again.file), flatten(*read.file));
}

INSTANTIATE_TEST_SUITE_P(Dxf, EzdxfSample,
                         ::testing::Values("R12", "R2000", "R2004", "R2010", "R2018"));

TEST(Ezdxf, UmlautsAndOtherScriptsSurviveInOlderAndNewerFiles) {
    HELIARIS_REQUIRE_EZDXF();
    dxftest::ScratchDir dir;
    for (const char* version : {"R2000", "R2010"}) {
        const auto path = dir / (std::string(version) + ".dxf");
        const dxftest::ToolRun made =
            runTool({"make-sample", "texts", path.string(), "--version", version});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const auto read = cad::dxf::readDxfFile(path);
        ASSERT_TRUE(read.ok()) << describe(read.diagnostics);
        std::vector<std::string> texts;
        for (const auto& group : read.file->find("ENTITIES")->groups()) {
            if (const Tag* t = group.find(1)) {
                texts.push_back(t->str());
            }
        }
        ASSERT_EQ(texts.size(), 2u) << version;
        EXPECT_EQ(texts[0], "Wärme ÄÖÜ ß") << version;
        EXPECT_EQ(texts[1], "Größe über Straße\\PÄÖÜ äöü ß € – 漢字") << version;
    }
}

TEST(Ezdxf, ToolReportsAuditErrorsAndBadRequests) {
    HELIARIS_REQUIRE_EZDXF();
    dxftest::ScratchDir dir;
    dxftest::writeBytes(dir / "kaputt.dxf", "kein DXF\n");
    EXPECT_NE(runTool({"audit", (dir / "kaputt.dxf").string()}).exitCode, 0);
    EXPECT_EQ(runTool({"make-sample", "lwpolylines", (dir / "x.dxf").string(), "--version", "R12"})
                  .exitCode,
              2);
    EXPECT_EQ(runTool({"make-sample", "nonsense", (dir / "x.dxf").string()}).exitCode, 2);
}

}  // namespace
