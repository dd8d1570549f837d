// Reading scripts: every command with its arguments, comments and blank lines, and the first bad
// line reported with its number.
#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "support/GameFixture.h"

namespace {

using Kind = ScriptCommand::Kind;

// Of the fourteen lines the first is a comment and the second is empty, so twelve commands remain.
// The indexes below follow script order, and a new line in the text shifts both the indexes and
// the line numbers.
TEST(ScriptParser, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto script = ParseScript(
        "# a new game\n"
        "\n"
        "wait 1.5\n"
        "move -3 4 2   # up and left\n"
        "goto Tree_Oak_3\n"
        "near WorldItem\n"
        "near layer:15\n"
        "tap interactiveButton\n"
        "drag musicSlider 0 0.75 0.5\n"
        "focus lost\n"
        "focus gained\n"
        "pause on\n"
        "pause off\n"
        "   quit\n",
        error);
    // Asserted rather than expected, because the next line dereferences the result; on failure the
    // parser's own message is printed.
    ASSERT_TRUE(script) << error;
    const auto& c = *script;
    // The size must hold before anything is indexed: reading c[11] of a shorter vector would be
    // undefined.
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[1].kind, Kind::Move);
    // The vector (-3, 4) has length 5, so it is stored as (-3/5, 4/5) = (-0.6, 0.8); the length is
    // not kept as a speed.
    EXPECT_NEAR(c[1].direction.x, -0.6f, 1e-6f) << "a unit direction, as the joystick gives";
    EXPECT_NEAR(c[1].direction.y, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(c[1].seconds, 2);
    // The three spaces before the # go too, so the text ends at the last argument.
    EXPECT_EQ(c[1].text, "move -3 4 2") << "the comment is not part of the line";
    EXPECT_EQ(c[2].kind, Kind::Goto);
    EXPECT_EQ(c[2].name, "Tree_Oak_3");
    EXPECT_EQ(c[3].kind, Kind::Near);
    EXPECT_EQ(c[3].name, "WorldItem");
    // Layer 0 is a valid argument, so a search by name is marked with -1 instead.
    EXPECT_EQ(c[3].layer, -1);
    EXPECT_EQ(c[4].layer, 15);
    EXPECT_EQ(c[5].kind, Kind::Tap);
    EXPECT_EQ(c[5].name, "interactiveButton");
    EXPECT_EQ(c[6].kind, Kind::Drag);
    EXPECT_EQ(c[6].name, "musicSlider");
    // The last number of a drag is its seconds; the ones before it are slider values, here 0 and
    // 0.75.
    EXPECT_FLOAT_EQ(c[6].from, 0);
    EXPECT_FLOAT_EQ(c[6].to, 0.75f);
    EXPECT_FLOAT_EQ(c[6].seconds, 0.5f);
    EXPECT_EQ(c[7].kind, Kind::Focus);
    // One flag serves both words of a command: false for lost and off, true for gained and on.
    EXPECT_FALSE(c[7].flag);
    EXPECT_TRUE(c[8].flag);
    EXPECT_EQ(c[9].kind, Kind::Pause);
    EXPECT_TRUE(c[9].flag);
    EXPECT_FALSE(c[10].flag);
    EXPECT_EQ(c[11].kind, Kind::Quit);
    // The blanks before quit are ignored, and the last command still carries its place in the
    // file, 14.
    EXPECT_EQ(c[11].line, 14);
}

// Nothing to do is a success with an empty list, which callers can tell from the empty result of a
// script that failed to parse.
TEST(ScriptParser, AnEmptyScriptHasNoCommands) {
    std::string error;
    auto script = ParseScript("# nothing to do\n\n", error);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->empty());
}

