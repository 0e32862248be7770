/*
 * Checks how the two remembered panel sizes, compact and expanded, are parsed, written and kept in
 * a file. The parser accepts or refuses a text as a whole, and the serializer writes one fixed
 * layout. The store joins them to a folder: loading falls back to the defaults and clamps what it
 * reads, and saving creates the folder when needed and reports failures as text.
 */
#include "core/windows/panel_size_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace orvane {
namespace {

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<PanelSizes> sizes;
};

class ParsePanelSizes : public ::testing::TestWithParam<ParseCase> {};

// There is no partial result: one bad or missing field discards the other size too, and the caller
// gets nullopt.
TEST_P(ParsePanelSizes, AcceptsOnlyAWholeValidFile) {
    EXPECT_EQ(parse_panel_sizes(GetParam().text), GetParam().sizes);
}

// Shared by the parse and store cases. It differs from the defaults in every value, so a silent
// fallback to them cannot pass for a successful read.
const PanelSizes custom{{500, 600}, {1000, 800}};

// Unknown members are skipped, but a repeated known one is refused, even when its first value was
// good. The bare array form relies on order: compact first, then expanded. After the closing
// bracket only whitespace may follow.
INSTANTIATE_TEST_SUITE_P(
    Files, ParsePanelSizes,
    ::testing::Values(
        ParseCase{"AsWritten",
                  "{\n  \"compact\": [\n    500.0,\n    600.0\n  ],\n  \"expanded\": [\n"
                  "    1000.0,\n    800.0\n  ]\n}",
                  custom},
        ParseCase{"Integers", R"({"compact":[500,600],"expanded":[1000,800]})", custom},
        ParseCase{"FractionsKept", R"({"compact":[500.25,600],"expanded":[1000,800.5]})",
                  PanelSizes{{500.25, 600}, {1000, 800.5}}},
        ParseCase{"ExtraMemberSkipped",
                  R"({"compact":[500,600],"theme":{"compact":1},"expanded":[1000,800]})", custom},
        ParseCase{"ArrayLayout", "[[500,600],[1000,800]]", custom},
        ParseCase{"TrailingWhitespace", "{\"compact\":[500,600],\"expanded\":[1000,800]}\n\t ",
                  custom},
        ParseCase{"OnlyCompact", R"({"compact":[500,600]})", std::nullopt},
        ParseCase{"RepeatedField", R"({"compact":[500,600],"expanded":[1000,800],"compact":[1,2]})",
                  std::nullopt},
        ParseCase{"TrailingGarbage", R"({"compact":[500,600],"expanded":[1000,800]} x)",
                  std::nullopt},
        ParseCase{"PairOfThree", R"({"compact":[500,600,1],"expanded":[1000,800]})", std::nullopt},
        ParseCase{"NumberAsText", R"({"compact":["500",600],"expanded":[1000,800]})", std::nullopt},
        ParseCase{"NullValue", R"({"compact":[null,600],"expanded":[1000,800]})", std::nullopt},
        ParseCase{"ArrayOfOne", "[[500,600]]", std::nullopt}, ParseCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole numbers keep a ".0" and the text ends without a newline. The default sizes are 424 x 700
// and 984 x 760.
TEST(SerializePanelSizes, WritesTheExactLayout) {
    EXPECT_EQ(serialize_panel_sizes(PanelSizes{}),
              "{\n  \"compact\": [\n    424.0,\n    700.0\n  ],\n"
              "  \"expanded\": [\n    984.0,\n    760.0\n  ]\n}");
}

// JSON has no infinity or NaN, so null stands in for them. The parser refuses null, so such a text
// does not read back as sizes.
TEST(SerializePanelSizes, WritesShortestFractionsAndNullForNonFinite) {
    const PanelSizes odd{
        {0.1, 700.5},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_EQ(serialize_panel_sizes(odd), "{\n  \"compact\": [\n    0.1,\n    700.5\n  ],\n"
                                          "  \"expanded\": [\n    null,\n    null\n  ]\n}");
}

class PanelSizeStoreTest : public ::testing::Test {
  protected:
    // The process id keeps parallel runs apart. Tests within one process share the path, so the
    // folder is cleared both before and after each of them.
    PanelSizeStoreTest()
        : root(std::filesystem::temp_directory_path() /
               ("orvane-size-store-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
    }
    ~PanelSizeStoreTest() override { std::filesystem::remove_all(root); }

    // Puts raw text where the store looks, bypassing save. The stream is a temporary that closes
    // at the end of its statement, so a following load sees the full text.
    void write(const std::string& text) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "panel-size.json") << text;
    }

    // Returns the file's exact bytes, or an empty string when it cannot be opened.
    std::string read() const {
        std::ifstream in(folder / "panel-size.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The declaration order matters: `folder` is built from `root`, and `store` from `folder`.
    const std::filesystem::path root;
    const std::filesystem::path folder = root / "config" / "solutions.orvane.chat";
    PanelSizeStore store{folder};
};

TEST_F(PanelSizeStoreTest, MissingOrInvalidFileGivesTheDefaults) {
    EXPECT_EQ(store.load(), PanelSizes{});
    write(R"({"compact":[500,600]})");
    EXPECT_EQ(store.load(), PanelSizes{});
    // A store without a folder still loads, giving the defaults; saving with it is what fails.
    EXPECT_EQ(PanelSizeStore(std::nullopt).load(), PanelSizes{});
}

// Out of range values do not make the file invalid. Each number is clamped on its own: 383.5 rises
// to 384 while the 700 beside it stays, and 1e300 drops to 10000. The lower limits are 384 wide
// and 560 high, for both sizes.
TEST_F(PanelSizeStoreTest, SizesOutsideWhatAPanelCanBeAreClampedWhenRead) {
    const struct {
        const char* text;
        PanelSizes loaded;
    } cases[] = {
        {R"({"compact":[0,0],"expanded":[-50,-1]})", PanelSizes{{384, 560}, {384, 560}}},
        {R"({"compact":[383.5,700],"expanded":[1e300,800]})", PanelSizes{{384, 700}, {10000, 800}}},
        {R"({"compact":[424,559],"expanded":[984,760]})", PanelSizes{{424, 560}, {984, 760}}},
    };
    for (const auto& c : cases) {
        write(c.text);
        EXPECT_EQ(store.load(), c.loaded) << c.text;
    }
}

TEST_F(PanelSizeStoreTest, IntegersAreReadAndWrittenBackWithAFraction) {
    write(R"({"compact": [500, 600], "expanded": [1000, 800]})");
    const PanelSizes loaded = store.load();
    EXPECT_EQ(loaded, custom);

    ASSERT_TRUE(store.save(loaded).ok());
    EXPECT_EQ(read(), "{\n  \"compact\": [\n    500.0,\n    600.0\n  ],\n"
                      "  \"expanded\": [\n    1000.0,\n    800.0\n  ]\n}");
}

TEST_F(PanelSizeStoreTest, SaveCreatesTheFolderAgainAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(store.save(custom).ok());
    // Removing the tree after a successful save shows that the next save creates the folder again
    // instead of relying on the first time.
    std::filesystem::remove_all(root);

    ASSERT_TRUE(store.save(custom).ok());

    EXPECT_EQ(store.load(), custom);
    // A single entry means that only the saved file itself remains in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator{}),
              1);
}

TEST_F(PanelSizeStoreTest, SaveFailuresCarryTheirText) {
    EXPECT_EQ(PanelSizeStore(std::nullopt).save(custom).error().message, "no config directory");

    // A file where the folder should be.
    std::filesystem::create_directories(root);
    // The path "config" is now a regular file, so the folder below it cannot be created. The
    // message comes from the system, so the test asks only that there is one.
    std::ofstream(root / "config") << "not a folder";
    const Result<void> result = store.save(custom);
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.error().message.empty());
}

} // namespace
} // namespace orvane
