/*
 * Checks the text console from the typed line to the reply: splitting into items, nested commands,
 * overload matching, help texts and error messages. Most tests send lines through ExecuteCommand
 * on a fixture that holds a console window, while the splitter is tested directly without one.
 * Tests that need other parameter types register TestProvider beside the built-in commands.
 * Commands are kept in shared static state, so the tests rely on the harness to begin each one
 * with a fresh console at quality level 5.
 */
#include "console/CommandMethods.h"
#include "console/ConsoleCommandException.h"
#include "console/ConsoleCommands.h"
#include "console/GMCommand.h"
#include "engine/platform/Application.h"
#include "tests/console/ConsoleFixture.h"
#include <gtest/gtest.h>

using namespace Quill::GMConsole;

namespace Quill::GMConsole {
// GoogleTest finds this by argument-dependent lookup, so it has to be in ConsoleItem's own
// namespace. It makes a failed comparison of item lists readable.
void PrintTo(const ConsoleItem& item, std::ostream* os) { *os << item.ToString(); }
}  // namespace Quill::GMConsole

namespace {

// A provider with the parameter kinds the built-in commands do not use.
class TestProvider : public CommandProvider {
public:
    // Tells two providers apart, so a test can see which object a member command ran on.
    std::string tag;
    explicit TestProvider(std::string t) : tag(std::move(t)) {}

    // The table is built once and shared by all instances, as it holds functions and no object.
    // The order of entries matters: the integer Add comes before the text Add, so "add 2 3" is
    // tried as numbers first. The casts pick one of the two Add overloads for each entry.
    const std::vector<MethodInfo>& Methods() const override {
        static const std::vector<MethodInfo> methods =
            CommandMethods<TestProvider>()
                .Static("Add", static_cast<std::string (*)(int32_t, int32_t)>(&Add), {"a", "b"}, "Adds")
                .Static("Add", static_cast<std::string (*)(std::string, std::string)>(&Add), {"a", "b"}, "Joins")
                .Static("Sum", &Sum, {"values"}, "Sums")
                .Static("Grid", &Grid, {"rows"}, "Counts")
                .Static("Move", &Move, {"to"}, "Moves")
                .Static("Flag", &Flag, {"on"}, "Flags")
                .Static("Scale", &Scale, {"by"}, "Scales")
                .Static("Fail", &Fail, {}, "Fails")
                .Static("Quiet", &Quiet, {}, "Gives no reply")
                .Member("Tag", &TestProvider::Tag, {}, "Names the provider")
                .list;
        return methods;
    }

    // The words "int" and "text" in the replies show which overload was chosen.
    static std::string Add(int32_t a, int32_t b) { return "int " + std::to_string(a + b); }
    static std::string Add(std::string a, std::string b) { return "text " + a + b; }
    static std::string Sum(std::vector<int32_t> values) {
        int32_t s = 0;
        for (int32_t v : values) s += v;
        return std::to_string(s);
    }
    // The nested list type is here for its declaration, "Int32[][]", and for the mismatch case:
    // "grid (1 2)" is refused because its items are plain words and not lists.
    static std::string Grid(std::vector<std::vector<int32_t>> rows) { return std::to_string(rows.size()); }
    // Cast to whole numbers so that the expected text doesn't depend on how floats are printed.
    static std::string Move(glm::vec2 to) { return std::to_string(int(to.x)) + "," + std::to_string(int(to.y)); }
    static std::string Flag(bool on) { return on ? "on" : "off"; }
    // Multiplied by ten before the cast so that one decimal survives: 0.5 gives "5" and -1.5 gives
    // "-15".
    static std::string Scale(float by) { return std::to_string(int(by * 10)); }
    // The exception's text is expected back as the reply, after "ERROR: ".
    static std::string Fail() { throw std::runtime_error("the ad manager is not there"); }
    static void Quiet() {}
    std::string Tag() { return tag; }
};

class Commands : public ConsoleTest {
protected:
    Commands() { AddWindow(); }
};

// The tests append the command name in quotes, as it was typed, and then the parameters in square
// brackets.
const std::string kCouldNot = "ERROR: Could not find matching parameter list for command ";

}  // namespace

