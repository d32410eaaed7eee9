// Every text of the program that sends the clerk to a menu ("'Backup
// Database' in the 'Tools' menu", "select 'Open Database' from the 'File'
// menu") names a menu the main window has and an item that menu holds. The
// texts are read from the program's sources, so that a text added later is
// held to the same rule; the menus are those the main window builds.
#include "app/shell/main_window.h"
#include "platform/ui/modal_script.h"
#include "shell_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace lw {
namespace {

using ui::testing::ModalRun;
using ui::testing::ModalScript;
namespace fs = std::filesystem;

// The string literals of a C++ source, adjacent ones joined as the compiler
// joins them ("a" "b" is "ab"); comments and character literals are skipped.
std::vector<std::string> StringLiterals(const std::string& source)
{
    std::vector<std::string> literals;
    std::string joined;
    bool open = false; // `joined` may still take an adjacent literal
    const auto close = [&] {
        if (open) {
            literals.push_back(joined);
            joined.clear();
            open = false;
        }
    };
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            i = i == std::string::npos ? source.size() : i;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            i = i == std::string::npos ? source.size() : i + 2;
        } else if (c == '"' && i > 0 && source[i - 1] == 'R') {
            const std::size_t paren = source.find('(', i);
            const std::string end = ")" + source.substr(i + 1, paren - i - 1) + "\"";
            const std::size_t stop = source.find(end, paren);
            joined += source.substr(paren + 1, stop - paren - 1);
            open = true;
            i = stop + end.size();
        } else if (c == '"') {
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size()) {
                    ++i;
                    if (source[i] != '"' && source[i] != '\\' && source[i] != '\'') {
                        joined += '\\';
                    }
                }
                joined += source[i];
            }
            ++i;
            open = true;
        } else if (c == '\'' && (i == 0 || std::isalnum(static_cast<unsigned char>(source[i - 1])) == 0)) {
            close();
            for (++i; i < source.size() && source[i] != '\''; ++i) {
                if (source[i] == '\\') {
                    ++i;
                }
            }
            ++i;
        } else {
            if (std::isspace(static_cast<unsigned char>(c)) == 0) {
                close();
            }
            ++i;
        }
    }
    close();
    return literals;
}

// One place where a text names a menu, with the item it names there (empty
// where it names the menu alone).
struct MenuMention {
    std::string file;
    std::string item;
    std::string menu;
    std::string text;
};

std::vector<MenuMention> MenuMentions()
{
    static const std::regex itemInMenu(R"('([^']+)'\s+(?:in|from|on|under)\s+the\s+'([^']+)'\s+menu)");
    static const std::regex menuAlone(R"(the\s+'([^']+)'\s+menu)");
    std::vector<MenuMention> mentions;
    const fs::path root = fs::path(LW_SOURCE_DIR) / "app";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream source;
        source << in.rdbuf();
        const std::string file = fs::relative(entry.path(), LW_SOURCE_DIR).string();
        for (const std::string& text : StringLiterals(source.str())) {
            for (auto at = std::sregex_iterator(text.begin(), text.end(), itemInMenu);
                 at != std::sregex_iterator(); ++at) {
                mentions.push_back({file, (*at)[1].str(), (*at)[2].str(), text});
            }
            for (auto at = std::sregex_iterator(text.begin(), text.end(), menuAlone);
                 at != std::sregex_iterator(); ++at) {
                mentions.push_back({file, std::string(), (*at)[1].str(), text});
            }
        }
    }
    return mentions;
}

// The main window's menus as the clerk reads them: titles without their
// mnemonic marks, items without their keys.
std::map<std::string, std::set<std::string>> BuiltMenus(const QMenuBar& bar)
{
    std::map<std::string, std::set<std::string>> menus;
    for (const QAction* title : bar.actions()) {
        if (title->menu() == nullptr) {
            continue;
        }
        std::set<std::string>& items = menus[QString(title->text()).remove(QLatin1Char('&')).toStdString()];
        for (const QAction* item : title->menu()->actions()) {
            if (!item->isSeparator()) {
                items.insert(item->text().section(QLatin1Char('\t'), 0, 0).toStdString());
            }
        }
    }
    return menus;
}

// The item the text names: itself, or a window named with the item that
// opens it in brackets ("'Start New Year (Import Prior Year)'").
bool Names(const std::string& named, const std::string& item)
{
    return named == item || (named.size() > item.size() + 2 && named.ends_with("(" + item + ")"));
}

class MenuTextsTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_EQ(larchwellFacade.getappdb((folder_ / "app.db").string()), 1);
    }
};

TEST_F(MenuTextsTest, EveryTextNamesAMenuItemThatIsThere)
{
    std::map<std::string, std::set<std::string>> menus;
    {
        CLarchwell1095Dlg window;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            ASSERT_NE(window.MenuBar(), nullptr);
            menus = BuiltMenus(*window.MenuBar());
            run.End(ui::IDCANCEL);
        });
        window.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    }
    ASSERT_TRUE(menus.contains("Tools"));

    const std::vector<MenuMention> mentions = MenuMentions();
    std::set<std::pair<std::string, std::string>> found;
    for (const MenuMention& mention : mentions) {
        SCOPED_TRACE(mention.file + ": " + mention.text);
        const auto menu = menus.find(mention.menu);
        ASSERT_NE(menu, menus.end()) << "no menu '" << mention.menu << "'";
        if (mention.item.empty()) {
            continue;
        }
        found.insert({mention.item, mention.menu});
        EXPECT_TRUE(std::any_of(menu->second.begin(), menu->second.end(),
                                [&](const std::string& item) { return Names(mention.item, item); }))
            << "no item '" << mention.item << "' in the '" << mention.menu << "' menu";
    }
    // The reader finds the texts: among them the automatic backup's failure
    // and Database Manager's warning about a backup.
    EXPECT_TRUE(found.contains({"Backup Database", "Tools"}));
    EXPECT_TRUE(found.contains({"Restore Database", "Tools"}));
    EXPECT_TRUE(found.contains({"Open Database", "File"}));
}

TEST(MenuTexts, LiteralsJoinAsTheCompilerJoinsThem)
{
    const std::string source = "f(\"select 'Start New Year (Import Prior \" // a comment\n"
                               "  \"Year)' from the 'File' menu\"); char q = '\"'; int n = 1'000;\n"
                               "g(QStringLiteral(\"a \\\"quoted\\\" word\") + x, R\"(raw ' text)\");";
    EXPECT_EQ(StringLiterals(source),
              (std::vector<std::string>{"select 'Start New Year (Import Prior Year)' from the 'File' menu",
                                        "a \"quoted\" word", "raw ' text"}));
}

} // namespace
} // namespace lw