TEST(ScriptParser, LinesOfOtherBlanksAreBlankLines) {
    // A vertical tab or a form feed is a blank to the token reader: such a line once read a
    // command word that was not there (found by fuzzing).
    std::string error;
    auto script = ParseScript("\v \n\f\nwait 1\f\n \v\t\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 1u);
    EXPECT_EQ((*script)[0].line, 3);
    // The form feed after the 1 is trimmed from the stored text as a space would be.
    EXPECT_EQ((*script)[0].text, "wait 1");
}

// Each row: a script, the line that must be reported and a phrase of the reason.
struct BadScript {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    const char* text;
    int line;
    // Matched as a substring, so a row need not repeat the whole message.
    const char* reason;
};

class ScriptParserRejects : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptParserRejects, TheFirstBadLineIsReportedWithItsNumber) {
    const BadScript& c = GetParam();
    std::string error;
    auto script = ParseScript(c.text, error);
    EXPECT_FALSE(script);
    EXPECT_NE(error.find("line " + std::to_string(c.line) + " "), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParserRejects,
    ::testing::Values(BadScript{"UnknownCommand", "wait 1\n# ok\njump 3\n", 3, "unknown command 'jump'"},
                      BadScript{"WordForSeconds", "wait soon\n", 1, "SECONDS must be a number"},
                      BadScript{"NegativeWait", "wait -1\n", 1, "of 0 or more"},
                      BadScript{"TrailingJunkInANumber", "move 1 0 2s\n", 1, "not '2s'"},
                      BadScript{"NotANumber", "move nan 0 1\n", 1, "DX must be a number"},
                      BadScript{"MissingSeconds", "wait 0\nmove 1 0\n", 2, "usage: move DX DY SECONDS"},
                      BadScript{"GotoWithoutName", "goto\n", 1, "usage: goto NAME"},
                      BadScript{"LayerOutOfRange", "near layer:16\n", 1, "from 0 to 15"},
                      BadScript{"LayerNotWhole", "near layer:1.5\n", 1, "whole number"},
                      BadScript{"DragPastTheEnd", "drag musicSlider 0 1.5 1\n", 1, "from 0 to 1"},
                      BadScript{"DragPathPastTheEnd", "drag collectSlider 0 1 0 2 0 1\n", 1, "not '2'"},
                      BadScript{"DragOneValue", "drag collectSlider 0.5 1\n", 1, "at least two values"},
                      BadScript{"FocusWord", "focus away\n", 1, "usage: focus lost|gained"},
                      BadScript{"PauseWord", "pause yes\n", 1, "usage: pause on|off"},
                      BadScript{"QuitWithArgument", "quit now\n", 1, "usage: quit"},
                      BadScript{"TapNumberZero", "tap okButton#0\n", 1, "a whole number from 1"},
                      BadScript{"TapNumberWord", "tap okButton#two\n", 1, "not 'two'"},
                      BadScript{"UnknownKey", "key Hyper\n", 1, "unknown key 'Hyper'"},
                      // A wait of a day and one second would run a headless game for days.
                      BadScript{"WaitPastADay", "wait 86400\nwait 86401\n", 2, "at most 86400"},
                      BadScript{"WaitOfAnAge", "wait 1e30\n", 1, "not '1e30'"},
                      BadScript{"MovePastADay", "move 1 0 1e9\n", 1, "at most 86400"},
                      BadScript{"DragPastADay", "drag collectSlider 0 1 1e9\n", 1, "at most 86400"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptParser, DragTakesAPathOfValuesThenTheSeconds) {
    std::string error;
    auto script = ParseScript("drag collectSlider 0 1 0 1 0 2\ndrag music slider 0.2 0.4 1\n", error);
    ASSERT_TRUE(script) << error;
    const auto& c = *script;
    EXPECT_EQ(c[0].name, "collectSlider");
    // Six numbers follow the name: the first five are the path and the sixth is the 2 seconds.
    EXPECT_EQ(c[0].path, (std::vector<float>{0, 1, 0, 1, 0}));
    EXPECT_FLOAT_EQ(c[0].seconds, 2);
    EXPECT_FLOAT_EQ(c[0].from, 0);
    // These are the first and last values of the path, so both are 0 here although the drag visits
    // 1 in between.
    EXPECT_FLOAT_EQ(c[0].to, 0);
    // The short form is the two-value path; a name may hold spaces as before.
    EXPECT_EQ(c[1].name, "music slider");
    EXPECT_EQ(c[1].path, (std::vector<float>{0.2f, 0.4f}));
    EXPECT_FLOAT_EQ(c[1].seconds, 1);
}

TEST(ScriptParser, AScriptFileThatCannotBeReadIsNamed) {
    std::string error;
    EXPECT_FALSE(ScriptDriver::Load("/no/such/folder/walk.txt", error));
    EXPECT_NE(error.find("/no/such/folder/walk.txt"), std::string::npos);

    TempDir dir;
    dir.Write("walk.txt", "wait 1\nquit\n");
    // The same reader from a real file: both lines arrive as commands, and the path is built from
    // the temporary folder so that runs do not share a file.
    auto script = ScriptDriver::Load(dir.Path() + "/walk.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->size(), 2u);
}

}  // namespace