TEST_F(Commands, TheFullListingHasEveryOverloadBetweenItsHyphenLines) {
    // The opening line has 23 hyphens and the closing one 22. Entries are sorted by name with a
    // blank line between them, and the last has none after it. Both Help overloads are listed,
    // each with its own description.
    std::string want = std::string(23, '-') + "\n" +
                       "> AdsBanner()\n> AdsBanner\n\n"
                       "> AdsFull()\n> AdsFull\n\n"
                       "> AdsReward()\n> AdsReward\n\n"
                       "> CheckQuality()\n> Get current quality settings.\n\n"
                       "> Help()\n> Display all available command\n\n"
                       "> Help (String command)\n> Display a specific command\n\n"
                       "> InitAds()\n> AdsInitialized\n\n"
                       "> Quality (Int32 value)\n> Change current quality settings.\n" +
                       std::string(22, '-') + "\n";
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("help"), want);
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("  help  "), want);
}

TEST_F(Commands, TheHelpOfOneCommandAddsItsDetail) {
    // Help for a single command uses the same 89 hyphens above and below, unlike the full listing.
    std::string line = std::string(89, '-') + "\n";
    std::string quality = line +
                          "> Quality (Int32 value)\n> Change current quality settings.\n"
                          "> Params> 0: Fastest, 1: Fast, 2: Simple, 3: Good, 4: Beautiful, 5: Fantastic.\n" +
                          line;
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("HELP quality"), quality);
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("help \"quality\""), quality);
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("help HELP"),
              line + "> Help()\n> Display all available command\n\n> Help (String command)\n> Display a specific command\n" +
                  line);
    // A name that help can't find gives an ordinary reply without "ERROR: ", because the help
    // command itself ran.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("help nosuch"), "Command \"nosuch\" not found.");
    // The nested command runs first; its reply names the command asked about.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("help [checkquality]"), "Command \"Fantastic (5)\" not found.");
}

TEST_F(Commands, QualitySetsTheLevelAndRefusesWhatIsNotOneWholeNumber) {
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("quality 3"), "Quality now set to: Good (3)");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("CheckQuality"), "Good (3)");
    // A group that is the only parameter is spread out, so "(1)" counts as the single number 1.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("quality (1)"), "Quality now set to: Fast (1)");
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("quality abc"), kCouldNot + "\"quality\" with parameters [abc].");
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("quality 1 2"), kCouldNot + "\"quality\" with parameters [1 2].");
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("Quality 2.5"), kCouldNot + "\"Quality\" with parameters [2.5].");
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("quality"), kCouldNot + "\"quality\" with parameters [].");
    // The last accepted call set level 1, so this shows that the four refused lines after it
    // changed nothing.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
}

TEST_F(Commands, UnknownNamesAreNamedAsTyped) {
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("Frobnicate now"), "ERROR: Unknown command \"Frobnicate\"");
    // A class name and an operation are not looked up among the program's classes.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("QualitySettings.SetQualityLevel 0"),
              "ERROR: Unknown command \"QualitySettings.SetQualityLevel\"");
    // Still the harness's starting level, which proves that the line above set nothing.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
    // A group in the command's place is not opened; its text, parentheses included, is taken as
    // the name.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("(help) x"), "ERROR: Unknown command \"(help)\"");
    // An unknown nested command fails the whole line. Its error is not handed to the outer help as
    // a parameter.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("help [nosuch]"), "ERROR: Unknown command \"nosuch\"");
    EXPECT_EQ(ConsoleCommands::ExecuteCommand(""), "");
    // Execute throws, where ExecuteCommand turns the same failure into an "ERROR: " reply.
    EXPECT_THROW(ConsoleCommands::Execute("Frobnicate"), ConsoleCommandException);
}

