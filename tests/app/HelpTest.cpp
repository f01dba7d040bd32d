// `vellorin --help` as a player reads it: every command, the controls, the save folder this user's run would use
// and the exit statuses; and the README's command list names every command the help does.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "BinaryRun.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

// The first word after "vellorin " on each line of a command list: "prefs", "--headless", "[--scene".
std::set<std::string> commandsIn(const std::string& text) {
    std::set<std::string> commands;
    // The program's name has to open its line, after blanks at most, so a mention in the middle of
    // a sentence is not taken for a command. The word ends at the first blank, and the newline
    // after it is left for the next match to begin with, so commands on consecutive lines are all
    // found.
    const std::regex line(R"((^|\n)\s*vellorin (\S+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        commands.insert((*it)[2].str());
    return commands;
}

// Sets both variables the save folder can come from, so the folder shown does not depend on who
// runs the tests.
Outcome help(const std::string& home, const std::string& dataHome, std::vector<std::string> more = {}) {
    std::vector<std::string> env = testing::withVariable(testing::currentEnvironment(), "HOME", home);
    env = testing::withVariable(env, "XDG_DATA_HOME", dataHome);
    // The options follow --help: {"--data-dir", "/tmp/saves"} runs as `--help --data-dir
    // /tmp/saves`, and they must still count towards the folder printed.
    more.insert(more.begin(), "--help");
    return testing::runVellorin(more, env);
}

TEST(HelpTest, ListsEveryCommandTheControlsAndTheExitStatuses) {
    const Outcome o = help("/home/player", "");
    EXPECT_EQ(o.status, 0);
    // Sets are compared whole, so a command added to the help fails here as surely as one dropped.
    // "[--scene" keeps the bracket because the pattern takes everything up to the blank.
    EXPECT_EQ(commandsIn(o.out), (std::set<std::string>{"[--scene", "--headless", "--screenshot", "prefs", "check", "bake", "stills",
                                                         "bench", "analytics", "--help"}))
        << o.out;
    for (const char* words : {"Controls in the window", "Space fire", "F11 full screen", "right stick aim", "Escape back",
                              "Exit status: 0 done", "2 a bad command line"})
        EXPECT_NE(o.out.find(words), std::string::npos) << words << "\n" << o.out;
}

struct Folder {
    const char* name;
    const char* dataHome;
    std::vector<std::string> options;
    const char* shown;
};

class HelpSaveFolder : public ::testing::TestWithParam<Folder> {};

TEST_P(HelpSaveFolder, NamesTheFolderThisRunWouldUse) {
    const Outcome o = help("/home/player", GetParam().dataHome, GetParam().options);
    EXPECT_EQ(o.status, 0);
    // The newline closes the match: a folder that merely begins with the expected path does not
    // pass.
    EXPECT_NE(o.out.find(std::string("Saved data: ") + GetParam().shown + "\n"), std::string::npos) << o.out;
}

// HOME is /home/player throughout. The last case also sets XDG_DATA_HOME, to show that --data-dir
// wins over it and is used as given, with no "vellorin" appended.
INSTANTIATE_TEST_SUITE_P(Folders, HelpSaveFolder,
                         ::testing::Values(Folder{"Default", "", {}, "/home/player/.local/share/vellorin"},
                                           Folder{"XdgDataHome", "/srv/data", {}, "/srv/data/vellorin"},
                                           Folder{"RelativeXdgDataHomeIsIgnored", "data", {}, "/home/player/.local/share/vellorin"},
                                           Folder{"DataDir", "/srv/data", {"--data-dir", "/tmp/saves"}, "/tmp/saves"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(HelpTest, TheReadmeListsEveryCommandOfTheHelp) {
    std::ostringstream readme;
    // A README that cannot be opened reads as empty text, and then each command of the help is
    // reported below.
    readme << std::ifstream(fs::path(VELLORIN_CONTENT_DIR).parent_path() / "README.md").rdbuf();
    const std::set<std::string> documented = commandsIn(readme.str());
    for (const std::string& command : commandsIn(help("/home/player", "").out))
        EXPECT_TRUE(documented.count(command)) << "the README's command list lacks \"vellorin " << command << "\"";
}

} // namespace
} // namespace vellorin