TEST_F(Commands, NestedCommandsRunInsideOutUpToADepthLimit) {
    // Wraps "help nosuch" in `depth` further help calls. nested(2) gives "help [help [help
    // nosuch]]", so three commands run and the reply says "not found" three times.
    auto nested = [](int depth) {
        std::string line = "help nosuch";
        for (int i = 0; i < depth; ++i) line = "help [" + line + "]";
        return line;
    };
    EXPECT_EQ(ConsoleCommands::ExecuteCommand(nested(2)),
              "Command \"Command \"Command \"nosuch\" not found.\" not found.\" not found.");
    // Exactly kMaxNesting levels are still accepted and one more is refused. Only the start of the
    // long reply is compared: rfind with position 0 matches at the beginning or not at all.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand(nested(ConsoleCommands::kMaxNesting)).rfind("Command \"", 0), 0u);
    EXPECT_EQ(ConsoleCommands::ExecuteCommand(nested(ConsoleCommands::kMaxNesting + 1)),
              "ERROR: Commands nested deeper than 32 levels");
    // Recursing once per bracket on input this deep could exhaust the stack, so the limit has to
    // stop the descent early and give the usual error.
    EXPECT_EQ(ConsoleCommands::ExecuteCommand(std::string(100000, '[') + "help" + std::string(100000, ']')),
              "ERROR: Commands nested deeper than 32 levels");
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("checkquality"), "Fantastic (5)");  // the count starts afresh
}

TEST_F(Commands, ExecuteCommandLogsTheLineFirst) {
    // Drops what setting up the window may have logged, so that entry 0 is the first one this
    // command writes.
    h.ClearLog();
    ConsoleCommands::ExecuteCommand("quality 2");
    ASSERT_FALSE(h.log().empty());
    EXPECT_EQ(h.log()[0].text, "Execute:quality 2");
    EXPECT_EQ(h.log()[0].type, engine::LogType::Log);
}

// A plain TEST without the fixture, because splitting a line needs neither registered commands nor
// a window.
TEST(CommandLine, SplitsIntoWordsQuotesNestedCommandsAndGroups) {
    using Items = std::vector<ConsoleItem>;
    struct Case {
        const char* line;
        Items items;
    };
    // Square and curly brackets both make a nested command, with the outer spaces trimmed: "{ b
    // {c} }" holds "b {c}". Only brackets of the opening kind are counted, so "[b {c]" closes at
    // the first "]". A quote, bracket or parenthesis that is never closed stays as literal text
    // and the line splits at spaces, so "(1 2" becomes "(1" and "2". An empty pair of quotes still
    // yields one empty item, while an empty line yields none.
    const Case cases[] = {
        {"  a   b  ", Items{"a", "b"}},
        {"a\tb c", Items{"a\tb", "c"}},  // only the space separates words
        {"say \"two  words\" x", Items{"say", "two  words", "x"}},
        {"say \"a \\\"b\\\" c\"", Items{"say", "a \"b\" c"}},
        {"say \"open quote", Items{"say", "\"open", "quote"}},
        {"\"\"", Items{""}},
        {"a [b [c d] e] f", Items{"a", ConsoleCommandWrapper{"b [c d] e"}, "f"}},
        {"a { b {c} }x", Items{"a", ConsoleCommandWrapper{"b {c}"}, "x"}},
        {"a [b {c] d", Items{"a", ConsoleCommandWrapper{"b {c"}, "d"}},
        {"a [b c", Items{"a", "[b", "c"}},
        {"a (1 2) 3", Items{"a", ConsoleItem::Group{"1", "2"}, "3"}},
        {"a ((1 2) 3)", Items{"a", ConsoleItem::Group{"(1", "2"}, "3)"}},  // groups do not nest
        {"a (1 \"x y\" [z])", Items{"a", ConsoleItem::Group{"1", "x y", ConsoleCommandWrapper{"z"}}}},
        {"a (1 2", Items{"a", "(1", "2"}},
        {"", Items{}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleCommands::SplitParams(c.line), c.items) << c.line;
}

TEST_F(Commands, OverloadsMatchInRegistrationOrderWithEveryParameterKind) {
    TestProvider provider("registered");
    ConsoleCommands::AddCommandProvider(&provider);
    struct Case {
        const char* line;
        std::string reply;
    };
    // "add 2 x" fails the integer overload at "x" and falls through to the text one. An array
    // parameter accepts only a group, so "sum 1" is refused while "sum ()" adds nothing and gives
    // 0. A Vector2 needs a group of exactly two numbers. In the last case the nested reply
    // "Fantastic (5)" arrives as one text parameter, although it contains a space and parentheses.
    const Case cases[] = {
        {"add 2 3", "int 5"},
        {"add 2 x", "text 2x"},
        {"add (2 3)", "int 5"},    // a group as the only parameter spreads into parameters
        {"add (2 3) 4", "int 5"},  // ... and what follows it is dropped
        {"add 2", kCouldNot + "\"add\" with parameters [2]."},
        {"sum (1 2 3)", "6"},
        {"sum ()", "0"},
        {"sum 1", kCouldNot + "\"sum\" with parameters [1]."},
        {"sum (1 x)", kCouldNot + "\"sum\" with parameters [(1 x)]."},
        {"grid (1 2)", kCouldNot + "\"grid\" with parameters [(1 2)]."},
        {"move (3 4)", "3,4"},
        {"move (3 4 5)", kCouldNot + "\"move\" with parameters [(3 4 5)]."},
        {"move 3", kCouldNot + "\"move\" with parameters [3]."},
        {"flag TRUE", "on"},
        {"flag false", "off"},
        {"flag yes", kCouldNot + "\"flag\" with parameters [yes]."},
        {"flag (yes)", kCouldNot + "\"flag\" with parameters [(yes)]."},
        {"scale 0.5", "5"},
        {"scale -1.5", "-15"},
        {"scale half", kCouldNot + "\"scale\" with parameters [half]."},
        {"fail", "ERROR: the ad manager is not there"},
        {"quiet", ""},
        {"tag", "registered"},
        {"add [checkquality] !", "text Fantastic (5)!"},
    };
    // With nullptr no object is handed over, so "tag" runs on the registered provider and answers
    // "registered".
    for (const Case& c : cases) EXPECT_EQ(ConsoleCommands::ExecuteCommand(c.line, nullptr), c.reply) << c.line;

    // An operation runs on the object handed to the call when there is one.
    TestProvider other("handed");
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("tag", &other), "handed");
}

TEST_F(Commands, DeclarationsShowTypesAndNamesAndListsSortByName) {
    TestProvider provider("x");
    ConsoleCommands::AddCommandProvider(&provider);
    // Dereferences the result of GetCommand, which is null for an unknown name, so it may be
    // called only with registered commands.
    auto declarations = [](const char* cmd) {
        std::vector<std::string> out;
        for (const CmdMethodInfo& m : *ConsoleCommands::GetCommand(cmd)) out.push_back(m.declaration());
        return out;
    };
    // The lookup ignores case, but the declaration keeps the name's registered spelling. Overloads
    // come in the order they were registered.
    EXPECT_EQ(declarations("ADD"), (std::vector<std::string>{"Add (Int32 a, Int32 b)", "Add (String a, String b)"}));
    EXPECT_EQ(declarations("sum"), std::vector<std::string>{"Sum (Int32[] values)"});
    EXPECT_EQ(declarations("grid"), std::vector<std::string>{"Grid (Int32[][] rows)"});
    EXPECT_EQ(declarations("move"), std::vector<std::string>{"Move (Vector2 to)"});
    EXPECT_EQ(declarations("flag"), std::vector<std::string>{"Flag (Boolean on)"});
    EXPECT_EQ(declarations("scale"), std::vector<std::string>{"Scale (Single by)"});
    EXPECT_EQ(ConsoleCommands::GetCommand("nosuch"), nullptr);

    std::vector<std::string> order;
    // Each list holds the overloads of one name, so its first entry is enough to name it. Add and
    // Help therefore appear once each, though both have two overloads.
    for (const auto* list : ConsoleCommands::GetAllCommands()) order.push_back(list->front().methodInfo->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Add", "AdsBanner", "AdsFull", "AdsReward", "CheckQuality", "Fail", "Flag", "Grid",
                                               "Help", "InitAds", "Move", "Quality", "Quiet", "Scale", "Sum", "Tag"}));
}

TEST_F(Commands, WithoutAnInstanceOnlySharedOperationsAreRegistered) {
    TestProvider provider("x");
    // Without an instance the method table is passed in directly. Static entries such as Sum can
    // run from it, but Tag needs an object and is left out.
    ConsoleCommands::AddCommandProvider(nullptr, &provider.Methods());
    EXPECT_NE(ConsoleCommands::GetCommand("sum"), nullptr);
    EXPECT_EQ(ConsoleCommands::GetCommand("tag"), nullptr);
    // Registering again adds overloads; the first still wins.
    ConsoleCommands::AddCommandProvider(&provider);
    // Two Add overloads come from each of the two registrations, making four: the second call
    // appends to the list and does not replace it.
    EXPECT_EQ(ConsoleCommands::GetCommand("add")->size(), 4u);
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("add 1 1", nullptr), "int 2");
}
